// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/layout.h"

#include <algorithm>
#include <cassert>

namespace kavelin::solver {
namespace {

// Reads the steps as three digits in base 37: (1, 2, 3) gives (1 * 37 + 2) * 37 + 3 = 1446. Each
// must be 0..36, or keys collide: (0, 0, 37) would equal (0, 1, 0).
std::size_t BlockKey(int steps1, int steps2, int steps3) {
  return static_cast<std::size_t>((steps1 * kStepClasses + steps2) * kStepClasses + steps3);
}

}  // namespace

Layout::Layout(const PlayedColumns& played)
    : played_(played),
      blockIndex_(static_cast<std::size_t>(kStepClasses * kStepClasses * kStepClasses), {-1, -1}) {
  assert(ColumnCount() >= 1);
  // Columns out of play hold only the finished state, whose steps are the most.
  const auto lowest = [&](int c) { return played_[c] ? 0 : kColumnSteps; };
  for (int layer = 0; layer < kLayers; ++layer) {
    std::vector<Block>& blocks = blocks_[Layer(layer)];
    std::uint64_t cells = 0;
    std::uint64_t bitBytes = 0;
    std::uint64_t rows = 0;
    for (int steps1 = lowest(0); steps1 <= kColumnSteps; ++steps1) {
      for (int steps2 = lowest(1); steps2 <= kColumnSteps; ++steps2) {
        const int steps3 = layer - steps1 - steps2;
        // The layer and the first two columns fix steps3: in layer 10, steps 8 and 5 would leave
        // -3, so there is no such block.
        if (steps3 < lowest(2) || steps3 > kColumnSteps) continue;
        Block block;
        block.steps = {steps1, steps2, steps3};
        for (int c = 0; c < kColumns; ++c) {
          block.size[c] = states_.ClassSize(block.steps[c]);
        }
        block.rows =
            static_cast<std::uint64_t>(block.size[0]) * static_cast<std::uint64_t>(block.size[1]);
        // Rounded up to whole bytes: 9 states take 2.
        block.rowBytes = (block.size[2] + 7) / 8;
        // Offsets are the sums so far, taken before this block is added, so the first block of a
        // layer starts at 0.
        block.cellOffset = cells;
        block.bitOffset = bitBytes;
        block.rowOffset = rows;
        rows += block.rows;
        cells += block.Cells();
        bitBytes += block.BitBytes();
        // Stores the place in the vector and not a pointer, which a later push_back could leave
        // dangling; size() before the push is this block's own index.
        blockIndex_[BlockKey(steps1, steps2, steps3)] = {layer, static_cast<int>(blocks.size())};
        blocks.push_back(block);
      }
    }
    layerCells_[Layer(layer)] = cells;
    layerBitBytes_[Layer(layer)] = bitBytes;
    layerRows_[Layer(layer)] = rows;
    // A layer's start plus its size is the next layer's start, so the extra last entry ends up as
    // the whole game's total.
    cellStart_[Layer(layer) + 1] = cellStart_[Layer(layer)] + cells;
    bitStart_[Layer(layer) + 1] = bitStart_[Layer(layer)] + bitBytes;
    maxLayerCells_ = std::max(maxLayerCells_, cells);
    maxLayerBitBytes_ = std::max(maxLayerBitBytes_, bitBytes);
  }
}

int Layout::ColumnCount() const {
  return static_cast<int>(std::count(played_.begin(), played_.end(), true));
}

const Block* Layout::Find(int steps1, int steps2, int steps3) const {
  // Checked before the key is formed, so steps past the end give nullptr and not another block's
  // entry.
  if (std::min({steps1, steps2, steps3}) < 0 || std::max({steps1, steps2, steps3}) > kColumnSteps) {
    return nullptr;
  }
  const std::array<int, 2> index = blockIndex_[BlockKey(steps1, steps2, steps3)];
  if (index[0] < 0) return nullptr;
  return &blocks_[Layer(index[0])][index[1]];
}

bool Layout::InGame(const Board& board) const {
  for (int c = 0; c < kColumns; ++c) {
    const int id = board[c];
    if (id < 0 || id >= kColumnStates) return false;
    if (!played_[c] && id != states_.Finished()) return false;
  }
  return true;
}

Place Layout::Locate(const Board& board) const {
  assert(InGame(board));
  const ColumnState& a = states_[board[0]];
  const ColumnState& b = states_[board[1]];
  const ColumnState& c = states_[board[2]];
  Place place;
  place.layer = a.steps + b.steps + c.steps;
  place.block = Find(a.steps, b.steps, c.steps);
  // With 4 states in column 2's class, ranks 2 and 3 give row 2 * 4 + 3 = 11.
  place.row =
      static_cast<std::uint64_t>(a.rank) * static_cast<std::uint64_t>(place.block->size[1]) +
      static_cast<std::uint64_t>(b.rank);
  place.element = c.rank;
  return place;
}

Board Layout::BoardAt(const Place& place) const {
  const Block& block = *place.block;
  // Undoes the row number of Locate: with size 4, row 11 gives ranks 11 / 4 = 2 and 11 % 4 = 3.
  const auto size1 = static_cast<std::uint64_t>(block.size[1]);
  return {states_.IdOf(block.steps[0], static_cast<int>(place.row / size1)),
          states_.IdOf(block.steps[1], static_cast<int>(place.row % size1)),
          states_.IdOf(block.steps[2], place.element)};
}

// Swapping the two sides' counters leaves the steps of each column as they were, so the mirrored
// board lies in the same block.
Board Layout::Mirror(const Board& board) const {
  return {states_[board[0]].mirror, states_[board[1]].mirror, states_[board[2]].mirror};
}

int Layout::Steps(const Board& board) const {
  return states_[board[0]].steps + states_[board[1]].steps + states_[board[2]].steps;
}

Board Layout::StartBoard() const {
  Board board;
  for (int c = 0; c < kColumns; ++c) {
    board[c] = played_[c] ? states_.Start() : states_.Finished();
  }
  return board;
}

}  // namespace kavelin::solver
