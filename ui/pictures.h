// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The window's pictures at a device pixel ratio. At 1 they are the committed
// 96-dpi files, unpacked into pixels at build time; at any other ratio they
// are drawn afresh on device pixels, never stretched from those files.

#include <QIcon>
#include <QPixmap>

namespace kavelin {

QPixmap BoardPixmap(qreal devicePixelRatio);
QPixmap PiecePixmap(int side, qreal devicePixelRatio);
// The icon as the About box shows it: the 32-pixel icon at that ratio.
QPixmap ProgramIconPixmap(qreal devicePixelRatio);
// The window icon: the 32-pixel icon, and at other ratios that icon drawn
// for the screen's pixels as well.
QIcon ProgramIcon(qreal devicePixelRatio);

}  // namespace kavelin
