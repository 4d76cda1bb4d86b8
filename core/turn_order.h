// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How a side's turn begins, written once for the game and for the solver.
// The game asks it of one position with `bool`s; the solver asks it of a
// whole row of positions at once, with a bit per position, through its own
// And and Not found beside its bit type.
//
// The turn cycle runs: the human's win, the computer's pass, the computer's
// move, the computer's win, the human's pass. Read from the side to move,
// each turn begins the same way: the opponent's last move may have completed
// the opponent's goal, which ends the game before this side can pass or
// move (so that win stands even where this side could not have moved);
// otherwise a side with no move passes, and the opponent moves on the same
// board. Never both sides pass in a row: a pass leaves the board as it was,
// and a side whose every piece is shut in leaves the other a move.

namespace kavelin {

constexpr bool And(bool a, bool b) { return a && b; }
constexpr bool Not(bool a) { return !a; }

// Exactly one of the three holds for each position.
template <class Truth>
struct TurnStart {
  Truth opponentHasWon;  // the game is over; the side to move has lost
  Truth passes;          // the side to move has no move and passes
  Truth moves;           // the side to move chooses one of its moves
};

template <class Truth>
constexpr TurnStart<Truth> StartOfTurn(const Truth& opponentGoalComplete, const Truth& canMove) {
  const Truth goesOn = Not(opponentGoalComplete);
  return {opponentGoalComplete, And(goesOn, Not(canMove)), And(goesOn, canMove)};
}

}  // namespace kavelin
