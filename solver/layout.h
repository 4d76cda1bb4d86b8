// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Where each position lives in the solver's arrays. A board is one column
// state per column; the boards are grouped into layers by the steps of all
// pieces together (0..108), since every move adds 1..4 steps and a pass
// adds none. Within a layer, a block holds the boards whose three columns
// have given steps each; inside it the boards run in rows of column-3 states
// (all of one steps class), one row for each pair of column-1 and column-2
// states. A move in column 1 or 2 therefore takes a whole row to another
// whole row of the same length, and a move in column 3 stays in the same
// row of a neighbouring block.
//
// Every array holds either one byte per position or one bit, with each row
// padded to whole bytes so that two threads never write the same byte.
//
// A smaller game plays only some of the columns: the others stand finished,
// where no piece can move, and only the boards so are laid out.

#include <array>
#include <cstdint>
#include <vector>

#include "solver/column_states.h"

namespace kavelin::solver {

constexpr int kLastLayer = kColumns * kColumnSteps;  // 108
constexpr int kLayers = kLastLayer + 1;

// Column-state ids of columns 1, 2 and 3.
using Board = std::array<int, kColumns>;

// Which of columns 1, 2 and 3 are in play.
using PlayedColumns = std::array<bool, kColumns>;
constexpr PlayedColumns kWholeGame = {true, true, true};
// The game on the n left-hand columns as drawn: column 3, then 2, then 1.
constexpr PlayedColumns LeftColumns(int n) { return {n >= 3, n >= 2, n >= 1}; }

struct Block {
  std::array<int, kColumns> steps{};  // steps of each column's states
  std::array<int, kColumns> size{};   // how many states have those steps
  std::uint64_t rows = 0;             // size[0] * size[1]
  int rowBytes = 0;                   // one row in the bit packing
  std::uint64_t cellOffset = 0;       // first position in the layer, one byte each
  std::uint64_t bitOffset = 0;        // first byte in the layer, bit packing
  std::uint64_t rowOffset = 0;        // rows of the layer before this block
  std::uint64_t Cells() const { return rows * static_cast<std::uint64_t>(size[2]); }
  std::uint64_t BitBytes() const { return rows * static_cast<std::uint64_t>(rowBytes); }
};

// A board's place: layer, block, row within the block (rank of column 1
// times the size of column 2's class plus rank of column 2) and element
// (rank of column 3).
struct Place {
  int layer = 0;
  const Block* block = nullptr;
  std::uint64_t row = 0;
  int element = 0;
  std::uint64_t Cell() const { return block->cellOffset + row * block->size[2] + element; }
  std::uint64_t BitByte() const { return block->bitOffset + row * block->rowBytes + element / 8; }
  int Bit() const { return element % 8; }
};

class Layout {
 public:
  // At least one column in play.
  explicit Layout(const PlayedColumns& played);
  Layout(const Layout&) = delete;
  Layout& operator=(const Layout&) = delete;

  const ColumnStates& States() const { return states_; }
  const PlayedColumns& Played() const { return played_; }
  int ColumnCount() const;
  // The layer of the start: the columns out of play have all their steps.
  int FirstLayer() const { return kColumnSteps * (kColumns - ColumnCount()); }

  const std::vector<Block>& Blocks(int layer) const { return blocks_[Layer(layer)]; }
  // The block of boards with these steps per column, or nullptr when there
  // is none in this game.
  const Block* Find(int steps1, int steps2, int steps3) const;

  std::uint64_t LayerCells(int layer) const { return layerCells_[Layer(layer)]; }
  std::uint64_t LayerBitBytes(int layer) const { return layerBitBytes_[Layer(layer)]; }
  // Where a layer starts in an array of the whole game.
  std::uint64_t CellStart(int layer) const { return cellStart_[Layer(layer)]; }
  std::uint64_t BitStart(int layer) const { return bitStart_[Layer(layer)]; }
  std::uint64_t TotalCells() const { return cellStart_[kLayers]; }
  std::uint64_t TotalBitBytes() const { return bitStart_[kLayers]; }
  std::uint64_t LayerRows(int layer) const { return layerRows_[Layer(layer)]; }
  std::uint64_t MaxLayerCells() const { return maxLayerCells_; }
  std::uint64_t MaxLayerBitBytes() const { return maxLayerBitBytes_; }

  // False for a board outside this game (a column out of play not finished).
  bool InGame(const Board& board) const;
  // Precondition: InGame(board).
  Place Locate(const Board& board) const;
  Board BoardAt(const Place& place) const;
  Board Mirror(const Board& board) const;
  int Steps(const Board& board) const;
  // The board where every column in play stands at the start.
  Board StartBoard() const;

 private:
  static std::size_t Layer(int layer) { return static_cast<std::size_t>(layer); }

  ColumnStates states_;
  PlayedColumns played_;
  std::array<std::vector<Block>, kLayers> blocks_;
  // Layer and place in it of the block for steps (s1 * 37 + s2) * 37 + s3.
  std::vector<std::array<int, 2>> blockIndex_;
  std::array<std::uint64_t, kLayers> layerCells_{};
  std::array<std::uint64_t, kLayers> layerBitBytes_{};
  std::array<std::uint64_t, kLayers> layerRows_{};
  std::array<std::uint64_t, kLayers + 1> cellStart_{};
  std::array<std::uint64_t, kLayers + 1> bitStart_{};
  std::uint64_t maxLayerCells_ = 0;
  std::uint64_t maxLayerBitBytes_ = 0;
};

}  // namespace kavelin::solver
