// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The scored choice: every computer piece is rated 0..9 by what lies ahead of
// it in its column, and one of the best is drawn at random.

#include "computer/random_source.h"
#include "core/game_core.h"
#include "core/game_state.h"

namespace kavelin {

struct Level2Scores {
  // Rows down to the nearest human piece below the computer piece, 1..8, or
  // -1 when no human piece of its column stands below it.
  PieceArray Gap;
  // 0: cannot move (never chosen); 1: an unmoved back piece held back;
  // 2..9: the move it makes, longest jump first.
  PieceArray Score;
};

// Gap and Score of the nine computer pieces, from the counters and the `Ban`
// and `Movable` tables of the computer turn in progress.
Level2Scores ScoreComPieces(const GameCore& core);

// One of the pieces with the highest Score, each equally likely: nine sweeps
// of draws, each lasting until every piece number has come up. 0 when every
// Score is 0.
int PickBest(const PieceArray& score, RandomSource& random);

// Cell code of the square of the piece picked at level 2, or 0 when no
// computer piece can move.
int Level2Target(const GameCore& core, RandomSource& random);

}  // namespace kavelin
