// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/game_core.h"

#include <cstdlib>

namespace kavelin {

int GameCore::LandingRow(int side, int row, int column) const {
  if (PieceOn(side, row, column) == 0) return 0;
  const int enemy = OtherSide(side);
  int ahead = row + Forward(side);
  // Over the unbroken run of enemy pieces, if any; nothing is captured.
  while (IsRow(ahead) && Occupant(ahead, column) == enemy) ahead += Forward(side);
  if (!IsRow(ahead) || Occupant(ahead, column) != kEmpty) return 0;
  return ahead;
}

int GameCore::MovableSquares(int side, std::array<Square, kPieces>& squares) const {
  int count = 0;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (LandingRow(side, row, column) != 0) squares[count++] = {row, column};
    }
  }
  return count;
}

void GameCore::MovePiece(int side, int row, int destination, int column) {
  const int k = PieceOn(side, row, column);
  assert(k != 0 && IsRow(destination));
  view_.HidePiece(side, row, column);
  view_.ShowPiece(side, destination, column);
  state_.Steps(side)[k] += std::abs(destination - row);
}

bool GameCore::HumanMove(int row, int column) {
  const int destination = LandingRow(kHuman, row, column);
  if (destination == 0) return false;
  MovePiece(kHuman, row, destination, column);
  return true;
}

bool GameCore::ComMove(int code) {
  if (code < 1 || code > kCells || RowOfCode(code) == kRows) return false;
  const int row = RowOfCode(code);
  const int column = ColumnOfCode(code);
  if (tables_.Movable(kComputer, row, column) != 1) return false;
  const int destination = LandingRow(kComputer, row, column);
  // `Movable` is filled by the same rule on the same board, so a flagged
  // piece always has a destination; the check keeps a stale table harmless.
  if (destination == 0) return false;
  MovePiece(kComputer, row, destination, column);
  return true;
}

void GameCore::SnapshotBan() {
  tables_.Ban.Clear();
  tables_.Movable.Clear();
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const int occupant = Occupant(row, column);
      if (occupant != kEmpty) tables_.Ban(occupant, row, column) = 1;
    }
  }
}

void GameCore::FillMovable(int side) {
  if (!IsSide(side)) return;
  // A front piece on the far edge can never move, so that row is skipped.
  const int firstRow = side == kHuman ? 2 : 1;
  const int lastRow = side == kHuman ? kRows : kRows - 1;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (tables_.Ban(side, row, column) == 1 && LandingRow(side, row, column) != 0) {
        tables_.Movable(side, row, column) = 1;
      }
    }
  }
}

}  // namespace kavelin
