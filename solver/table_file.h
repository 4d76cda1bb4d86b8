// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A solved table on disk. A header of 4096 bytes, then the values with the
// computer to move (keys, one byte each, when the plies were solved; else
// wins in the bit packing), then which positions with the computer to move
// either start reaches (bit packing), both in the layout's order. A
// checksum over the whole file, its own field taken as zero, tells a
// damaged table. The file is written under a name of its own in the
// target's folder, with its whole size reserved first, and renamed only once
// it is complete and on the disk.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "solver/solve.h"
#include "solver/table.h"

namespace kavelin::solver {

constexpr std::uint32_t kTableVersion = 2;
constexpr std::uint64_t kHeaderSize = 4096;

class TableWriter final : public TableSink {
 public:
  TableWriter() = default;
  ~TableWriter() override;
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;

  // Creates the partial file of a table of that game next to `path` and
  // reserves its whole size; false, with a one-line reason in `error`, when
  // `path` names anything but a regular file or a free name, or the file
  // cannot be made or the disk has no room for it.
  bool Open(const std::string& path, const Layout& layout, bool plies, std::string& error);
  const std::string& PartialPath() const { return partial_; }

  void Keys(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) override;
  void Wins(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) override;
  void Reach(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) override;

  // Writes the header, flushes the file to the disk and puts it under its
  // name; false, removing the partial file, when anything written so far
  // has failed.
  bool Finish(const std::array<StartFacts, 2>& facts, std::string& error);

 private:
  void Write(std::uint64_t at, const std::uint8_t* data, std::uint64_t size);
  bool Fail(const std::string& why, std::string& error);

  std::string path_;
  std::string partial_;
  int fd_ = -1;
  std::mutex mutex_;
  std::string writeFailure_;  // the first write's failure, empty while none
  PlayedColumns played_{};
  bool plies_ = false;
  std::uint64_t valuesSize_ = 0;
  std::uint64_t reachAt_ = 0;
  std::uint64_t reachSize_ = 0;
};

// Opens a table file and checks that it is one, whole and undamaged, of
// this format version; anything but a regular file is refused without
// waiting on it. Returns the table, reading its values from the file as they
// are asked for, or nullptr with a one-line reason in `error`.
std::unique_ptr<Table> OpenTable(const std::string& path, std::string& error);

// Reads a table that reads from its file into memory, wins and reach (and
// keys, where it has them); false with a reason when the file cannot be read
// whole.
bool ReadWhole(Table& table, std::string& error);

}  // namespace kavelin::solver
