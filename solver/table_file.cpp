// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/table_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

namespace kavelin::solver {
namespace {

// Writes a solved table to disk and reads it back, on demand or whole into memory. TableWriter
// goes from Open, which reserves a partial file, through Keys, Wins and Reach, which fill its
// sections, to Finish, which adds the header with its checksum and renames the file. OpenTable
// checks the fields that fix the layout, then the size, then the checksum, before it hands the
// file to a Table; ReadWhole can then move the contents into arrays. Writer and readers take the
// places of the sections from SectionsOf, so they agree on them.
constexpr char kMagic[8] = {'K', 'A', 'V', 'T', 'A', 'B', 'L', 'E'};
constexpr std::uint32_t kFlagPlies = 1;
// Stands in the file for plies of -1, where only the winner is known.
constexpr std::uint32_t kNoPlies = 0xFFFFFFFF;

// Where each field of the header lies; all numbers are little-endian.
enum HeaderField : std::size_t {
  kVersionAt = 8,
  kColumnsAt = 12,  // the columns in play, one bit each from column 1's
  kFlagsAt = 16,
  // Bytes 20 to 23 stay zero, so the eight-byte numbers lie at multiples of 8.
  kValuesAt = 24,
  kValuesSizeAt = 32,
  kReachAt = 40,
  kReachSizeAt = 48,
  // Per start, human first then computer first: reachable, won (8 bytes
  // each), winner and plies (4 bytes each).
  kFactsAt = 56,
  kFactsSize = 24,
  // XXH3's 64 bits over the whole file with these 8 bytes zero.
  kChecksumAt = kFactsAt + 2 * kFactsSize,
  // 56 + 2 * 24 puts the checksum at 104, so 112 bytes are used; the rest of the header is zero.
  kHeaderUsed = kChecksumAt + 8,
};

// The file is read for its checksum this much at a time.
constexpr std::uint64_t kChunk = std::uint64_t{8} << 20;
// Lowest byte first, whatever the machine's own order: 0x1234 in 4 bytes becomes 34 12 00 00. Bits
// above `size` bytes are dropped.
void PutNumber(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint64_t value, int size) {
  for (int i = 0; i < size; ++i)
    bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t GetNumber(const std::vector<std::uint8_t>& bytes, std::size_t at, int size) {
  std::uint64_t value = 0;
  // From the highest byte down, so each step shifts what is already there: 34 12 00 00 gives 0, 0,
  // 0x12, then 0x1234.
  for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + static_cast<std::size_t>(i)];
  return value;
}

// The sections a table of this game has.
struct Sections {
  std::uint64_t valuesSize = 0;
  std::uint64_t reachAt = 0;
  std::uint64_t reachSize = 0;
  // The size of the whole file, as the reach section is the last.
  std::uint64_t End() const { return reachAt + reachSize; }
};

Sections SectionsOf(const Layout& layout, bool plies) {
  Sections sections;
  // Plies need a byte for each cell, winners alone one bit for each position in the layout's
  // packing; the reach section is packed in both cases.
  sections.valuesSize = plies ? layout.TotalCells() : layout.TotalBitBytes();
  sections.reachAt = kHeaderSize + sections.valuesSize;
  sections.reachSize = layout.TotalBitBytes();
  return sections;
}

// The default is evaluated at each call, so it takes errno as it stands there: call it before
// anything else can change errno.
std::string Reason(int number = errno) { return std::strerror(number); }

// The columns in play as bits: 1 for column 1, 2 for column 2, 4 for column 3.
std::uint64_t ColumnBits(const PlayedColumns& played) {
  std::uint64_t bits = 0;
  // Columns 1 and 3 in play give 1 | 4 = 5.
  for (int c = 0; c < kColumns; ++c) bits |= (played[c] ? 1u : 0u) << c;
  return bits;
}

// Reads `size` bytes from `at`; false, with errno 0 for a file that ended
// first, when it cannot.
bool ReadAt(int fd, std::uint64_t at, std::uint8_t* into, std::uint64_t size) {
  while (size > 0) {
    // pread may return fewer bytes than asked for, so the loop goes on from where it stopped. It
    // leaves the file position alone.
    const ssize_t got = pread(fd, into, size, static_cast<off_t>(at));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      if (got == 0) errno = 0;
      return false;
    }
    at += static_cast<std::uint64_t>(got);
    into += got;
    size -= static_cast<std::uint64_t>(got);
  }
  return true;
}

// Loops over partial writes as ReadAt does over partial reads; a write that puts nothing counts as
// a failure, so the loop cannot spin.
bool WriteAt(int fd, std::uint64_t at, const std::uint8_t* data, std::uint64_t size) {
  while (size > 0) {
    const ssize_t put = pwrite(fd, data, size, static_cast<off_t>(at));
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    at += static_cast<std::uint64_t>(put);
    data += put;
    size -= static_cast<std::uint64_t>(put);
  }
  return true;
}

// The checksum of a table file of `size` bytes whose header is `header`;
// false when the file cannot be read that far.
bool ChecksumOf(int fd, std::vector<std::uint8_t> header, std::uint64_t size,
                std::uint64_t& checksum) {
  // `header` is a copy, so the caller's checksum field keeps its value. Writer and reader both
  // hash zeros there, which lets the sum be stored inside the file it covers.
  PutNumber(header, kChecksumAt, 0, 8);
  XXH3_state_t* state = XXH3_createState();
  if (state == nullptr) return false;
  XXH3_64bits_reset(state);
  XXH3_64bits_update(state, header.data(), header.size());
  std::vector<std::uint8_t> chunk(kChunk);
  bool read = true;
  // The header came from memory, so the file is read from behind it. With 10 MiB of sections the
  // chunks are 8 MiB and 2 MiB.
  for (std::uint64_t at = kHeaderSize; read && at < size; at += kChunk) {
    const std::uint64_t length = std::min(kChunk, size - at);
    read = ReadAt(fd, at, chunk.data(), length);
    if (read) XXH3_64bits_update(state, chunk.data(), length);
  }
  checksum = XXH3_64bits_digest(state);
  XXH3_freeState(state);
  return read;
}

// Why `path` may not become a table: anything but a regular file or a free
// name; empty when it may.
std::string TargetRefusal(const std::string& path) {
  struct stat status = {};
  // lstat looks at a symbolic link itself, so a link is refused even when it leads to a regular
  // file; the later rename would replace the link, not its target.
  if (lstat(path.c_str(), &status) == 0) {
    if (S_ISREG(status.st_mode)) return {};
    return path + ": not a regular file; a table is written only to a regular file or a new name";
  }
  // A missing folder gives ENOENT too and passes here; creating the partial file in it then fails.
  if (errno == ENOENT) return {};
  return "cannot write " + path + ": " + Reason();
}

std::string FolderOf(const std::string& path) {
  const std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare name such as "table.bin" has no parent path and means the current folder.
  return folder.empty() ? "." : folder;
}

}  // namespace

