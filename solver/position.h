// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Positions as the game core holds them, and what a solved table says of
// them: the value, and each legal move with the value after it. The moves
// come from the game core itself, so these answers check the table against
// the rule as much as they read it.

#include <optional>
#include <vector>

#include "core/computer_player.h"
#include "core/game_core.h"
#include "solver/table.h"

namespace kavelin::solver {

// The board of the counters in `state`, or nullopt when they describe no
// board of this game: pieces on one square, a side's pieces out of their
// order, a counter off 0..6, or a column out of play not finished.
std::optional<Board> BoardOf(const Layout& layout, const GameState& state);

// The counters of a board, the other way round.
GameState StateOf(const Layout& layout, const Board& board);

struct MoveReport {
  Square from;          // the square of the piece that moves
  int to = 0;           // the row it lands on
  bool level2 = false;  // one of the pieces with the highest level-2 Score
  Value value;          // of the position after the move
};

struct PositionReport {
  Value value;
  bool over = false;              // the side not to move has completed its goal
  bool passes = false;            // the side to move has no move and passes
  std::vector<MoveReport> moves;  // in the order of GameCore::MovableSquares
};

// What the table says of the position of `state`'s counters with `side` to
// move; nullopt when the board is not of the table's game or not solved.
std::optional<PositionReport> Report(const Table& table, const GameState& state, int side);

// The piece a perfect player of `side` moves: one that wins whenever one
// does, the fastest where the table holds plies; else the one that holds out
// longest where it holds them. The first such piece in the order of
// MovableSquares; row 0 when the side has no move or the table cannot tell.
Square PerfectMove(const Table& table, const GameState& state, int side);

// The computer's seat played perfectly by the table.
class PerfectComputer final : public ComputerPlayer {
 public:
  explicit PerfectComputer(const Table& table) : table_(table) {}
  void ChooseComMove(GameCore& core) override;

 private:
  const Table& table_;
};

}  // namespace kavelin::solver
