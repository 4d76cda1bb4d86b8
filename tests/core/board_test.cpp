#include <gtest/gtest.h>

#include "core/game_core.h"
#include "tests/support/position.h"
#include "tests/support/recording_view.h"
#include "tests/support/scripted.h"

namespace kavelin {
namespace {

using testing::Picture;
using testing::RecordingView;
using testing::ScriptedComputer;

struct BoardTest : ::testing::Test {
  RecordingView view;
  ScriptedComputer computer;
  GameCore core{view, computer};
};

TEST_F(BoardTest, StartPositionNumbersThePiecesFromTheFront) {
  core.SetYouFirst(true);
  core.GameStart();
  EXPECT_EQ(core.PieceOn(kHuman, 7, 2), 4);
  EXPECT_EQ(core.PieceOn(kHuman, 9, 3), 9);
  EXPECT_EQ(core.PieceOn(kComputer, 1, 1), 3);
  EXPECT_EQ(core.PieceOn(kComputer, 3, 3), 7);
  EXPECT_EQ(core.PieceOn(kComputer, 7, 2), 0);
  EXPECT_EQ(core.PieceOn(kHuman, 5, 1), 0);
  EXPECT_EQ(core.PieceOn(kHuman, 0, 1), 0);
  EXPECT_EQ(core.PieceOn(kHuman, 7, 4), 0);
  EXPECT_EQ(Picture(core), testing::kStartPosition);
}

TEST_F(BoardTest, RowFollowsFromTheCounterAndTheOrder) {
  // Two boards that stand, between them every case below: column 1
  // finished and the computer's front piece of column 2 one square ahead;
  // column 3's computer pieces on rows 9..7 and its human pieces on 4..6.
  GameState column1Finished;
  GameState column3Crossed;
  for (int order = 1; order <= kOrders; ++order) {
    column1Finished.HumanSteps[PieceNumber(1, order)] = 6;
    column1Finished.ComSteps[PieceNumber(1, order)] = 6;
    column3Crossed.HumanSteps[PieceNumber(3, order)] = 3;
    column3Crossed.ComSteps[PieceNumber(3, order)] = 6;
  }
  column1Finished.ComSteps[4] = 1;
  struct Case {
    const GameState& board;
    int side, k, steps, row;
  };
  const Case cases[] = {
      {column1Finished, kHuman, 1, 6, 1},    // a human front piece on row 1
      {column1Finished, kHuman, 3, 6, 3},    // a human back piece on row 3
      {column1Finished, kHuman, 8, 0, 8},    // a human middle piece at home
      {column3Crossed, kComputer, 9, 6, 7},  // a computer back piece on row 7
      {column1Finished, kComputer, 4, 1, 4},  // a computer front piece on row 4
      {column3Crossed, kComputer, 2, 0, 2},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(core.StartFrom(c.board, kHuman));
    ASSERT_EQ(core.State().Steps(c.side)[c.k], c.steps);
    EXPECT_EQ(core.RowOf(c.side, c.k), c.row) << "side " << c.side << " piece " << c.k;
    EXPECT_EQ(core.PieceOn(c.side, c.row, ColumnOfPiece(c.k)), c.k);
  }
}

TEST(CellCodeTest, NamesEverySquareOnce) {
  EXPECT_EQ(CellCode(9, 1), 9);
  EXPECT_EQ(CellCode(9, 2), 18);
  EXPECT_EQ(CellCode(9, 3), 27);
  EXPECT_EQ(CellCode(1, 3), 19);
  EXPECT_EQ(RowOfCode(14), 5);
  EXPECT_EQ(ColumnOfCode(14), 2);
  for (int code = 1; code <= kCells; ++code) {
    EXPECT_EQ(CellCode(RowOfCode(code), ColumnOfCode(code)), code);
  }
}

TEST_F(BoardTest, GameStartSetsEveryPictureInItsOrder) {
  core.SetYouFirst(true);
  core.GameStart();
  std::vector<std::string> expected = {"caption lblMonitor 勝負！！", "caption lblShohai "};
  for (int row = 1; row <= 9; ++row) {
    for (int column = 1; column <= 3; ++column) {
      expected.push_back((row <= 6 ? "hide 1 " : "show 1 ") + std::to_string(row) + " " +
                         std::to_string(column));
    }
  }
  for (int row = 1; row <= 9; ++row) {
    for (int column = 1; column <= 3; ++column) {
      expected.push_back((row <= 3 ? "show 2 " : "hide 2 ") + std::to_string(row) + " " +
                         std::to_string(column));
    }
  }
  expected.push_back("caption pnlShiko あなたの番です");
  EXPECT_EQ(view.Log(), expected);
}

TEST_F(BoardTest, GameStartRestoresTheStartFromAnyPositionAndKeepsTheSettings) {
  ASSERT_EQ(testing::StartFrom(core, "h.c hc. .hc h.c .hh ch. .c. cch c.h", kHuman), "");
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      view.ShowPiece(kHuman, row, column);
      view.ShowPiece(kComputer, row, column);
    }
  }
  ASSERT_TRUE(core.SetLevel(2));
  core.SetYouFirst(true);
  view.SetCaption(Control::lblTopass, "パスです");
  view.SetCaption(Control::lblShohai, "あなたの負けぇ～～");

