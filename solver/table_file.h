#pragma once

// A solved table on disk. A header of 4096 bytes, then the values with the
// computer to move (keys, one byte each, when the plies were solved; else
// wins in the bit packing), then which positions with the computer to move
// either start reaches (bit packing), both in the layout's order. The file
// is written under a temporary name and renamed only once it is complete.

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "solver/solve.h"
#include "solver/table.h"

namespace kavelin::solver {

constexpr std::uint32_t kTableVersion = 1;
constexpr std::uint64_t kHeaderSize = 4096;

class TableWriter final : public TableSink {
 public:
  TableWriter() = default;
  ~TableWriter() override;
  TableWriter(const TableWriter&) = delete;
  TableWriter& operator=(const TableWriter&) = delete;

  // Creates `path` followed by ".partial" for a table of that game; false,
  // with the reason in `error`, when it cannot.
  bool Open(const std::string& path, const Layout& layout, bool plies, std::string& error);
  const std::string& PartialPath() const { return partial_; }

  void Keys(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) override;
  void Wins(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) override;
  void Reach(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) override;

  // Writes the header and puts the file under its name; false, removing
  // the partial file, when anything written so far has failed.
  bool Finish(const std::array<StartFacts, 2>& facts, std::string& error);

 private:
  void Write(std::uint64_t at, const std::uint8_t* data, std::uint64_t size);

  std::string path_;
  std::string partial_;
  std::FILE* file_ = nullptr;
  std::mutex mutex_;
  bool failed_ = false;
  PlayedColumns played_{};
  bool plies_ = false;
  std::uint64_t valuesSize_ = 0;
  std::uint64_t reachAt_ = 0;
  std::uint64_t reachSize_ = 0;
};

// Opens a table file and checks that it is one, whole, of this format
// version. Returns the table, reading its values from the file as they are
// asked for, or nullptr with a one-line reason in `error`.
std::unique_ptr<Table> OpenTable(const std::string& path, std::string& error);

// Reads a table that reads from its file into memory, wins and reach (and
// keys, where it has them); false with a reason when the file cannot be read.
bool ReadWhole(Table& table, std::string& error);

}  // namespace kavelin::solver
