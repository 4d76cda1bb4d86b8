/*
 * Checks the level 2 rating of the computer's pieces and the choice made from it. ScoreComPieces
 * reads a position whose tables are filled and gives each piece a gap and a score; PickBest draws
 * among the pieces with the highest score, and Level2Target turns the piece picked into the code
 * of its square. Nothing is moved here, so the scripted computer exists only because the core
 * needs one.
 */
#include <gtest/gtest.h>

#include <array>

#include "computer/level2.h"
#include "computer/random_source.h"
#include "tests/support/human_pass.h"
#include "tests/support/position.h"
#include "tests/support/recording_view.h"
#include "tests/support/scripted.h"

namespace kavelin {
namespace {


// A game with the computer to move on the pictured board, its turn's tables
// filled as the turn cycle fills them before the computer chooses.
struct Level2Test : ::testing::Test {
  testing::RecordingView view;
  testing::ScriptedComputer noComputer;
  GameCore core{view, noComputer};

  void Position(std::string_view picture) {
    ASSERT_EQ(testing::StartFrom(core, picture, kComputer), "");
    core.SnapshotBan();
    core.FillMovable(kComputer);
  }
  // Piece numbers start at 1, so piece k lands in slot k - 1 and the expected lists read piece 1
  // to piece 9.
  std::array<int, 9> Scores() {
    const Level2Scores scores = ScoreComPieces(core);
    std::array<int, 9> result{};
    for (int k = 1; k <= kPieces; ++k) result[k - 1] = scores.Score[k];
    return result;
  }
  std::array<int, 9> Gaps() {
    const Level2Scores scores = ScoreComPieces(core);
    std::array<int, 9> result{};
    for (int k = 1; k <= kPieces; ++k) result[k - 1] = scores.Gap[k];
    return result;
  }
};

TEST_F(Level2Test, InTheStartPositionEachColumnScoresAlike) {
  Position(testing::kStartPosition);
  // The gap is the distance in rows to the nearest human piece ahead: from rows 3, 2 and 1 to row
  // 7 it is 4, 5 and 6.
  EXPECT_EQ(Gaps(), (std::array<int, 9>{4, 5, 6, 4, 5, 6, 4, 5, 6}));
  EXPECT_EQ(Scores(), (std::array<int, 9>{4, 0, 1, 4, 0, 1, 4, 0, 1}));
}

TEST_F(Level2Test, InAGameInProgressTheTargetIsTheBestScoredPiece) {
  Position(".cc c.c hc. c.c hch c.h hh. .h. .hh");
  EXPECT_EQ(Gaps(), (std::array<int, 9>{1, 3, 4, 2, 4, 6, 1, 1, 1}));
  // Piece 1 leads with 6 by jumping rows 5 and 6. Pieces 8 and 9 also have a human piece next to
  // them, but their jumps would land on their own pieces on rows 6 and 4, so they score 0.
  EXPECT_EQ(Scores(), (std::array<int, 9>{6, 4, 1, 2, 4, 4, 5, 0, 0}));
  SeededRandom random(1);
  // The highest score, 6, has no tie, so the seed cannot matter: piece 1 stands on row 4 of column
  // 1, code 4.
  EXPECT_EQ(Level2Target(core, random), 4);
}

// After the human's pass the back piece's held jump is the only move scored.
TEST_F(Level2Test, AfterTheHumansPassTheHeldJumpIsTheTarget) {
  Position(testing::HumanPass::kAtMessage);
  EXPECT_EQ(Scores(), (std::array<int, 9>{0, 0, 1, 0, 0, 0, 0, 0, 0}));
  SeededRandom random(1);
  // Piece 3 is the back piece of column 1, on row 1, which is code 1.
  EXPECT_EQ(Level2Target(core, random), 1);
}

struct ScoreCase {
  const char* name;
  const char* column1;  // rows 1..9 of column 1, top first
  // 1 is the front piece, the one nearest row 9, and 3 the back piece.
  int order;            // of the computer piece rated, in column 1
  // A gap of -1 means that no human piece is left ahead; a score of 0 means that the piece is no
  // candidate.
  int gap, score;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of its raw
// bytes.
void PrintTo(const ScoreCase& c, std::ostream* out) { *out << c.name; }

class PieceScoreTest : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(PieceScoreTest, RatesTheMoveAhead) {
  testing::RecordingView view;
  testing::ScriptedComputer noComputer;
  GameCore core(view, noComputer);
  const ScoreCase& c = GetParam();
  ASSERT_EQ(testing::StartFrom(core, testing::WithColumn1(c.column1), kComputer), "");
  core.SnapshotBan();
  core.FillMovable(kComputer);
  const Level2Scores scores = ScoreComPieces(core);
  // The order can serve as the piece number because column 1 holds pieces 1 to 3.
  EXPECT_EQ(scores.Gap[c.order], c.gap);
  EXPECT_EQ(scores.Score[c.order], c.score);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PieceScoreTest,
    ::testing::Values(
        // Human pieces on rows 3, 5 and 7 with computer pieces on 2, 6 and 8.
        ScoreCase{"InterleavedGapOneAndJumpOne", ".ch.hchc.", 3, 1, 5},
        ScoreCase{"InterleavedGapOneLandingOnOwnPiece", ".ch.hchc.", 2, 1, 0},
        ScoreCase{"InterleavedPastEveryHuman", ".ch.hchc.", 1, -1, 4},
        ScoreCase{"HeldWhileOnlyOneSquareAhead", "c.cc.h.hh", 3, 5, 1},
        ScoreCase{"FreeOnceTwoSquaresAhead", "c.cc..hhh", 3, 6, 4},
        ScoreCase{"AMovedBackPieceIsNeverHeld", ".ccchhh..", 3, 3, 0},
        ScoreCase{"StepInFrontOfAHumanBackPieceAtHome", "cc..c.hhh", 1, 2, 2},
        ScoreCase{"StepInFrontOfAHumanBackPieceThatLeft", "cc.c.hhh.", 1, 2, 2},
        ScoreCase{"JumpOverOneBackPieceAtHome", "cc..ch.hh", 1, 1, 5},
        ScoreCase{"JumpOverOneBackPieceLeft", "cc.ch.hh.", 1, 1, 5},
        ScoreCase{"JumpOverTwoBackPieceAtHome", "cc..chh.h", 1, 1, 6},
        ScoreCase{"JumpOverTwoBackPieceLeft", "cc.chh.h.", 1, 1, 7},
        ScoreCase{"JumpOverThree", "cc.chhh..", 1, 1, 9},
        ScoreCase{"FarStepBackPieceAtHome", "ccc...hhh", 1, 4, 4},
        ScoreCase{"FarStepBackPieceLeft", "ccc..hhh.", 1, 3, 3}),
    [](const ::testing::TestParamInfo<ScoreCase>& info) { return info.param.name; });

// Counts how often each piece is picked from the same Scores.
std::array<int, 10> PickCounts(const std::array<int, 9>& scores, int draws) {
  PieceArray score;
  for (int k = 1; k <= kPieces; ++k) score[k] = scores[k - 1];
  SeededRandom random(20261216);
  std::array<int, 10> counts{};
  // PickBest returns 0 when it picks nothing, so slot 0 counts the draws without a choice.
  for (int i = 0; i < draws; ++i) ++counts[PickBest(score, random)];
  return counts;
}

TEST(PickBestTest, ChoosesAmongTheBestOnlyAndEachAboutEquallyOften) {
  constexpr int kDraws = 30000;
  const std::array<int, 10> start = PickCounts({4, 0, 1, 4, 0, 1, 4, 0, 1}, kDraws);
  for (int k : {1, 4, 7}) EXPECT_NEAR(start[k], kDraws / 3, kDraws / 50) << k;
  EXPECT_EQ(start[1] + start[4] + start[7], kDraws);

  const std::array<int, 10> two = PickCounts({5, 7, 2, 1, 0, 7, 6, 3, 4}, kDraws);
  // Pieces 2 and 6 share the top score of 7, so each should get about 15000 of the 30000 draws,
  // within 600.
  EXPECT_NEAR(two[2], kDraws / 2, kDraws / 50);
  EXPECT_EQ(two[2] + two[6], kDraws);

  const std::array<int, 10> nine = PickCounts({1, 1, 1, 1, 1, 1, 1, 1, 1}, kDraws * 3);
  for (int k = 1; k <= kPieces; ++k) EXPECT_NEAR(nine[k], kDraws / 3, kDraws / 40) << k;
}

TEST(PickBestTest, PicksNothingWhenEveryScoreIsZero) {
  EXPECT_EQ(PickCounts({0, 0, 0, 0, 0, 0, 0, 0, 0}, 10)[0], 10);
}

TEST_F(Level2Test, TargetIsTheSquareOfThePiecePicked) {
  // Only piece 6, the back piece of column 2 on row 1, can move.
  Position("hch hhh hhh .h. ... ... c.c ccc ccc");
  SeededRandom random(3);
  // Row 1 of column 2 is code 9 + 1 = 10; the piece there jumps rows 2 to 4 and lands on row 5.
  EXPECT_EQ(Level2Target(core, random), 10);
  // Only piece 1, the front piece of column 1, now on row 4, can move.
  Position("hhh hhc hhc ..c ... ... cch cch cc.");
  EXPECT_EQ(core.State().ComSteps[1], 1);
  EXPECT_EQ(Level2Target(core, random), 4);
}

}  // namespace
}  // namespace kavelin
