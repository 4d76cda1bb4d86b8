// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The game's data: four flags, two step-counter arrays and the per-turn
// tables of the computer's turn. Plain data; the operations on it live in
// GameCore.

#include <array>
#include <cassert>
#include <cstdint>

#include "core/board.h"

namespace kavelin {

// One signed 32-bit value per piece number 1..9: a side's step counters, or
// the computer's per-piece tables of one evaluation.
class PieceArray {
 public:
  std::int32_t& operator[](int k) {
    assert(k >= 1 && k <= kPieces);
    return values_[k - 1];
  }
  std::int32_t operator[](int k) const {
    assert(k >= 1 && k <= kPieces);
    return values_[k - 1];
  }
  void Fill(std::int32_t value) { values_.fill(value); }
  bool operator==(const PieceArray&) const = default;

 private:
  std::array<std::int32_t, kPieces> values_{};
};

// A 0/1 entry per side, row and column, as the occupancy snapshot `Ban` and
// the can-move flags `Movable` of one computer turn.
class SideTable {
 public:
  std::int32_t& operator()(int side, int row, int column) {
    return cells_[Index(side, row, column)];
  }
  std::int32_t operator()(int side, int row, int column) const {
    return cells_[Index(side, row, column)];
  }
  void Clear() { cells_.fill(0); }
  bool operator==(const SideTable&) const = default;

 private:
  static int Index(int side, int row, int column) {
    assert(IsSide(side) && IsSquare(row, column));
    return ((side - 1) * kRows + (row - 1)) * kColumns + (column - 1);
  }
  std::array<std::int32_t, 2 * kCells> cells_{};
};

// The tables of the computer turn in progress, rebuilt by every turn.
struct TurnTables {
  SideTable Ban;
  SideTable Movable;
};

// Everything zero at program start; the main window's creation then sets
// Level and YouFirst to 1.
struct GameState {
  std::uint8_t GameOn = 0;    // a game is in progress
  std::uint8_t YourTurn = 0;  // the human is to move
  std::uint8_t YouFirst = 0;  // in a new game the human moves first
  std::int32_t Level = 0;     // the computer's strength, 1 or 2
  // Squares advanced by each piece since the start of the game, 0..6.
  PieceArray HumanSteps;
  PieceArray ComSteps;

  PieceArray& Steps(int side) { return side == kHuman ? HumanSteps : ComSteps; }
  const PieceArray& Steps(int side) const { return side == kHuman ? HumanSteps : ComSteps; }
};

}  // namespace kavelin
