// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A game driven by a stream of numbers, each naming something a player can
// do: click any square (on the board or not), start a new game, choose a
// setting from the menu, open the About box. Pass boxes are acknowledged, and
// whatever arrives while one is open is tried too, and must be refused. The
// invariant checker runs after every event.

#include <cstdint>
#include <string>

#include "computer/computer.h"
#include "computer/random_source.h"
#include "core/game_core.h"
#include "tests/support/invariants.h"
#include "tests/support/recording_view.h"

namespace kavelin::test_support {

struct StreamCounts {
  long events = 0;
  long clicks = 0;
  long moves = 0;  // clicks that moved a human piece
  long newGames = 0;
  long settings = 0;
  long passBoxes = 0;
  long eventsInPassBoxes = 0;
  long wins = 0;
  long losses = 0;
  long dropped = 0;  // games left unfinished by a new game
};

class EventStream {
 public:
  // `seed` drives the computer player; level and first move are the
  // settings before the first event.
  EventStream(std::uint64_t seed, int level, bool humanFirst);

  // Applies the event `code` names; any value names one. Returns what is
  // wrong afterwards, or the empty string.
  std::string Apply(std::uint32_t code);

  const StreamCounts& Counts() const { return counts_; }
  const GameCore& Core() const { return core_; }

 private:
  void Click(std::uint32_t code);
  void ChooseSetting(int item);
  void DuringPassBox();

  RecordingView view_;
  SeededRandom random_;
  Computer computer_;
  GameCore core_;
  InvariantChecker checker_;
  StreamCounts counts_;
  std::uint32_t boxCode_ = 0;
  std::string boxProblem_;
};

}  // namespace kavelin::test_support
