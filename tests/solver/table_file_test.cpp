// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/table_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "computer/random_source.h"

namespace kavelin::solver {
namespace {

namespace fs = std::filesystem;

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "kavelin_" + name; }

std::vector<char> Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The two-column game, solved in memory and written to `path` on the way.
std::unique_ptr<Table> SolveInto(const std::string& path, bool plies) {
  auto table = std::make_unique<Table>(LeftColumns(2));
  TableWriter writer;
  std::string error;
  EXPECT_TRUE(writer.Open(path, table->GetLayout(), plies, error)) << error;
  SolveOptions options;
  options.plies = plies;
  options.keepKeys = plies;
  options.keepReach = true;
  options.sink = &writer;
  Solve(*table, options);
  EXPECT_TRUE(writer.Finish(table->facts, error)) << error;
  return table;
}

TEST(TableFile, ReadsBackAsWritten) {
  for (bool plies : {true, false}) {
    const std::string path = TempPath(plies ? "plies.table" : "winners.table");
    const std::unique_ptr<Table> solved = SolveInto(path, plies);
    EXPECT_FALSE(fs::exists(path + ".partial"));
    std::string error;
    const std::unique_ptr<Table> loaded = OpenTable(path, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->facts, solved->facts);
    EXPECT_EQ(loaded->hasPlies, plies);
    // Read from the file position by position, then whole.
    const Layout& layout = solved->GetLayout();
    Xoshiro256 draw(9);
    for (int sample = 0; sample < 2000; ++sample) {
      const int layer = layout.FirstLayer() + draw.Below(kLastLayer - layout.FirstLayer() + 1);
      const Block& block =
          layout.Blocks(layer)[draw.Below(static_cast<int>(layout.Blocks(layer).size()))];
      const Board board = layout.BoardAt(
          {layer, &block, static_cast<std::uint64_t>(draw.Below(static_cast<int>(block.rows))),
           draw.Below(block.size[2])});
      for (int side : {kHuman, kComputer}) {
        ASSERT_EQ(loaded->ValueOf(board, side), solved->ValueOf(board, side));
        ASSERT_EQ(loaded->Reachable(board, side), solved->Reachable(board, side));
      }
    }
    ASSERT_TRUE(ReadWhole(*loaded, error)) << error;
    EXPECT_EQ(loaded->wins, solved->wins);
    EXPECT_EQ(loaded->keys, solved->keys);
    EXPECT_EQ(loaded->reach, solved->reach);
  }
}

struct DamageCase {
  const char* name;
  std::function<void(std::vector<char>&)> damage;
  const char* said;
};

void PrintTo(const DamageCase& damage, std::ostream* out) { *out << damage.name; }

class Refused : public ::testing::TestWithParam<DamageCase> {};

// A file that is no table, is cut short or was written by another format
// version is refused with a reason that names it.
TEST_P(Refused, WithAReason) {
  // Each case its own, since the cases may run side by side.
  const std::string good = TempPath(std::string(GetParam().name) + "_good.table");
  SolveInto(good, false);
  std::vector<char> bytes = Bytes(good);
  GetParam().damage(bytes);
  const std::string path = TempPath(std::string(GetParam().name) + ".table");
  Put(path, bytes);
  std::string error;
  EXPECT_EQ(OpenTable(path, error), nullptr);
  EXPECT_NE(error.find(GetParam().said), std::string::npos) << error;
  EXPECT_NE(error.find(path), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    TableFile, Refused,
    ::testing::Values(
        DamageCase{"empty", [](std::vector<char>& b) { b.clear(); },
                   "not a Kavelin solution table"},
        DamageCase{"other_magic", [](std::vector<char>& b) { b[0] = 'X'; },
                   "not a Kavelin solution table"},
        DamageCase{"header_cut", [](std::vector<char>& b) { b.resize(40); }, "truncated"},
        DamageCase{"header_only", [](std::vector<char>& b) { b.resize(kHeaderSize); }, "truncated"},
        DamageCase{"one_byte_short", [](std::vector<char>& b) { b.pop_back(); }, "truncated"},
        DamageCase{"one_byte_long", [](std::vector<char>& b) { b.push_back(0); },
                   "not a Kavelin solution table"},
        DamageCase{"version_1", [](std::vector<char>& b) { b[8] = 1; },
                   "make a new table with kavelin-solve --table"},
        DamageCase{"version_3", [](std::vector<char>& b) { b[8] = 3; }, "format version 3"},
        DamageCase{"body_byte_flipped",
                   [](std::vector<char>& b) { b[kHeaderSize + b.size() / 3] ^= 0x10; }, "damaged"},
        DamageCase{"last_byte_flipped", [](std::vector<char>& b) { b.back() ^= 0x01; }, "damaged"},
        DamageCase{"facts_changed", [](std::vector<char>& b) { b[56] ^= 0x01; }, "damaged"},
        DamageCase{"no_columns", [](std::vector<char>& b) { b[12] = 0; }, "damaged"},
        DamageCase{"other_columns", [](std::vector<char>& b) { b[12] = 7; }, "damaged"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

// The files of `folder` other than the table itself.
std::vector<std::string> Others(const std::string& folder, const std::string& table) {
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename() != table) names.push_back(entry.path().filename().string());
  }
  return names;
}

// A folder of its own, empty, for each test.
std::string EmptyFolder(const std::string& name) {
  const std::string folder = TempPath(name);
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

TEST(TableFile, NothingUnderTheNameUntilFinished) {
  const std::string folder = EmptyFolder("unfinished");
  const std::string path = folder + "/t";
  {
    const Layout layout(LeftColumns(1));
    TableWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, layout, true, error)) << error;
    EXPECT_EQ(fs::path(writer.PartialPath()).parent_path(), fs::path(folder));
    EXPECT_TRUE(fs::exists(writer.PartialPath()));
    EXPECT_FALSE(fs::exists(path));
  }
  // Given up before Finish: the partial file is gone too.
  EXPECT_TRUE(fs::is_empty(folder)) << Others(folder, "")[0];
}

// Two solves of the same table each write a partial file of their own, and
// either one finishing leaves a whole table that the other cannot touch.
TEST(TableFile, TwoWritersOfOneNameShareNothing) {
  const std::string folder = EmptyFolder("two_writers");
  const std::string path = folder + "/t";
  const Layout layout(LeftColumns(1));
  TableWriter first;
  std::optional<TableWriter> second;
  second.emplace();
  std::string error;
  ASSERT_TRUE(first.Open(path, layout, true, error)) << error;
  ASSERT_TRUE(second->Open(path, layout, true, error)) << error;
  EXPECT_NE(first.PartialPath(), second->PartialPath());
  // The second gives up; the first's file stays.
  second.reset();
  EXPECT_TRUE(fs::exists(first.PartialPath()));
}

// The whole size is taken from the disk before the solve, so the file is
// never shorter than the table, however little has been written.
TEST(TableFile, TheWholeSizeIsReservedAtOnce) {
  const std::string folder = EmptyFolder("reserved");
  const Layout layout(LeftColumns(2));
  TableWriter writer;
  std::string error;
  ASSERT_TRUE(writer.Open(folder + "/t", layout, true, error)) << error;
  EXPECT_EQ(fs::file_size(writer.PartialPath()),
            kHeaderSize + layout.TotalCells() + layout.TotalBitBytes());
}

// A name given for a table must be a regular file or free: what else it
// names is left as it was, and nothing is made beside it.
TEST(TableFile, OnlyARegularFileOrAFreeNameBecomesATable) {
  const std::string folder = EmptyFolder("targets");
  fs::create_directory(folder + "/folder");
  ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
  Put(folder + "/kept", {'k'});
  fs::create_symlink(folder + "/kept", folder + "/link");
  const Layout layout(LeftColumns(1));
  // No device: a writer that got it wrong, run by root, would replace it
  // for the whole system.
  for (const std::string& target : {folder + "/folder", folder + "/fifo", folder + "/link"}) {
    TableWriter writer;
    std::string error;
    EXPECT_FALSE(writer.Open(target, layout, true, error)) << target;
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
  }
  EXPECT_TRUE(fs::is_symlink(folder + "/link"));
  EXPECT_EQ(Bytes(folder + "/kept"), std::vector<char>{'k'});
  EXPECT_EQ(Others(folder, "").size(), 4u);
}

// A name as long as the folder allows, which leaves no room for a suffix.
TEST(TableFile, ALongNameIsWritten) {
  const std::string folder = EmptyFolder("long_name");
  const std::string path = folder + "/" + std::string(250, 'a');
  SolveInto(path, true);
  EXPECT_TRUE(fs::exists(path));
  EXPECT_EQ(Others(folder, std::string(250, 'a')), std::vector<std::string>{});
}

TEST(TableFile, AFileThatCannotBeMadeIsSaidSo) {
  const Layout layout(LeftColumns(1));
  TableWriter writer;
  std::string error;
  EXPECT_FALSE(writer.Open(TempPath("no/such/folder/t"), layout, true, error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

// A FIFO is refused at once, with no writer at its other end to wait for.
TEST(TableFile, AFifoIsNotWaitedOn) {
  const std::string folder = EmptyFolder("fifo_read");
  ASSERT_EQ(mkfifo((folder + "/fifo").c_str(), 0600), 0);
  std::string error;
  EXPECT_EQ(OpenTable(folder + "/fifo", error), nullptr);
  EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

// A table cut short after it was opened gives no answers read as zeros:
// the read is known to have failed.
TEST(TableFile, ATableThatShrinksWhileReadIsAnError) {
  for (bool whole : {false, true}) {
    const std::string path = TempPath(whole ? "shrinks_whole.table" : "shrinks.table");
    const std::unique_ptr<Table> solved = SolveInto(path, true);
    std::string error;
    const std::unique_ptr<Table> loaded = OpenTable(path, error);
    ASSERT_TRUE(loaded) << error;
    fs::resize_file(path, kHeaderSize + 10);
    if (whole) {
      EXPECT_FALSE(ReadWhole(*loaded, error));
      EXPECT_NE(error.find("shorter"), std::string::npos) << error;
      continue;
    }
    const Layout& layout = solved->GetLayout();
    const Block& block = layout.Blocks(kLastLayer).back();
    loaded->ValueOf(layout.BoardAt({kLastLayer, &block, block.rows - 1, block.size[2] - 1}),
                    kHuman);
    EXPECT_TRUE(loaded->ReadFailed());
  }
}

}  // namespace
}  // namespace kavelin::solver
