// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The human pass that the tests share. With the human to move on kBefore,
// the click on (5, 1) moves the human's back piece of column 1 to row 4; the
// computer answers 7→8 in column 1 and no human piece can move: the human
// passes. Once the message is closed the computer moves again, its back
// piece of column 1 jumping from row 1 to row 5, and the human is to move.

#include <string_view>
#include <vector>

#include "core/board.h"

namespace kavelin::testing {

struct HumanPass {
  static constexpr std::string_view kBefore = "hhc hhh hhh ... ..h ... ccc cc. ccc";
  static constexpr Square kClick{5, 1};
  static constexpr std::string_view kComputerToMove = "hhc hhh hhh ..h ... ... ccc cc. ccc";
  static constexpr std::string_view kAtMessage = "hhc hhh hhh ..h ... ... cc. ccc ccc";
  static constexpr std::string_view kAfter = "hh. hhh hhh ..h ..c ... cc. ccc ccc";
  // The computer's two moves as cell codes, which are also level 1's draws.
  static std::vector<int> ComputerCodes() { return {CellCode(7, 1), CellCode(1, 1)}; }
};

}  // namespace kavelin::testing
