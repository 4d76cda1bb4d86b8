#pragma once

// Whole games with a program in the human's seat, played through GameStart
// and PieceClick exactly as clicks would play them.

#include "computer/random_source.h"
#include "core/game_core.h"

namespace kavelin {

enum class HumanStyle {
  kRandom,  // uniformly among the human pieces that can move
  kLevel2,  // the computer's level-2 evaluation from the human's seat
};

// The human piece to click, on a board where the human is to move; row 0
// when none can move.
Square ChooseHumanClick(const GameCore& core, HumanStyle style, RandomSource& random);

// Starts a game and clicks until it ends. False if it has not ended after
// more clicks than the pieces have squares to advance, which cannot happen
// in a sound game.
bool PlayOneGame(GameCore& core, HumanStyle style, RandomSource& random);

}  // namespace kavelin
