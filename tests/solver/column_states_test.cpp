#include "solver/column_states.h"

#include <gtest/gtest.h>

#include "computer/level2.h"
#include "computer/random_source.h"
#include "core/game_core.h"

namespace kavelin::solver {
namespace {

// The solver keeps only positions with the computer to move and reads the
// others upside down; that is sound only if the human's moves are the
// computer's moves turned upside down, state by state.
TEST(ColumnStates, UpsideDownTheHumansMovesAreTheComputers) {
  const ColumnStates states;
  for (int id = 0; id < kColumnStates; ++id) {
    const ColumnState& state = states[id];
    const ColumnState& mirror = states[state.mirror];
    ASSERT_EQ(mirror.mirror, id);
    EXPECT_EQ(mirror.steps, state.steps);
    EXPECT_EQ(mirror.home[0], state.home[1]) << id;
    ASSERT_EQ(mirror.moveCount[1], state.moveCount[0]) << id;
    for (int k = 0; k < state.moveCount[0]; ++k) {
      const ColumnMove& human = state.moves[0][k];
      const ColumnMove& computer = mirror.moves[1][k];
      EXPECT_EQ(computer.to, states[human.to].mirror) << id;
      EXPECT_EQ(computer.order, human.order) << id;
      EXPECT_EQ(computer.distance, human.distance) << id;
    }
  }
}

// A pass is followed by a move, never by a second pass, only if no column
// but the finished one leaves both sides without a move.
TEST(ColumnStates, OnlyTheFinishedColumnStopsBothSides) {
  const ColumnStates states;
  for (int id = 0; id < kColumnStates; ++id) {
    const bool stuck = states[id].moveCount[0] == 0 && states[id].moveCount[1] == 0;
    EXPECT_EQ(stuck, id == states.Finished()) << id;
  }
  EXPECT_TRUE(states[states.Finished()].home[0] && states[states.Finished()].home[1]);
}

// Each move adds its distance to one counter, and a state's steps are its
// six counters added up: the layers the solver relies on.
TEST(ColumnStates, AMoveAddsItsDistanceToTheSteps) {
  const ColumnStates states;
  int count = 0;
  for (int steps = 0; steps < kStepClasses; ++steps) count += states.ClassSize(steps);
  EXPECT_EQ(count, kColumnStates);
  for (int id = 0; id < kColumnStates; ++id) {
    for (int s = 0; s < 2; ++s) {
      for (int k = 0; k < states[id].moveCount[s]; ++k) {
        const ColumnMove& move = states[id].moves[s][k];
        EXPECT_EQ(states[move.to].steps, states[id].steps + move.distance);
        EXPECT_GE(move.distance, 1);
        EXPECT_LE(move.distance, 4);
      }
    }
  }
}

// The level-2 Score of a piece depends on its own column only, so the
// per-column Scores give the whole board's.
TEST(ColumnStates, ScoresOfAColumnAreThoseOnAnyBoard) {
  const ColumnStates states;
  Xoshiro256 draw(11);
  NoView view;
  NoComputer computer;
  GameCore core(view, computer);
  for (int board = 0; board < 2000; ++board) {
    std::array<int, kColumns> ids{};
    GameState position;
    for (int c = 0; c < kColumns; ++c) {
      ids[c] = draw.Below(kColumnStates);
      for (int order = 1; order <= kOrders; ++order) {
        position.HumanSteps[PieceNumber(c + 1, order)] = states[ids[c]].human[order - 1];
        position.ComSteps[PieceNumber(c + 1, order)] = states[ids[c]].computer[order - 1];
      }
    }
    ASSERT_TRUE(core.StartFrom(position, kComputer));
    core.SnapshotBan();
    core.FillMovable(kComputer);
    const Level2Scores scores = ScoreComPieces(core);
    for (int k = 1; k <= kPieces; ++k) {
      ASSERT_EQ(scores.Score[k], states[ids[ColumnOfPiece(k) - 1]].score[OrderOfPiece(k) - 1])
          << "board " << board << ", piece " << k;
    }
  }
}

}  // namespace
}  // namespace kavelin::solver
