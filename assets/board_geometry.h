// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where the board and its squares lie, in the window's pixels: the board's
// picture, the pieces' pictures over it, the keyboard's cursor and what a
// screen reader is told of each square all stand on these.

#include <QPoint>
#include <QRect>

#include "core/board.h"

namespace kavelin {

constexpr int kSquareSize = 53;
constexpr int kBoardWidth = kColumns * kSquareSize;
constexpr int kBoardHeight = kRows * kSquareSize;
// The board's top left in the client area below the menu bar.
constexpr QPoint kBoardCorner(58, 66);

// Square (row, column) on the board, from the board's top left. Row 1 is at
// the top; the columns count from the right, so column 3 is on the left.
constexpr QRect SquareOnBoard(int row, int column) {
  return QRect(kSquareSize * (kColumns - column), kSquareSize * (row - 1), kSquareSize,
               kSquareSize);
}
// Square (row, column) in the client area.
constexpr QRect SquareInClient(int row, int column) {
  return SquareOnBoard(row, column).translated(kBoardCorner);
}
// The square under `at`, a point on the board from the board's top left.
constexpr Square SquareUnder(QPoint at) {
  return {at.y() / kSquareSize + 1, kColumns - at.x() / kSquareSize};
}

}  // namespace kavelin
