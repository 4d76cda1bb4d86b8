#pragma once

// The Close button's glyph: the style's standard Close icon, which is the
// desktop's icon theme's "window-close" where the theme has one and the
// style's own glyph elsewhere.

#include <QIcon>

class QStyle;

namespace kavelin {

// The icon `style` gives for its standard Close button, found without the
// style's search through the shared fallback icon theme whenever that
// theme's cache shows the search would find nothing.
QIcon CloseGlyph(const QStyle& style);

}  // namespace kavelin
