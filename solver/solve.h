// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Solving a game: every position's value, layer by layer from the last
// (every piece home) down to the first, then which positions the two starts
// reach, layer by layer upward.

#include <cstdint>
#include <functional>
#include <string_view>

#include "solver/table.h"

namespace kavelin::solver {

// Receives the arrays of a table as they are made, at byte offsets into
// arrays of the whole game. Called from several threads at once.
class TableSink {
 public:
  virtual ~TableSink() = default;
  // Keys with the computer to move, when plies are solved.
  virtual void Keys(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) = 0;
  // Wins with the computer to move, when only the winner is solved.
  virtual void Wins(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) = 0;
  // Reached from either start, with the computer to move.
  virtual void Reach(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) = 0;
};

struct SolveOptions {
  int threads = 1;
  // Plies as well as the winner; without them only one bit per position is
  // ever held, which is faster and smaller.
  bool plies = true;
  // Only the layers from here on, and no reachable positions; -1: the whole
  // game, the reachable positions counted.
  int lowestLayer = -1;
  // Keep in the table every position's key (plies only), and which
  // positions the starts reach; the winners are always kept.
  bool keepKeys = false;
  bool keepReach = false;
  TableSink* sink = nullptr;
  // Called between layers: what is being done, and how far it has got.
  std::function<void(std::string_view phase, std::uint64_t done, std::uint64_t total)> progress;
};

// Fills `table` (made for the game to solve, and empty).
void Solve(Table& table, const SolveOptions& options);

}  // namespace kavelin::solver
