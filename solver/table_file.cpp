#include "solver/table_file.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace kavelin::solver {
namespace {

constexpr char kMagic[8] = {'K', 'A', 'V', 'T', 'A', 'B', 'L', 'E'};
constexpr std::uint32_t kFlagPlies = 1;
constexpr std::uint32_t kNoPlies = 0xFFFFFFFF;

// Where each field of the header lies; all numbers are little-endian.
enum HeaderField : std::size_t {
  kVersionAt = 8,
  kColumnsAt = 12,  // the columns in play, one bit each from column 1's
  kFlagsAt = 16,
  kValuesAt = 24,
  kValuesSizeAt = 32,
  kReachAt = 40,
  kReachSizeAt = 48,
  // Per start, human first then computer first: reachable, won (8 bytes
  // each), winner and plies (4 bytes each).
  kFactsAt = 56,
  kFactsSize = 24,
  kHeaderUsed = kFactsAt + 2 * kFactsSize,
};

void PutNumber(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i) bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t GetNumber(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// The sections a table of this game has.
struct Sections {
  std::uint64_t valuesSize = 0;
  std::uint64_t reachAt = 0;
  std::uint64_t reachSize = 0;
  std::uint64_t End() const { return reachAt + reachSize; }
};

Sections SectionsOf(const Layout& layout, bool plies) {
  Sections sections;
  sections.valuesSize = plies ? layout.TotalCells() : layout.TotalBitBytes();
  sections.reachAt = kHeaderSize + sections.valuesSize;
  sections.reachSize = layout.TotalBitBytes();
  return sections;
}

std::string Reason() { return std::strerror(errno); }

// The columns in play as bits: 1 for column 1, 2 for column 2, 4 for column 3.
std::uint64_t ColumnBits(const PlayedColumns& played) {
  std::uint64_t bits = 0;
  for (int c = 0; c < kColumns; ++c) bits |= (played[c] ? 1u : 0u) << c;
  return bits;
}

bool ReadAt(std::FILE* file, std::uint64_t at, std::uint8_t* into, std::uint64_t size) {
  if (std::fseek(file, static_cast<long>(at), SEEK_SET) != 0) return false;
  return std::fread(into, 1, size, file) == size;
}

}  // namespace

TableWriter::~TableWriter() {
  if (file_ != nullptr) {
    std::fclose(file_);
    std::remove(partial_.c_str());
  }
}

bool TableWriter::Open(const std::string& path, const Layout& layout, bool plies, std::string& error) {
  path_ = path;
  partial_ = path + ".partial";
  file_ = std::fopen(partial_.c_str(), "wb");
  if (file_ == nullptr) {
    error = "cannot create " + partial_ + ": " + Reason();
    return false;
  }
  played_ = layout.Played();
  plies_ = plies;
  const Sections sections = SectionsOf(layout, plies);
  valuesSize_ = sections.valuesSize;
  reachAt_ = sections.reachAt;
  reachSize_ = sections.reachSize;
  // The header stays zero, and so no table, until the rest is written.
  const std::vector<std::uint8_t> header(kHeaderSize, 0);
  Write(0, header.data(), header.size());
  return !failed_;
}

void TableWriter::Write(std::uint64_t at, const std::uint8_t* data, std::uint64_t size) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (failed_ || file_ == nullptr) return;
  if (std::fseek(file_, static_cast<long>(at), SEEK_SET) != 0 || std::fwrite(data, 1, size, file_) != size) {
    failed_ = true;
  }
}

void TableWriter::Keys(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) {
  if (plies_) Write(kHeaderSize + offset, data, size);
}

void TableWriter::Wins(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) {
  if (!plies_) Write(kHeaderSize + offset, data, size);
}

void TableWriter::Reach(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) {
  Write(reachAt_ + offset, data, size);
}

bool TableWriter::Finish(const std::array<StartFacts, 2>& facts, std::string& error) {
  std::vector<std::uint8_t> header(kHeaderSize, 0);
  std::memcpy(header.data(), kMagic, sizeof kMagic);
  PutNumber(header, kVersionAt, kTableVersion, 4);
  PutNumber(header, kColumnsAt, ColumnBits(played_), 4);
  PutNumber(header, kFlagsAt, plies_ ? kFlagPlies : 0, 4);
  PutNumber(header, kValuesAt, kHeaderSize, 8);
  PutNumber(header, kValuesSizeAt, valuesSize_, 8);
  PutNumber(header, kReachAt, reachAt_, 8);
  PutNumber(header, kReachSizeAt, reachSize_, 8);
  for (std::size_t start = 0; start < facts.size(); ++start) {
    const std::size_t at = kFactsAt + start * kFactsSize;
    PutNumber(header, at, facts[start].reachable, 8);
    PutNumber(header, at + 8, facts[start].won, 8);
    PutNumber(header, at + 16, static_cast<std::uint64_t>(facts[start].value.winner), 4);
    PutNumber(header, at + 20, facts[start].value.plies < 0 ? kNoPlies : static_cast<std::uint64_t>(facts[start].value.plies), 4);
  }
  Write(0, header.data(), header.size());
  const bool closed = std::fclose(file_) == 0;
  file_ = nullptr;
  std::error_code renamed;
  if (!failed_ && closed) std::filesystem::rename(partial_, path_, renamed);
  if (failed_ || !closed || renamed) {
    error = "cannot write " + path_ + (renamed ? ": " + renamed.message() : "");
    std::remove(partial_.c_str());
    return false;
  }
  return true;
}

