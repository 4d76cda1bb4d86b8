// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The game as GameCore plays it, one choice at a time, and a plain memoised
// minimax over it: the yardstick the solver is held to. Every step is made
// by the core itself, a click through PieceClick or a computer turn
// through ToCalc, so wins and passes come in the turn cycle's own order.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/game_state.h"
#include "solver/value.h"

namespace kavelin::test_support {

// A position as the core meets it between events: the counters, and the
// side whose choice is awaited (a click, or the computer's turn about to run).
struct Turn {
  PieceArray human;
  PieceArray computer;
  int side = kHuman;
};

// Where one choice of the side to move leads.
struct Outcome {
  PieceArray human;  // the counters right after the choice
  PieceArray computer;
  int plies = 0;             // moves and passes until `next`, or until the end
  bool passed = false;       // the other side then passed
  std::optional<Turn> next;  // none: the game is over
  int winner = 0;            // when it is over
};

// Each choice of the side to move: one per movable piece, or the single way
// a computer turn goes when the computer must pass or the human has already
// won. A human turn is never one where the human cannot move: the core
// makes such a pass inside the computer's turn.
std::vector<Outcome> Outcomes(const Turn& turn);

// The value of a turn by minimax over Outcomes: the winner ends the game as
// fast as it can, the loser holds out as long as it can.
class BruteForce {
 public:
  solver::Value ValueOf(const Turn& turn);
  std::size_t Turns() const { return memo_.size(); }

 private:
  std::unordered_map<std::uint64_t, solver::Value> memo_;
};

// The 18 counters and the side in one number, for sets and maps of turns.
std::uint64_t Key(const PieceArray& human, const PieceArray& computer, int side);

}  // namespace kavelin::test_support
