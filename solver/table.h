// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the solver knows about every position of one game: who wins with the
// computer to move, the plies where they are kept, and which positions
// either start reaches. Only the positions with the computer to move are
// stored: turning the board upside down swaps the two sides' counters and
// leaves the rule, the goals and the order of the turn's tests as they
// were, so a position with the human to move is worth exactly what its
// upside-down board is worth with the computer to move.

#include <array>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "solver/layout.h"
#include "solver/value.h"

namespace kavelin::solver {

// What one start leads to: the positions it reaches, with either side to
// move (the end positions included), how many of those the side to move
// wins, and the start's own value.
struct StartFacts {
  std::uint64_t reachable = 0;
  std::uint64_t won = 0;
  Value value;
  bool operator==(const StartFacts&) const = default;
};

// The arrays of the bit packing end with this many spare bytes, so that any
// row can be read sixteen bytes at a time.
constexpr std::uint64_t kReadSlack = 16;

class Table {
 public:
  explicit Table(const PlayedColumns& played) : layout_(played) {}
  ~Table();
  Table(const Table&) = delete;
  Table& operator=(const Table&) = delete;

  const Layout& GetLayout() const { return layout_; }

  // The layers from here to the last are solved; kLayers when none is.
  int lowestLayer = kLayers;
  // Every position's plies are at hand, not only its winner.
  bool hasPlies = false;
  // Which positions the starts reach is at hand, in `reach` or the file.
  bool hasReach = false;
  // By the side index of the side that moves first; set by a solve of the
  // whole game (its first layer on) or read from a file.
  std::array<StartFacts, 2> facts;

  // With the computer to move, for the layers from lowestLayer on, in the
  // layout's order: whether it wins (bit packing), its key (one byte each,
  // when kept), and whether either start reaches it (bit packing, when kept).
  std::vector<std::uint8_t> wins;
  std::vector<std::uint8_t> keys;
  std::vector<std::uint8_t> reach;

  // The value of the position, plies included where they are kept; nullopt
  // for a board outside the game or the solved layers.
  std::optional<Value> ValueOf(const Board& board, int sideToMove) const;
  // Whether a game from either start can reach the position; nullopt when
  // the table does not know.
  std::optional<bool> Reachable(const Board& board, int sideToMove) const;

  // Where the arrays start, for a layer from lowestLayer on.
  std::uint64_t BitBase(int layer) const {
    return layout_.BitStart(layer) - layout_.BitStart(lowestLayer);
  }
  std::uint64_t CellBase(int layer) const {
    return layout_.CellStart(layer) - layout_.CellStart(lowestLayer);
  }

  // Reads the arrays from an open table file on demand instead of holding
  // them: `file` is owned from here on, the offsets are those of its sections.
  void ReadFrom(std::FILE* file, std::uint64_t valuesAt, std::uint64_t reachAt);
  std::FILE* File() const { return file_; }
  // Whether a read from the file has failed, the file having shrunk or
  // broken since it was opened: what was answered since then is not the
  // table's and must not be reported.
  bool ReadFailed() const { return readFailed_; }

  // Sets `wins` from `keys`, both of the whole game.
  void WinsFromKeys();

 private:
  std::uint8_t KeyAt(std::uint64_t cell) const;
  bool WinAt(std::uint64_t byte, int bit) const;
  bool ReachAt(std::uint64_t byte, int bit) const;
  std::uint8_t FileByte(std::uint64_t offset) const;

  Layout layout_;
  std::FILE* file_ = nullptr;
  mutable bool readFailed_ = false;
  std::uint64_t valuesAt_ = 0;
  std::uint64_t reachAt_ = 0;
};

}  // namespace kavelin::solver
