#include "solver/table_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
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
      const Block& block = layout.Blocks(layer)[draw.Below(static_cast<int>(layout.Blocks(layer).size()))];
      const Board board = layout.BoardAt({layer, &block, static_cast<std::uint64_t>(draw.Below(static_cast<int>(block.rows))),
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
        DamageCase{"empty", [](std::vector<char>& b) { b.clear(); }, "not a Kavelin solution table"},
        DamageCase{"other_magic", [](std::vector<char>& b) { b[0] = 'X'; }, "not a Kavelin solution table"},
        DamageCase{"header_cut", [](std::vector<char>& b) { b.resize(40); }, "truncated"},
        DamageCase{"header_only", [](std::vector<char>& b) { b.resize(kHeaderSize); }, "truncated"},
        DamageCase{"one_byte_short", [](std::vector<char>& b) { b.pop_back(); }, "truncated"},
        DamageCase{"one_byte_long", [](std::vector<char>& b) { b.push_back(0); }, "not a Kavelin solution table"},
        DamageCase{"version_2", [](std::vector<char>& b) { b[8] = 2; }, "format version 2"},
        DamageCase{"no_columns", [](std::vector<char>& b) { b[12] = 0; }, "damaged"},
        DamageCase{"other_columns", [](std::vector<char>& b) { b[12] = 7; }, "damaged"}),
    [](const ::testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });

TEST(TableFile, NothingUnderTheNameUntilFinished) {
  const std::string path = TempPath("unfinished.table");
  fs::remove(path);
  {
    const Layout layout(LeftColumns(1));
    TableWriter writer;
    std::string error;
    ASSERT_TRUE(writer.Open(path, layout, true, error)) << error;
    EXPECT_TRUE(fs::exists(path + ".partial"));
    EXPECT_FALSE(fs::exists(path));
  }
  // Given up before Finish: the partial file is gone too.
  EXPECT_FALSE(fs::exists(path + ".partial"));
  EXPECT_FALSE(fs::exists(path));
}

TEST(TableFile, AFileThatCannotBeMadeIsSaidSo) {
  const Layout layout(LeftColumns(1));
  TableWriter writer;
  std::string error;
  EXPECT_FALSE(writer.Open(TempPath("no/such/folder/t"), layout, true, error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
}

}  // namespace
}  // namespace kavelin::solver
