// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Every way one column can stand: three human pieces, three computer pieces
// and three empty squares, each side's pieces in their fixed order, which
// makes 1680 states. A board is one state per column, and a move changes the
// state of one column only, so the moves, wins and level-2 Scores of a whole
// board follow from small per-column tables, worked out once here by asking
// the game core about each state.

#include <array>
#include <cstdint>
#include <vector>

#include "core/board.h"

namespace kavelin::solver {

constexpr int kColumnStates = 1680;
// Squares advanced by the six pieces of a column together: 0..36.
constexpr int kColumnSteps = 2 * kOrders * kMaxSteps;
constexpr int kStepClasses = kColumnSteps + 1;
// The most moves one side can have in a column: one per piece.
constexpr int kMovesPerColumn = kOrders;

// Side 1 or 2 as an index 0 or 1.
constexpr int SideIndex(int side) { return side - 1; }

struct ColumnMove {
  int from = 0;      // the state before the move
  int to = 0;        // the state after it
  int order = 0;     // the piece moved, 1 front .. 3 back
  int distance = 0;  // squares advanced, 1..4
};

struct ColumnState {
  // Step counters by order 1..3 at index 0..2.
  std::array<int, kOrders> human{};
  std::array<int, kOrders> computer{};
  int steps = 0;  // all six counters added up
  int rank = 0;   // place among the states with the same steps
  // The same column turned upside down: the two sides' counters swapped.
  int mirror = 0;
  // Per side index: the moves, each piece's at most once, front piece first.
  std::array<std::array<ColumnMove, kMovesPerColumn>, 2> moves{};
  std::array<int, 2> moveCount{};
  // Per side index: every piece of that side stands in the other side's home rows.
  std::array<bool, 2> home{};
  // The level-2 Score of the computer's pieces of this column, by order 1..3.
  std::array<int, kOrders> score{};
};

// The states ordered by steps, so that the states with the same steps form
// one run of ids; within a run by their counters.
class ColumnStates {
 public:
  ColumnStates();

  const ColumnState& operator[](int id) const { return states_[id]; }
  // Id of the state with these counters (by order), or -1 when they do not
  // describe one: pieces on the same square, out of order or off 0..6.
  int Find(const std::array<int, kOrders>& human, const std::array<int, kOrders>& computer) const;

  int ClassSize(int steps) const { return classSize_[steps]; }
  int ClassStart(int steps) const { return classStart_[steps]; }
  int IdOf(int steps, int rank) const { return ClassStart(steps) + rank; }

  // Human pieces on rows 1..3 and computer pieces on rows 7..9: no piece of
  // the column can ever move again.
  int Finished() const { return finished_; }
  // Every piece on its start square.
  int Start() const { return start_; }

  // The moves of that side that lead into the state.
  const std::vector<ColumnMove>& MovesInto(int id, int side) const {
    return movesInto_[id][SideIndex(side)];
  }

 private:
  std::vector<ColumnState> states_;
  std::array<int, kStepClasses> classSize_{};
  std::array<int, kStepClasses> classStart_{};
  std::vector<std::array<std::vector<ColumnMove>, 2>> movesInto_;
  // Id by counters, 7^6 entries, -1 where no state.
  std::vector<int> byCounters_;
  int finished_ = -1;
  int start_ = -1;
};

}  // namespace kavelin::solver
