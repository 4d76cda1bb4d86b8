/*
 * Numbers every way the six pieces of one column can stand and records for each state its moves,
 * goal flags, mirror state and computer scores. AllPlacements builds the sorted list, and a
 * state's index there is its id. The constructor first fills the table from counters to id, which
 * Find depends on, then stands each state on a GameCore so that moves and scores come from the
 * game's own rules. A move raises the step total, so it leads to a higher id.
 */
#include "solver/column_states.h"

#include <algorithm>
#include <cassert>
#include <cstdlib>

#include "computer/level2.h"
#include "core/game_core.h"

namespace kavelin::solver {
namespace {

constexpr int kCounterValues = kMaxSteps + 1;
constexpr int kCounterCombinations = kCounterValues * kCounterValues * kCounterValues *
                                     kCounterValues * kCounterValues * kCounterValues;

// Reads the six counters as one base 7 number, human front piece first, giving a different key in
// 0..117648 for each combination. Human {1, 0, 0} with the computer at zero gives 7^5 = 16807. A
// counter outside 0..6 would run into its neighbour's digit.
int CounterKey(const std::array<int, kOrders>& human, const std::array<int, kOrders>& computer) {
  int key = 0;
  for (int order = 0; order < kOrders; ++order) key = key * kCounterValues + human[order];
  for (int order = 0; order < kOrders; ++order) key = key * kCounterValues + computer[order];
  return key;
}

// A core whose column 1 stands as `state`; the other columns stay at the
// start, which changes nothing in column 1.
void PutInColumn1(GameCore& core, const ColumnState& state) {
  GameState position;
  for (int order = 1; order <= kOrders; ++order) {
    position.HumanSteps[PieceNumber(1, order)] = state.human[order - 1];
    position.ComSteps[PieceNumber(1, order)] = state.computer[order - 1];
  }
  [[maybe_unused]] const bool stands = core.StartFrom(position, kHuman);
  assert(stands);
}

// Every placement of three human and three computer pieces on the nine
// squares of a column; the order of each side's pieces follows from their rows.
std::vector<ColumnState> AllPlacements() {
  std::vector<ColumnState> states;
  // Bit row - 1 stands for a row. Of the 84 ways to place the human pieces, each leaves 20 for the
  // computer's, so 1680 states result.
  for (int humanRows = 0; humanRows < (1 << kRows); ++humanRows) {
    if (__builtin_popcount(static_cast<unsigned>(humanRows)) != kOrders) continue;
    for (int computerRows = 0; computerRows < (1 << kRows); ++computerRows) {
      if (__builtin_popcount(static_cast<unsigned>(computerRows)) != kOrders) continue;
      if ((humanRows & computerRows) != 0) continue;
      ColumnState state;
      int order = 0;
      // The human's front piece is its topmost one, the computer's its lowest.
      for (int row = 1; row <= kRows; ++row) {
        if ((humanRows >> (row - 1) & 1) == 0) continue;
        ++order;
        // Rows 2, 5 and 9 give 7 - 2 = 5, 8 - 5 = 3 and 9 - 9 = 0. With two pieces behind the
        // front one, counters stay within 0..6.
        state.human[order - 1] = StartRow(kHuman, order) - row;
      }
      order = 0;
      for (int row = kRows; row >= 1; --row) {
        if ((computerRows >> (row - 1) & 1) == 0) continue;
        ++order;
        state.computer[order - 1] = row - StartRow(kComputer, order);
      }
      for (int k = 0; k < kOrders; ++k) state.steps += state.human[k] + state.computer[k];
      states.push_back(state);
    }
  }
  // Sorting by step total first makes each step class one unbroken run of ids; the key settles
  // ties, so ids are the same on every run.
  std::stable_sort(states.begin(), states.end(), [](const ColumnState& a, const ColumnState& b) {
    if (a.steps != b.steps) return a.steps < b.steps;
    return CounterKey(a.human, a.computer) < CounterKey(b.human, b.computer);
  });
  return states;
}

}  // namespace

ColumnStates::ColumnStates()
    : states_(AllPlacements()),
      movesInto_(states_.size()),
      byCounters_(kCounterCombinations, -1) {
  const int count = static_cast<int>(states_.size());
  for (int id = 0; id < count; ++id) {
    ColumnState& state = states_[id];
    byCounters_[CounterKey(state.human, state.computer)] = id;
    // Position of the state within its step class. Class 0 holds only the start, so the two states
    // with one step have ids 1 and 2 and ranks 0 and 1.
    state.rank = classSize_[state.steps]++;
  }
  for (int steps = 1; steps < kStepClasses; ++steps) {
    classStart_[steps] =
        classStart_[steps - 1] + ClassSize(steps - 1);
  }

  NoView view;
  NoComputer computer;
  GameCore core(view, computer);
  for (int id = 0; id < count; ++id) {
    ColumnState& state = states_[id];
    // Swapping the counters turns the column upside down, row r becoming 10 - r, which is again a
    // valid placement. It may have a higher id, so this waits until the first loop has entered all
    // ids.
    state.mirror = Find(state.computer, state.human);
    PutInColumn1(core, state);
    for (int side : {kHuman, kComputer}) {
      const int s = SideIndex(side);
      // Here home means the goal rows, the opponent's starting rows; one piece outside them clears
      // the flag.
      state.home[s] = true;
      for (int order = 1; order <= kOrders; ++order) {
        const int k = PieceNumber(1, order);
        const int row = core.RowOf(side, k);
        if (!IsGoalRow(side, row)) state.home[s] = false;
        const int destination = core.LandingRow(side, row, 1);
        if (destination == 0) continue;
        const int distance = std::abs(destination - row);
        std::array<int, kOrders> human = state.human;
        std::array<int, kOrders> computerSteps = state.computer;
        (side == kHuman ? human : computerSteps)[order - 1] += distance;
        // A legal move ends on a free square and never passes a piece of its own side, so Find has
        // an id for the result and the index into movesInto_ is valid.
        const ColumnMove move{id, Find(human, computerSteps), order, distance};
        state.moves[s][state.moveCount[s]++] = move;
        movesInto_[move.to][s].push_back(move);
      }
    }
    // Scoring reads `Ban` and `Movable`, which StartFrom does not fill. SnapshotBan comes first,
    // as it clears both and FillMovable looks only at pieces in `Ban`.
    core.SnapshotBan();
    core.FillMovable(kComputer);
    const Level2Scores scores = ScoreComPieces(core);
    for (int order = 1; order <= kOrders; ++order) {
      state.score[order - 1] = scores.Score[PieceNumber(1, order)];
    }
    // True for a single state, the one with all six counters at 6.
    if (state.home[0] && state.home[1]) finished_ = id;
  }
  start_ = Find({0, 0, 0}, {0, 0, 0});
}

int ColumnStates::Find(const std::array<int, kOrders>& human,
                       const std::array<int, kOrders>& computer) const {
  // Checked before the key is formed: human {0, 0, 7} would otherwise share the key of {0, 1, 0}.
  // Counters in range that put two pieces on one square, as {0, 1, 0} does on row 7, still give -1
  // from the table.
  for (int order = 0; order < kOrders; ++order) {
    if (human[order] < 0 || human[order] > kMaxSteps) return -1;
    if (computer[order] < 0 || computer[order] > kMaxSteps) return -1;
  }
  return byCounters_[CounterKey(human, computer)];
}

}  // namespace kavelin::solver
