/*
 * Translates between the game core's step counters and the table's boards, and judges a position
 * and its moves by a solved table. Report turns the state into a board, reads its value, then
 * plays each movable piece on a fresh core and looks up the resulting board with the other side to
 * move. PerfectMove picks from that report, and PerfectComputer plays the pick on the core it is
 * given. An empty optional passes up this chain and ends as a square on row 0, for which no move
 * is made.
 */
#include "solver/position.h"

#include <algorithm>
#include <cassert>

#include "computer/level2.h"
#include "core/turn_order.h"

namespace kavelin::solver {
namespace {

// A core standing on the counters of `state` with `side` to move, to be
// asked about its board; the counters come from a board of the table.
class Probe {
 public:
  Probe(const GameState& state, int side) : core_(view_, computer_) {
    // StartFrom is called outside the assert so that the core is still set up when asserts are
    // compiled out.
    [[maybe_unused]] const bool stands = core_.StartFrom(state, side);
    assert(stands);
  }
  GameCore& Core() { return core_; }

 private:
  // Declared before core_, since members are built in this order and core_ is handed both.
  NoView view_;
  NoComputer computer_;
  GameCore core_;
};

// Whether `a` is better than `b` for `side`: a win before a loss, a faster
// win, a slower loss. Unknown plies (-1) make two wins or two losses equal.
bool Better(const Value& a, const Value& b, int side) {
  const bool aWins = a.winner == side;
  if (aWins != (b.winner == side)) return aWins;
  if (a.plies < 0 || b.plies < 0) return false;
  // Both win or both do not: a win in 5 beats one in 9, and a loss in 12 beats one in 4.
  return aWins ? a.plies < b.plies : a.plies > b.plies;
}

}  // namespace

std::optional<Board> BoardOf(const Layout& layout, const GameState& state) {
  Board board;
  for (int column = 1; column <= kColumns; ++column) {
    std::array<int, kOrders> human{};
    std::array<int, kOrders> computer{};
    for (int order = 1; order <= kOrders; ++order) {
      human[order - 1] = state.HumanSteps[PieceNumber(column, order)];
      computer[order - 1] = state.ComSteps[PieceNumber(column, order)];
    }
    const int id = layout.States().Find(human, computer);
    if (id < 0) return std::nullopt;
    board[column - 1] = id;
  }
  if (!layout.InGame(board)) return std::nullopt;
  return board;
}

GameState StateOf(const Layout& layout, const Board& board) {
  GameState state;
  for (int column = 1; column <= kColumns; ++column) {
    const ColumnState& columnState = layout.States()[board[column - 1]];
    for (int order = 1; order <= kOrders; ++order) {
      state.HumanSteps[PieceNumber(column, order)] = columnState.human[order - 1];
      state.ComSteps[PieceNumber(column, order)] = columnState.computer[order - 1];
    }
  }
  return state;
}

std::optional<PositionReport> Report(const Table& table, const GameState& state, int side) {
  const Layout& layout = table.GetLayout();
  const std::optional<Board> board = BoardOf(layout, state);
  if (!board || !IsSide(side)) return std::nullopt;
  const std::optional<Value> value = table.ValueOf(*board, side);
  if (!value) return std::nullopt;
  PositionReport report;
  report.value = *value;
  Probe probe(state, side);
  GameCore& core = probe.Core();
  std::array<Square, kPieces> squares;
  const int count = core.MovableSquares(side, squares);
  const TurnStart<bool> turn = StartOfTurn(core.GoalComplete(OtherSide(side)), count > 0);
  report.over = turn.opponentHasWon;
  // A finished game is reported without moves, even if the side still has movable pieces.
  if (report.over) return report;
  report.passes = turn.passes;

  // Indexed by piece number from 1. Slot 0 stays 0, and for the human all slots do, so level2 is
  // then never set.
  std::array<int, kPieces + 1> score{};
  if (side == kComputer) {
    core.SnapshotBan();
    core.FillMovable(kComputer);
    const Level2Scores scores = ScoreComPieces(core);
    for (int k = 1; k <= kPieces; ++k) score[k] = scores.Score[k];
  }
  const int best = *std::max_element(score.begin(), score.end());
  for (int i = 0; i < count; ++i) {
    const Square from = squares[i];
    // A fresh core per move, as moving changes its counters; core keeps the position before the
    // move for LandingRow and PieceOn.
    Probe next(state, side);
    MoveReport move;
    move.from = from;
    move.to = core.LandingRow(side, from.row, from.column);
    if (side == kHuman) {
      next.Core().HumanMove(from.row, from.column);
    } else {
      move.level2 = best > 0 && score[core.PieceOn(kComputer, from.row, from.column)] == best;
      next.Core().SnapshotBan();
      next.Core().FillMovable(kComputer);
      next.Core().ComMove(CellCode(from.row, from.column));
    }
    const std::optional<Board> after = BoardOf(layout, next.Core().State());
    const std::optional<Value> afterValue = after ? table.ValueOf(*after, OtherSide(side)) : std::nullopt;
    // One successor without a value drops the whole report, so a caller never compares a partial
    // list.
    if (!afterValue) return std::nullopt;
    move.value = *afterValue;
    report.moves.push_back(move);
  }
  return report;
}

Square PerfectMove(const Table& table, const GameState& state, int side) {
  const std::optional<PositionReport> report = Report(table, state, side);
  if (!report || report->moves.empty()) return {};
  const MoveReport* best = &report->moves.front();
  for (const MoveReport& move : report->moves) {
    // Only a strictly better move replaces the pick, so among equals the first one stays.
    if (Better(move.value, best->value, side)) best = &move;
  }
  return best->from;
}

void PerfectComputer::ChooseComMove(GameCore& core) {
  const Square from = PerfectMove(table_, core.State(), kComputer);
  if (from.row != 0) core.ComMove(CellCode(from.row, from.column));
}

}  // namespace kavelin::solver