TableWriter::~TableWriter() {
  // Still open means that Finish did not get as far as the rename, so the partial file goes.
  if (fd_ >= 0) {
    close(fd_);
    unlink(partial_.c_str());
  }
}

// Returns false so that callers can return its result directly. Their message is built before the
// call, and so before close and unlink can change errno. With fd_ at -1, later writes are dropped
// and the destructor has nothing left to remove.
bool TableWriter::Fail(const std::string& why, std::string& error) {
  error = why;
  if (fd_ >= 0) {
    close(fd_);
    fd_ = -1;
    unlink(partial_.c_str());
  }
  return false;
}

bool TableWriter::Open(const std::string& path, const Layout& layout, bool plies,
                       std::string& error) {
  error = TargetRefusal(path);
  if (!error.empty()) return false;
  path_ = path;
  // A short name of its own, so two solves never share one and a long
  // table name has no room to overflow.
  const std::string folder = FolderOf(path);
  // In the target's own folder, because rename cannot cross file systems. mkostemp puts the real
  // name in place of the X's, so partial_ is taken only afterwards.
  std::string pattern = folder + "/.kavelin-table-XXXXXX";
  fd_ = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd_ < 0) return Fail("cannot create a file in " + folder + ": " + Reason(), error);
  partial_ = pattern;
  // Made private; the finished table is as readable as any new file.
  const mode_t mask = umask(0);
  // The mask can be read only by setting it, so it is put back at once. A mask of 022 gives the
  // file mode 0644.
  umask(mask);
  fchmod(fd_, 0666 & ~mask);
  played_ = layout.Played();
  plies_ = plies;
  const Sections sections = SectionsOf(layout, plies);
  valuesSize_ = sections.valuesSize;
  reachAt_ = sections.reachAt;
  reachSize_ = sections.reachSize;
  // A disk without room says so now, not after the solve.
  const int reserved = posix_fallocate(fd_, 0, static_cast<off_t>(sections.End()));
  // posix_fallocate returns its error number instead of setting errno, hence the argument to
  // Reason.
  if (reserved != 0) {
    return Fail("cannot reserve " + std::to_string(sections.End()) + " bytes for " + path + ": " +
                    Reason(reserved),
                error);
  }
  // The header stays zero, and so no table, until the rest is written.
  const std::vector<std::uint8_t> header(kHeaderSize, 0);
  Write(0, header.data(), header.size());
  if (!writeFailure_.empty()) return Fail("cannot write " + partial_ + ": " + writeFailure_, error);
  return true;
}

