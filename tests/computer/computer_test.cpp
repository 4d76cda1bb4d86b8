/*
 * Drives ChooseComMove directly and checks which piece the computer moves and how many draws that
 * takes. ComputerToMove sets a board and a level and fills the turn's tables; ChooseComMove then
 * draws from the game's random source and moves through the core. Scripted draws pin down single
 * moves, while seeded draws give shares and averages over thousands. The tables must be filled
 * anew for each choice, because only codes flagged for that turn are accepted.
 */
#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

#include "computer/computer.h"
#include "computer/random_source.h"
#include "tests/support/human_pass.h"
#include "tests/support/position.h"
#include "tests/support/recording_view.h"
#include "tests/support/scripted.h"

namespace kavelin {
namespace {

using testing::Picture;
using testing::RecordingView;
using testing::ScriptedRandom;

// A game whose computer player draws from a `Random`.
template <typename Random>
struct ComputerGame {
  template <typename... Arguments>
  explicit ComputerGame(Arguments&&... arguments) : random(std::forward<Arguments>(arguments)...) {}
  // Members are built in this order, so `computer` gets a finished `random` and `core` a finished
  // `computer`. The tests unpack the four by position, so reordering them would swap the names
  // there.
  RecordingView view;
  Random random;
  Computer computer{random};
  GameCore core{view, computer};
};

// The computer to move on the pictured board, its turn's tables filled.
void ComputerToMove(GameCore& core, std::string_view picture, int level) {
  // A failed ASSERT returns from this helper only; the calling test runs on.
  ASSERT_EQ(testing::StartFrom(core, picture, kComputer), "");
  ASSERT_TRUE(core.SetLevel(level));
  core.SnapshotBan();
  core.FillMovable(kComputer);
}

int StepsAdvanced(const GameState& before, const GameState& after) {
  int total = 0;
  for (int k = 1; k <= kPieces; ++k) total += after.ComSteps[k] - before.ComSteps[k];
  return total;
}

TEST(ChooseComMoveTest, DrawsUntilAFlaggedSquareComesUpReseedingOnce) {
  // 0, the row-9 codes, an empty square, blocked pieces and a human piece come
  // first; none of them changes anything.
  ComputerGame<ScriptedRandom> game(std::vector<int>{0, 9, 18, 27, 5, 1, 2, 16, 12});
  auto& [view, random, computer, core] = game;
  ComputerToMove(core, testing::kStartPosition, 1);
  const GameState before = core.State();

  computer.ChooseComMove(core);

  EXPECT_EQ(random.reseeds, 1);
  // Each draw counts as a pass, the accepted one too: eight refused codes, then 12, which is 9 +
  // 3, row 3 of column 2.
  EXPECT_EQ(computer.ChoicePasses(), 9);
  EXPECT_EQ(view.Log(), (std::vector<std::string>{"hide 2 3 2", "show 2 4 2"}));
  // Handing the turn back is the core's, not the player's.
  EXPECT_EQ(core.State().YourTurn, 0);
  EXPECT_EQ(core.State().HumanSteps, before.HumanSteps);
  EXPECT_EQ(StepsAdvanced(before, core.State()), 1);
  EXPECT_EQ(core.State().ComSteps[4], 1);
}

TEST(ChooseComMoveTest, Level1MovesEachMovablePieceAboutEquallyOften) {
  ComputerGame<SeededRandom> game(7);
  auto& [view, random, computer, core] = game;
  constexpr int kMoves = 9000;
  std::array<int, 10> moved{};
  for (int i = 0; i < kMoves; ++i) {
    ComputerToMove(core, testing::kStartPosition, 1);
    computer.ChooseComMove(core);
    // StartFrom resets the counters each round and a front piece steps one square, so this adds 1
    // for the piece moved.
    for (int k = 1; k <= kPieces; ++k) moved[k] += core.State().ComSteps[k];
  }
  for (int k : {1, 4, 7}) EXPECT_NEAR(moved[k], kMoves / 3, kMoves / 30) << k;
  EXPECT_EQ(moved[1] + moved[4] + moved[7], kMoves);
  // Three movable pieces among 28 codes: 28/3 passes a move on average.
  EXPECT_NEAR(static_cast<double>(computer.ChoicePasses()) / kMoves, 28.0 / 3, 0.4);
}

TEST(ChooseComMoveTest, Level1EndsWithTheOnlyMovablePiece) {
  ComputerGame<SeededRandom> game(11);
  auto& [view, random, computer, core] = game;
  constexpr int kMoves = 2000;
  for (int i = 0; i < kMoves; ++i) {
    ComputerToMove(core, testing::HumanPass::kAtMessage, 1);
    computer.ChooseComMove(core);
    ASSERT_EQ(Picture(core), testing::Normalised(testing::HumanPass::kAfter));
  }
  // One code in 28 is flagged here, so a move takes 28 draws on average; ChoicePasses adds up over
  // all moves.
  EXPECT_NEAR(static_cast<double>(computer.ChoicePasses()) / kMoves, 28.0, 1.5);
}

TEST(ChooseComMoveTest, Level2MovesThePickInItsFirstPass) {
  ComputerGame<ScriptedRandom> game(std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8});
  auto& [view, random, computer, core] = game;
  ComputerToMove(core, ".cc c.c hc. c.c hch c.h hh. .h. .hh", 2);

  computer.ChooseComMove(core);

  EXPECT_EQ(random.reseeds, 1);
  EXPECT_EQ(computer.ChoicePasses(), 1);
  // Piece 1 jumps from row 4 over rows 5 and 6 to row 7.
  EXPECT_EQ(view.Log(), (std::vector<std::string>{"hide 2 4 1", "show 2 7 1"}));
  // The counter goes from 1 to 4, as a jump over two pieces covers three rows.
  EXPECT_EQ(core.State().ComSteps[1], 4);
}

TEST(ChooseComMoveTest, DoesNothingWhenNoComputerPieceCanMove) {
  ComputerGame<ScriptedRandom> game(std::vector<int>{3});
  auto& [view, random, computer, core] = game;
  // The computer's pieces fill rows 7 to 9, each stopped by its own piece or the edge, so no code
  // is flagged.
  ComputerToMove(core, "hhh hhh hhh ... ... ... ccc ccc ccc", 1);
  computer.ChooseComMove(core);
  EXPECT_TRUE(view.Log().empty());
  EXPECT_EQ(core.State().YourTurn, 0);
}

}  // namespace
}  // namespace kavelin
