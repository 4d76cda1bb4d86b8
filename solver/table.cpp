// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/table.h"

namespace kavelin::solver {

// Answers who wins a position, in how many plies, and whether a start reaches it, from arrays in
// memory or from an open file that the table owns. ValueOf and Reachable turn a position with the
// human to move upside down, let the layout locate it, and fetch one byte through KeyAt, WinAt or
// ReachAt. Those three read the file while file_ is set, else the arrays. A failed read counts as
// zero and sets readFailed_, so callers must check ReadFailed before using an answer.
Table::~Table() {
  if (file_ != nullptr) std::fclose(file_);
}

void Table::ReadFrom(std::FILE* file, std::uint64_t valuesAt, std::uint64_t reachAt) {
  // The file held until now is closed; a null `file` switches the lookups to the arrays, which
  // must be filled by then.
  if (file_ != nullptr) std::fclose(file_);
  file_ = file;
  valuesAt_ = valuesAt;
  reachAt_ = reachAt;
}

void Table::WinsFromKeys() {
  wins.assign(layout_.TotalBitBytes() + kReadSlack, 0);
  for (int layer = layout_.FirstLayer(); layer <= kLastLayer; ++layer) {
    for (const Block& block : layout_.Blocks(layer)) {
      const std::uint8_t* from = keys.data() + layout_.CellStart(layer) + block.cellOffset;
      std::uint8_t* to = wins.data() + layout_.BitStart(layer) + block.bitOffset;
      for (std::uint64_t row = 0; row < block.rows; ++row) {
        for (int i = 0; i < block.size[2]; ++i) {
          // Position 10 of a row is bit 2 of that row's byte 1.
          if (MoverWins(from[row * block.size[2] + i]))
            to[row * block.rowBytes + i / 8] |= static_cast<std::uint8_t>(1 << (i % 8));
        }
      }
    }
  }
}

std::uint8_t Table::FileByte(std::uint64_t offset) const {
  const int byte =
      std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0 ? std::fgetc(file_) : EOF;
  if (byte == EOF) {
    readFailed_ = true;
    return 0;
  }
  return static_cast<std::uint8_t>(byte);
}

std::uint8_t Table::KeyAt(std::uint64_t cell) const {
  return file_ != nullptr ? FileByte(valuesAt_ + cell) : keys[cell];
}

bool Table::WinAt(std::uint64_t byte, int bit) const {
  const std::uint8_t packed = file_ != nullptr ? FileByte(valuesAt_ + byte) : wins[byte];
  return (packed >> bit & 1) != 0;
}

bool Table::ReachAt(std::uint64_t byte, int bit) const {
  const std::uint8_t packed = file_ != nullptr ? FileByte(reachAt_ + byte) : reach[byte];
  return (packed >> bit & 1) != 0;
}

std::optional<Value> Table::ValueOf(const Board& board, int sideToMove) const {
  if (!IsSide(sideToMove) || !layout_.InGame(board)) return std::nullopt;
  const Board stored = sideToMove == kComputer ? board : layout_.Mirror(board);
  const Place place = layout_.Locate(stored);
  // BitBase and CellBase hold only from lowestLayer on.
  if (place.layer < lowestLayer) return std::nullopt;
  if (hasPlies) {
    const std::uint8_t key = KeyAt(CellBase(place.layer) + place.Cell());
    // Key 254 is a win in 3 plies, key 2 a loss in 4.
    return Value{MoverWins(key) ? sideToMove : OtherSide(sideToMove), Plies(key)};
  }
  const bool moverWins = WinAt(BitBase(place.layer) + place.BitByte(), place.Bit());
  return Value{moverWins ? sideToMove : OtherSide(sideToMove), -1};
}

std::optional<bool> Table::Reachable(const Board& board, int sideToMove) const {
  if (!hasReach || !IsSide(sideToMove) || !layout_.InGame(board)) return std::nullopt;
  // The two starts are each other turned upside down, so the positions
  // either of them reaches are too.
  const Board stored = sideToMove == kComputer ? board : layout_.Mirror(board);
  const Place place = layout_.Locate(stored);
  // Counted over the whole game, not from lowestLayer as in ValueOf.
  return ReachAt(layout_.BitStart(place.layer) + place.BitByte(), place.Bit());
}

}  // namespace kavelin::solver
