// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The game's pictures, drawn in code at any scale: the board, the two pieces
// and the program icon. At scale 1 they are the committed 96-dpi pictures;
// at other scales the same drawing lands on device pixels, so it stays crisp.

#include <QByteArray>
#include <QImage>

#include <array>

#include "assets/board_geometry.h"

namespace kavelin::art {

constexpr int kIconSize = 32;

// 159 × 477 at scale 1: 27 framed, grained brown tiles in black and brown only.
QImage DrawBoard(qreal scale = 1);

// 53 × 53 at scale 1. The human's pale yellow piece with 歩 points up; the
// computer's is the same tile and piece turned half a turn, with と in red.
QImage DrawPiece(int side, qreal scale = 1);

// The program icon, size × size: a yellow piece with an upright red と on a
// transparent ground. At 32 it keeps to 16 colours and a transparency mask.
QImage DrawIcon(int size = kIconSize);

// The sizes of the icon theme's folders, and the theme's icon at each: the
// same piece, smooth at every size, its と the outline the game's face gives
// it, so that the committed files need no face where they are installed.
constexpr std::array<int, 10> kIconThemeSizes = {16, 22, 24, 32, 48, 64, 96, 128, 256, 512};
// A null image when no installed face has と.
QImage DrawThemeIcon(int size);
// The same icon as a scalable SVG file; empty when no installed face has と.
QByteArray ThemeIconSvg();

}  // namespace kavelin::art