std::unique_ptr<Table> OpenTable(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    error = "cannot open " + path + ": " + Reason();
    return nullptr;
  }
  const auto refuse = [&](const std::string& why) {
    std::fclose(file);
    error = path + ": " + why;
    return nullptr;
  };
  std::error_code sizeError;
  const std::uint64_t fileSize = std::filesystem::file_size(path, sizeError);
  if (sizeError) return refuse(sizeError.message());
  std::vector<std::uint8_t> header(kHeaderSize, 0);
  const std::size_t got = std::fread(header.data(), 1, header.size(), file);
  if (got < sizeof kMagic || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
    return refuse("not a Kavelin solution table");
  }
  if (got < kHeaderUsed) return refuse("truncated: the header is incomplete");
  const std::uint64_t version = GetNumber(header, kVersionAt, 4);
  if (version != kTableVersion) {
    return refuse("table format version " + std::to_string(version) + ", but this program reads version " +
                  std::to_string(kTableVersion));
  }
  const std::uint64_t columns = GetNumber(header, kColumnsAt, 4);
  const std::uint64_t flags = GetNumber(header, kFlagsAt, 4);
  if (columns < 1 || columns >= (1u << kColumns) || (flags & ~std::uint64_t{kFlagPlies}) != 0) {
    return refuse("not a Kavelin solution table (its header is damaged)");
  }
  const PlayedColumns played = {(columns & 1) != 0, (columns & 2) != 0, (columns & 4) != 0};
  auto table = std::make_unique<Table>(played);
  const bool withPlies = flags == kFlagPlies;
  const Sections sections = SectionsOf(table->GetLayout(), withPlies);
  if (GetNumber(header, kValuesAt, 8) != kHeaderSize || GetNumber(header, kValuesSizeAt, 8) != sections.valuesSize ||
      GetNumber(header, kReachAt, 8) != sections.reachAt || GetNumber(header, kReachSizeAt, 8) != sections.reachSize) {
    return refuse("not a Kavelin solution table (its header is damaged)");
  }
  if (fileSize < sections.End()) {
    return refuse("truncated: " + std::to_string(fileSize) + " of " + std::to_string(sections.End()) + " bytes");
  }
  if (fileSize > sections.End()) return refuse("not a Kavelin solution table (longer than one)");
  for (std::size_t start = 0; start < table->facts.size(); ++start) {
    const std::size_t at = kFactsAt + start * kFactsSize;
    StartFacts& facts = table->facts[start];
    facts.reachable = GetNumber(header, at, 8);
    facts.won = GetNumber(header, at + 8, 8);
    const std::uint64_t winner = GetNumber(header, at + 16, 4);
    const std::uint64_t plies = GetNumber(header, at + 20, 4);
    if (!IsSide(static_cast<int>(winner)) || (plies != kNoPlies && plies > 255)) {
      return refuse("not a Kavelin solution table (its header is damaged)");
    }
    facts.value = {static_cast<int>(winner), plies == kNoPlies ? -1 : static_cast<int>(plies)};
  }
  table->lowestLayer = table->GetLayout().FirstLayer();
  table->hasPlies = withPlies;
  table->hasReach = true;
  table->ReadFrom(file, kHeaderSize, sections.reachAt);
  return table;
}

bool ReadWhole(Table& table, std::string& error) {
  std::FILE* file = table.File();
  if (file == nullptr) return true;
  const Layout& layout = table.GetLayout();
  const Sections sections = SectionsOf(layout, table.hasPlies);
  table.wins.assign(layout.TotalBitBytes() + kReadSlack, 0);
  table.reach.assign(layout.TotalBitBytes() + kReadSlack, 0);
  bool read = ReadAt(file, sections.reachAt, table.reach.data(), sections.reachSize);
  if (table.hasPlies) {
    table.keys.assign(layout.TotalCells(), 0);
    read = read && ReadAt(file, kHeaderSize, table.keys.data(), sections.valuesSize);
    if (read) table.WinsFromKeys();
  } else {
    read = read && ReadAt(file, kHeaderSize, table.wins.data(), sections.valuesSize);
  }
  if (!read) {
    error = "cannot read the table: " + Reason();
    return false;
  }
  table.ReadFrom(nullptr, 0, 0);
  return true;
}

}  // namespace kavelin::solver
