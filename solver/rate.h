// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How close each computer level comes to perfect play, over every position
// that a game can reach with the computer to move and a win for it.

#include <cstdint>
#include <functional>
#include <string_view>

#include "solver/table.h"

namespace kavelin::solver {

struct LevelRates {
  // Reachable positions with the computer to move, won for it, where it has
  // a move (not a pass).
  std::uint64_t positions = 0;
  // The chance, over those positions, that the move keeps the win: level 1
  // draws uniformly among its movable pieces, level 2 among its pieces with
  // the highest Score.
  double level1Keeps = 0;
  double level2Keeps = 0;
  // Positions where none of level 2's pieces with the highest Score keeps it.
  std::uint64_t level2Never = 0;
};

// Precondition: the table holds wins and reach in memory (solved with
// keepReach, or read whole).
LevelRates RateLevels(const Table& table, int threads,
                      const std::function<void(std::string_view phase, std::uint64_t done,
                                               std::uint64_t total)>& progress);

}  // namespace kavelin::solver
