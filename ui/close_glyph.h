// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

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

// Whether the style's search for the Close icon, with no icon theme named
// but the shared fallback one, could find anything: it looks in that theme's
// folder on every search path, then among the unthemed icons. It reads the
// theme's icon-theme.cache, in the format the toolkit reads it too.
bool FallbackThemeMayHoldClose();

}  // namespace kavelin
