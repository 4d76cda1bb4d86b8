// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The board as a screen reader meets it: 27 squares, each named by where it
// is and what stands on it, the cursor's square holding the focus, and a
// press action on each that makes the request Enter makes on the board.
// The squares stand for the pictures, which drop out of what a screen
// reader sees: a picture shown after start-up would stay unseen by some
// readers, while a square is always there and only its name changes.

#include <QString>

namespace kavelin {

class BoardCursor;

// A square as a screen reader reads it out: the column's digit as over the
// board, the row's numeral as beside it, then what stands there: "３七 歩",
// "２四 と", "３六 空き".
QString SquareReadOut(int row, int column, int occupant);

// Makes the board and the area that holds it read as above; every board
// and client area calls it as it is made, and it takes effect once.
void InstallBoardAccessibility();

// Tells a screen reader that what stands on a square has changed.
void NotifySquareChanged(BoardCursor* board, int row, int column);
// Gives a screen reader the cursor's square as the focus, to be read out.
// A reader reads the focus only as it moves, not again on the same square.
void NotifyCursorMoved(BoardCursor* board, int row, int column);

}  // namespace kavelin
