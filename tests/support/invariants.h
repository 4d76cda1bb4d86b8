// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// One checker for everything that must hold between events: the board, what
// is on show, and the flags with the status texts that go with them. It
// returns what is wrong, or the empty string; it throws and asserts nothing,
// so GoogleTest, the fuzzer and the window tests can all use it.

#include <array>
#include <string>

#include "core/game_core.h"

namespace kavelin::test_support {

// What a view shows: the pictures on show and the status texts.
struct Shown {
  std::array<std::array<std::array<bool, kColumns + 1>, kRows + 1>, 3>
      pieces{};  // [side][row][column]
  std::string pnlShiko, lblTopass, lblShohai, lblMonitor;
};

class InvariantChecker {
 public:
  // Counters may start again from zero only after this.
  void NewGame() {
    newGame_ = true;
    started_ = true;
  }

  // Checks the state at rest, between two events. `passBoxOpen` for a check
  // made while the pass message is open, inside a turn.
  std::string Check(const GameCore& core, const Shown& shown, bool passBoxOpen = false);

 private:
  GameState last_;
  bool newGame_ = true;
  bool started_ = false;  // a game has been started since the program began
};

}  // namespace kavelin::test_support
