#pragma once

// The Close button's glyph: the style's standard Close icon, which is the
// desktop's icon theme's "window-close" where the theme has one and the
// style's own glyph elsewhere.

#include <QIcon>
#include <QString>

#include <array>

class QStyle;

namespace kavelin {

// The style's own Close glyph: one picture a size, in the style's files.
inline constexpr std::array<int, 3> kStyleCloseGlyphSizes{16, 32, 128};
inline QString StyleCloseGlyphFile(int size) {
  return QString(":/qt-project.org/styles/commonstyle/images/standardbutton-close-%1.png").arg(size);
}

// The icon `style` gives for its standard Close button, found without the
// style's search through the shared fallback icon theme whenever that
// theme's cache shows the search would find nothing.
QIcon CloseGlyph(const QStyle& style);

}  // namespace kavelin