  core.GameStart();

  EXPECT_EQ(Picture(core), testing::kStartPosition);
  EXPECT_EQ(view.ShownPicture(), testing::kStartPosition);
  EXPECT_EQ(core.State().Level, 2);
  EXPECT_EQ(core.State().YouFirst, 1);
  EXPECT_EQ(core.State().GameOn, 1);
  EXPECT_EQ(view.Caption(Control::lblTopass), "パスです");
  EXPECT_EQ(view.Caption(Control::lblShohai), "");
  EXPECT_EQ(view.Caption(Control::lblMonitor), "勝負！！");
}

// A position comes in only through StartFrom, which takes none that cannot
// stand on the board and then changes nothing at all.
TEST_F(BoardTest, StartFromRefusesABoardThatCannotStand) {
  ASSERT_EQ(testing::StartFrom(core, "h.c hc. .hc h.c .hh ch. .c. cch c.h", kHuman), "");
  const GameState before = core.State();
  const auto refused = [&](const char* why, auto change, int side = kHuman) {
    GameState position;
    change(position);
    EXPECT_FALSE(core.StartFrom(position, side)) << why;
    EXPECT_EQ(core.State().HumanSteps, before.HumanSteps) << why;
    EXPECT_EQ(core.State().ComSteps, before.ComSteps) << why;
    EXPECT_EQ(core.State().GameOn, before.GameOn) << why;
    EXPECT_EQ(core.State().YourTurn, before.YourTurn) << why;
  };
  refused("a counter past 6", [](GameState& p) { p.HumanSteps[1] = 7; });
  refused("a counter below 0", [](GameState& p) { p.ComSteps[9] = -1; });
  // The human front piece of column 1 on row 3, where the computer's stands.
  refused("two pieces on one square", [](GameState& p) { p.HumanSteps[1] = 4; });
  // The computer's middle piece of column 2 two squares on, past its front piece.
  refused("a side's pieces out of order", [](GameState& p) { p.ComSteps[5] = 2; });
  refused("no side to move", [](GameState&) {}, 0);
  EXPECT_TRUE(view.Log().empty());
}

// The side not to move made the last move: where it completed its goal the
// game stands over, otherwise in progress.
TEST_F(BoardTest, StartFromStandsAGameOverWhereTheLastMoveWon) {
  ASSERT_EQ(testing::StartFrom(core, "hhh hhh hhh ... ..c ..c ccc cc. cc.", kComputer), "");
  EXPECT_EQ(core.State().GameOn, 0);
  EXPECT_EQ(core.State().YourTurn, 0);
  ASSERT_EQ(testing::StartFrom(core, "hhh hhh hh. ..h ..c ..c ccc cc. cc.", kComputer), "");
  EXPECT_EQ(core.State().GameOn, 1);
  EXPECT_EQ(core.State().YourTurn, 0);
  EXPECT_TRUE(core.GoalComplete(kComputer) == false && core.GoalComplete(kHuman) == false);
  ASSERT_EQ(testing::StartFrom(core, "hh. hhh hh. ..h ..h ... ccc ccc ccc", kHuman), "");
  EXPECT_EQ(core.State().GameOn, 0);
  EXPECT_EQ(core.State().YourTurn, 1);
  EXPECT_TRUE(core.GoalComplete(kComputer));
}

TEST_F(BoardTest, SettingsChangeOnlyToWhatTheGameHas) {
  EXPECT_TRUE(core.SetLevel(2));
  EXPECT_FALSE(core.SetLevel(3));
  EXPECT_FALSE(core.SetLevel(0));
  EXPECT_EQ(core.State().Level, 2);
  core.SetYouFirst(false);
  EXPECT_EQ(core.State().YouFirst, 0);
}

}  // namespace
}  // namespace kavelin
