// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Whole games with a program in the human's seat, played through GameStart
// and PieceClick exactly as clicks would play them.

#include "computer/random_source.h"
#include "core/computer_player.h"
#include "core/game_core.h"
#include "solver/table.h"

namespace kavelin {

enum class HumanStyle {
  kRandom,   // uniformly among the human pieces that can move
  kLevel2,   // the computer's level-2 evaluation from the human's seat
  kPerfect,  // by a solved table
};

// The human piece to click, on a board where the human is to move; row 0
// when none can move. kPerfect needs `table`.
Square ChooseHumanClick(const GameCore& core, HumanStyle style, RandomSource& random,
                        const solver::Table* table = nullptr);

// Starts a game and clicks until it ends. False if it has not ended after
// more clicks than the pieces have squares to advance, which cannot happen
// in a sound game. With the table of a smaller game, the game starts with
// the columns out of play finished.
bool PlayOneGame(GameCore& core, HumanStyle style, RandomSource& random,
                 const solver::Table* table = nullptr);

// Plays the computer's seat with another player and counts the moves that
// give away a won position: won for the computer before, won for the human
// after.
class GiveawayCounter final : public ComputerPlayer {
 public:
  GiveawayCounter(ComputerPlayer& player, const solver::Table& table)
      : player_(player), table_(table) {}
  void ChooseComMove(GameCore& core) override;
  long Giveaways() const { return giveaways_; }

 private:
  ComputerPlayer& player_;
  const solver::Table& table_;
  long giveaways_ = 0;
};

}  // namespace kavelin