void TableWriter::Write(std::uint64_t at, const std::uint8_t* data, std::uint64_t size) {
  const std::lock_guard<std::mutex> lock(mutex_);
  // Only the first failure is kept, and whatever follows it is dropped. The sink calls return
  // nothing, so the failure comes out in Finish.
  if (!writeFailure_.empty() || fd_ < 0) return;
  if (!WriteAt(fd_, at, data, size)) writeFailure_ = Reason();
}

void TableWriter::Keys(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) {
  // Wins has the opposite test, so just one of the two fills the values section, whichever the
  // solve hands over.
  if (plies_) Write(kHeaderSize + offset, data, size);
}

void TableWriter::Wins(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) {
  if (!plies_) Write(kHeaderSize + offset, data, size);
}

void TableWriter::Reach(std::uint64_t offset, const std::uint8_t* data, std::uint64_t size) {
  Write(reachAt_ + offset, data, size);
}

bool TableWriter::Finish(const std::array<StartFacts, 2>& facts, std::string& error) {
  if (fd_ < 0) return Fail("cannot write " + path_ + ": it was never opened", error);
  // Read without the mutex: the calls to Keys, Wins and Reach must have ended before Finish.
  if (!writeFailure_.empty()) return Fail("cannot write " + path_ + ": " + writeFailure_, error);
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
    PutNumber(header, at + 20,
              facts[start].value.plies < 0 ? kNoPlies
                                           : static_cast<std::uint64_t>(facts[start].value.plies),
              4);
  }
  std::uint64_t checksum = 0;
  // The sections are read back from the file, so the sum covers what it holds; the header comes
  // from memory, as the one in the file is still zero.
  if (!ChecksumOf(fd_, header, reachAt_ + reachSize_, checksum)) {
    return Fail("cannot read back " + partial_ + ": " + Reason(), error);
  }
  PutNumber(header, kChecksumAt, checksum, 8);
  // Only now does the file carry the magic that OpenTable looks for.
  if (!WriteAt(fd_, 0, header.data(), header.size()))
    return Fail("cannot write " + partial_ + ": " + Reason(), error);
  // The data is on the disk before its name is, and the name before done.
  if (fsync(fd_) != 0) return Fail("cannot write " + partial_ + ": " + Reason(), error);
  // What took the name while the solve ran is not replaced either.
  const std::string refusal = TargetRefusal(path_);
  if (!refusal.empty()) return Fail(refusal, error);
  if (rename(partial_.c_str(), path_.c_str()) != 0) {
    return Fail("cannot put the table under " + path_ + ": " + Reason(), error);
  }
  close(fd_);
  // The file has its final name, so neither Fail nor the destructor may unlink anything from here
  // on.
  fd_ = -1;
  // Syncing the file does not cover its directory entry; the folder needs an fsync of its own for
  // the new name to last.
  const int folder = open(FolderOf(path_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  const bool synced = folder >= 0 && fsync(folder) == 0;
  // Taken before close, which may change errno.
  const std::string why = Reason();
  if (folder >= 0) close(folder);
  if (!synced) {
    error = "cannot write " + path_ + "'s folder to the disk: " + why;
    return false;
  }
  return true;
}

std::unique_ptr<Table> OpenTable(const std::string& path, std::string& error) {
  // Without waiting for a writer, should it be a FIFO.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = "cannot open " + path + ": " + Reason();
    return nullptr;
  }
  // Owns the closing of fd on every refusal up to fdopen; the message is built before close can
  // change errno.
  const auto refuse = [&](const std::string& why) {
    close(fd);
    error = path + ": " + why;
    return nullptr;
  };
  struct stat status = {};
  if (fstat(fd, &status) != 0) return refuse(Reason());
  if (!S_ISREG(status.st_mode)) return refuse("not a regular file, and so no table");
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  const std::uint64_t fileSize = static_cast<std::uint64_t>(status.st_size);
  std::vector<std::uint8_t> header(kHeaderSize, 0);
  // A shorter file leaves the rest of `header` zero, and the tests below tell a foreign file from
  // a cut one.
  const std::uint64_t got = std::min<std::uint64_t>(fileSize, kHeaderSize);
  if (!ReadAt(fd, 0, header.data(), got)) return refuse("cannot read: " + Reason());
  if (got < sizeof kMagic || std::memcmp(header.data(), kMagic, sizeof kMagic) != 0) {
    return refuse("not a Kavelin solution table");
  }
  // A file of 112 to 4095 bytes passes here and is caught at the latest by the size test.
  if (got < kHeaderUsed) return refuse("truncated: the header is incomplete");
  const std::uint64_t version = GetNumber(header, kVersionAt, 4);
  if (version != kTableVersion) {
    return refuse("table format version " + std::to_string(version) +
                  ", but this program reads version " + std::to_string(kTableVersion) +
                  "; make a new table with kavelin-solve --table FILE");
  }
  const std::uint64_t columns = GetNumber(header, kColumnsAt, 4);
  const std::uint64_t flags = GetNumber(header, kFlagsAt, 4);
  // Tested before the layout is built from it: at least one column, no bit beyond the last, and no
  // unknown flag.
  if (columns < 1 || columns >= (1u << kColumns) || (flags & ~std::uint64_t{kFlagPlies}) != 0) {
    return refuse("not a Kavelin solution table (its header is damaged)");
  }
  const PlayedColumns played = {(columns & 1) != 0, (columns & 2) != 0, (columns & 4) != 0};
  auto table = std::make_unique<Table>(played);
  const bool withPlies = flags == kFlagPlies;
  const Sections sections = SectionsOf(table->GetLayout(), withPlies);
  // The stored places are only compared with the computed ones, and later reads use the computed
  // ones.
  if (GetNumber(header, kValuesAt, 8) != kHeaderSize ||
      GetNumber(header, kValuesSizeAt, 8) != sections.valuesSize ||
      GetNumber(header, kReachAt, 8) != sections.reachAt ||
      GetNumber(header, kReachSizeAt, 8) != sections.reachSize) {
    return refuse("not a Kavelin solution table (its header is damaged)");
  }
  if (fileSize < sections.End()) {
    return refuse("truncated: " + std::to_string(fileSize) + " of " +
                  std::to_string(sections.End()) + " bytes");
  }
  if (fileSize > sections.End()) return refuse("not a Kavelin solution table (longer than one)");
  std::uint64_t checksum = 0;
  if (!ChecksumOf(fd, header, fileSize, checksum)) {
    // Errno 0 is ReadAt's sign for an early end: the file shrank after fstat gave its size.
    return refuse(errno == 0 ? "shorter than its " + std::to_string(fileSize) + " bytes while read"
                             : "cannot read: " + Reason());
  }
  if (checksum != GetNumber(header, kChecksumAt, 8))
    return refuse("damaged: its checksum does not match its contents");
  for (std::size_t start = 0; start < table->facts.size(); ++start) {
    const std::size_t at = kFactsAt + start * kFactsSize;
    StartFacts& facts = table->facts[start];
    facts.reachable = GetNumber(header, at, 8);
    facts.won = GetNumber(header, at + 8, 8);
    const std::uint64_t winner = GetNumber(header, at + 16, 4);
    const std::uint64_t plies = GetNumber(header, at + 20, 4);
    // 255 is the most that a key can express: key 128 is a win in 2 * 127 + 1 plies.
    if (!IsSide(static_cast<int>(winner)) || (plies != kNoPlies && plies > 255)) {
      return refuse("not a Kavelin solution table (its header is damaged)");
    }
    facts.value = {static_cast<int>(winner), plies == kNoPlies ? -1 : static_cast<int>(plies)};
  }
  std::FILE* file = fdopen(fd, "rb");
  // A failed fdopen leaves fd open, so refuse still closes it; after a success it belongs to
  // `file`.
  if (file == nullptr) return refuse(Reason());
  // A file holds the whole game, so every layer counts as solved.
  table->lowestLayer = table->GetLayout().FirstLayer();
  table->hasPlies = withPlies;
  table->hasReach = true;
  table->ReadFrom(file, kHeaderSize, sections.reachAt);
  return table;
}

