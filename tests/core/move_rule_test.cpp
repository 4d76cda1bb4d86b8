/*
 * Checks where a piece may land and what a move changes. LandingRow gives the landing row for one
 * square, or 0 if there is no move; HumanMove and ComMove carry a move out, changing one step
 * counter and telling the view to hide one picture and show another. Human pieces travel towards
 * row 1 and computer pieces towards row 9. A piece steps onto an empty square ahead or jumps a
 * whole run of opposing pieces, provided that the square behind the run is empty and on the board.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "core/game_core.h"
#include "tests/support/position.h"
#include "tests/support/recording_view.h"
#include "tests/support/scripted.h"

namespace kavelin {
namespace {

using testing::Picture;
using testing::RecordingView;
using testing::ScriptedComputer;
using testing::WithColumn1;

// Column 1 (the right-hand one) is where each case happens; the other two
// columns hold a quiet start position.
struct LandingCase {
  const char* name;
  const char* column1;  // rows 1..9 of column 1, top first
  // `row` is where the piece stands, and `landing` is 0 where it has no move. For example, in
  // ".ccchhh.." the human piece on row 5 passes rows 4, 3 and 2 and lands on row 1.
  int side, row, landing;
};

void PrintTo(const LandingCase& c, std::ostream* out) { *out << c.name; }

class LandingRowTest : public ::testing::TestWithParam<LandingCase> {};

TEST_P(LandingRowTest, FollowsTheRule) {
  RecordingView view;
  ScriptedComputer computer;
  GameCore core(view, computer);
  const LandingCase& c = GetParam();
  ASSERT_EQ(testing::StartFrom(core, WithColumn1(c.column1), kHuman), "");
  EXPECT_EQ(core.LandingRow(c.side, c.row, 1), c.landing);
}

// Each column holds three pieces of each side, so the cases keep that count.
INSTANTIATE_TEST_SUITE_P(
    Cases, LandingRowTest,
    ::testing::Values(
        LandingCase{"HumanOnRow2UnderComputerOnRow1", "chhhcc...", kHuman, 2, 0},
        LandingCase{"HumanOnRow2StepsToAnEmptyRow1", ".hhhccc..", kHuman, 2, 1},
        LandingCase{"HumanOnRow4UnderThreeComputers", "ccch.hh..", kHuman, 4, 0},
        LandingCase{"HumanJumpsThreeToAnEmptyRow1", ".ccchhh..", kHuman, 5, 1},
        LandingCase{"HumanJumpsThreeOntoOwnPiece", "hccch.h..", kHuman, 5, 0},
        LandingCase{"HumanJumpOneOntoOwnPiece", "chchh...c", kHuman, 4, 0},
        LandingCase{"HumanJumpsOneToAnEmptySquare", "c.chhh..c", kHuman, 4, 2},
        LandingCase{"OwnPieceAheadBlocksWhateverLiesBeyond", "ccc...hhh", kHuman, 8, 0},
        LandingCase{"ComputerJumpsTwoToAnEmptyRow9", "h.cc.chh.", kComputer, 6, 9},
        LandingCase{"ComputerCannotJumpOffTheBoard", "...ccchhh", kComputer, 6, 0},
        LandingCase{"ComputerOnRow8OverHumanOnRow9", "c.hh.c.ch", kComputer, 8, 0},
        LandingCase{"ComputerOnRow9CannotMove", "hhh...ccc", kComputer, 9, 0},
        LandingCase{"NoPieceOfThatSideThere", "ccc...hhh", kComputer, 7, 0},
        LandingCase{"EmptySquare", "ccc...hhh", kHuman, 5, 0}),
    [](const ::testing::TestParamInfo<LandingCase>& info) { return info.param.name; });

struct MoveTest : ::testing::Test {
  RecordingView view;
  ScriptedComputer computer;
  GameCore core{view, computer};
};

TEST_F(MoveTest, AJumpPassesOverTheRunAndAddsTheDistance) {
  // Column 2: human pieces on rows 5, 8, 9; computer pieces on rows 4, 3, 1.
  ASSERT_EQ(testing::StartFrom(core, "ccc c.c ccc .c. .h. ... h.h hhh hhh", kHuman), "");
  // The front piece starts on row 7 and now stands on row 5, hence 2 steps.
  ASSERT_EQ(core.State().HumanSteps[4], 2);
  ASSERT_EQ(core.State().ComSteps[6], 0);
  // Row 2 is still empty, so the back piece could step there; the human's jump takes that square.
  ASSERT_EQ(core.LandingRow(kComputer, 1, 2), 2);
  const GameState before = core.State();

  EXPECT_TRUE(core.HumanMove(5, 2));

  EXPECT_EQ(view.Log(), (std::vector<std::string>{"hide 1 5 2", "show 1 2 2"}));
  // The jump from row 5 to row 2 passes rows 4 and 3 and adds its distance: 2 + 3 = 5.
  EXPECT_EQ(core.State().HumanSteps[4], 5);
  // A copy with a single counter changed shows that no other piece moved, not even the ones jumped
  // over, which stay on the board.
  GameState expected = before;
  expected.HumanSteps[4] = 5;
  EXPECT_EQ(core.State().HumanSteps, expected.HumanSteps);
  EXPECT_EQ(core.State().ComSteps, expected.ComSteps);
  EXPECT_EQ(Picture(core), "ccc chc ccc .c. ... ... h.h hhh hhh");
  // The computer's back piece of that column is now shut in.
  EXPECT_EQ(core.LandingRow(kComputer, 1, 2), 0);
}

TEST_F(MoveTest, ARefusedHumanMoveChangesNothing) {
  ASSERT_EQ(testing::StartFrom(core, testing::kStartPosition, kHuman), "");
  // Rows 0 and 10 are off the board, 1 and 3 hold computer pieces, and the human pieces on 8 and 9
  // are blocked by their own.
  for (int row : {0, 1, 3, 8, 9, 10}) {
    EXPECT_FALSE(core.HumanMove(row, 1)) << row;
  }
  EXPECT_FALSE(core.HumanMove(7, 0));
  EXPECT_FALSE(core.HumanMove(7, 4));
  EXPECT_TRUE(view.Log().empty());
  EXPECT_EQ(Picture(core), testing::kStartPosition);
}

TEST_F(MoveTest, ComMoveTakesOnlyCodesThatTheTurnFlagged) {
  ASSERT_EQ(testing::StartFrom(core, testing::kStartPosition, kHuman), "");
  core.SnapshotBan();
  // The position has the human to move, yet ComMove accepts a code below: it goes by the flags
  // filled here and not by whose turn it is.
  core.FillMovable(kComputer);
  // Row-9 codes, codes off the board, empty squares, blocked pieces and
  // human pieces.
  for (int code : {9, 18, 27, 0, -1, 28, 1000, 4, 2, 1, 16, 25}) {
    EXPECT_FALSE(core.ComMove(code)) << code;
  }
  EXPECT_TRUE(view.Log().empty());
  EXPECT_TRUE(core.ComMove(CellCode(3, 2)));
  EXPECT_EQ(view.Log(), (std::vector<std::string>{"hide 2 3 2", "show 2 4 2"}));
  EXPECT_EQ(core.State().ComSteps[4], 1);
}

TEST_F(MoveTest, InTheStartPositionOnlyTheFrontRowsCanMove) {
  ASSERT_EQ(testing::StartFrom(core, testing::kStartPosition, kHuman), "");
  // There is room for every piece of a side; the return value says how many entries at the front
  // are filled.
  std::array<Square, kPieces> movable;
  ASSERT_EQ(core.MovableSquares(kHuman, movable), 3);
  // This call overwrites the human's squares, so the loop below reads the computer's, which are on
  // row 3.
  ASSERT_EQ(core.MovableSquares(kComputer, movable), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(movable[i].row, 3);
    EXPECT_EQ(movable[i].column, i + 1);
  }
  core.SnapshotBan();
  core.FillMovable(kHuman);
  core.FillMovable(kComputer);
  for (int side : {kHuman, kComputer}) {
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const int frontRow = side == kHuman ? 7 : 3;
        EXPECT_EQ(core.Tables().Movable(side, row, column), row == frontRow ? 1 : 0)
            << side << " " << row << " " << column;
        // Ban marks the squares that hold a side's own pieces, whether or not those can move.
        EXPECT_EQ(core.Tables().Ban(side, row, column), core.Occupant(row, column) == side ? 1 : 0);
      }
    }
  }
}

}  // namespace
}  // namespace kavelin
