// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The computer player of the game: a blind draw of a cell code at level 1,
// the scored choice at level 2, tried until one computer piece has moved.

#include <cstdint>

#include "computer/random_source.h"
#include "core/computer_player.h"

namespace kavelin {

class Computer final : public ComputerPlayer {
 public:
  explicit Computer(RandomSource& random) : random_(random) {}

  // Reseeds once, then draws and tries cell codes until one moves a piece.
  // Does nothing if no computer piece can move, rather than draw forever.
  void ChooseComMove(GameCore& core) override;

  // Passes of the choice loop since this player was made, for tools.
  std::int64_t ChoicePasses() const { return choicePasses_; }

 private:
  RandomSource& random_;
  std::int64_t choicePasses_ = 0;
};

}  // namespace kavelin