bool ReadWhole(Table& table, std::string& error) {
  std::FILE* file = table.File();
  // Without a file the arrays are already what the table answers from.
  if (file == nullptr) return true;
  const int fd = fileno(file);
  const Layout& layout = table.GetLayout();
  const Sections sections = SectionsOf(layout, table.hasPlies);
  table.wins.assign(layout.TotalBitBytes() + kReadSlack, 0);
  table.reach.assign(layout.TotalBitBytes() + kReadSlack, 0);
  // reachSize leaves out the spare bytes at the end of the array, which stay zero.
  bool read = ReadAt(fd, sections.reachAt, table.reach.data(), sections.reachSize);
  if (table.hasPlies) {
    table.keys.assign(layout.TotalCells(), 0);
    read = read && ReadAt(fd, kHeaderSize, table.keys.data(), sections.valuesSize);
    // The file has keys or wins, not both, so the wins are derived here.
    if (read) table.WinsFromKeys();
  } else {
    read = read && ReadAt(fd, kHeaderSize, table.wins.data(), sections.valuesSize);
  }
  if (!read) {
    error = errno == 0 ? "the table file became shorter while read"
                       : "cannot read the table: " + Reason();
    // The file is still set, so lookups go on reading it and ignore the half-filled arrays.
    return false;
  }
  // Last, once the arrays are full: this closes the file and turns the lookups to them.
  table.ReadFrom(nullptr, 0, 0);
  return true;
}

}  // namespace kavelin::solver
