// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the toolkit's own styles keep their Close glyph: one picture a size,
// among the toolkit's resources. The path is the toolkit's own, not a
// published one; the glyph test fails when it moves, and the window then
// asks the style as any program would.

#include <QString>

#include <array>

namespace kavelin {

inline constexpr std::array<int, 3> kStyleCloseGlyphSizes{16, 32, 128};
inline QString StyleCloseGlyphFile(int size) {
  return QString(":/qt-project.org/styles/commonstyle/images/standardbutton-close-%1.png")
      .arg(size);
}

}  // namespace kavelin
