#include "tests/support/game_tree.h"

#include <array>

#include "core/game_core.h"

namespace kavelin::testing {
namespace {

// Plays the listed cell codes, one per computer turn; on the turn after
// them records where the game stands and which codes it could play, then
// plays the first of those so that the turn runs to its end.
class Capture final : public ComputerPlayer {
 public:
  explicit Capture(std::vector<int> codes = {}) : codes_(std::move(codes)) {}
  void ChooseComMove(GameCore& core) override {
    if (next_ < codes_.size()) {
      core.ComMove(codes_[next_++]);
      return;
    }
    if (!captured) {
      captured = core.State();
      for (int code = 1; code <= kCells; ++code) {
        if (RowOfCode(code) != kRows && core.Tables().Movable(kComputer, RowOfCode(code), ColumnOfCode(code)) == 1) {
          movable.push_back(code);
        }
      }
    }
    for (int code = 1; code <= kCells; ++code) {
      if (core.ComMove(code)) return;
    }
  }
  std::optional<GameState> captured;
  std::vector<int> movable;

 private:
  std::vector<int> codes_;
  std::size_t next_ = 0;
};

// A turn of the game in progress; the brute force only meets ones that stand.
void Enter(GameCore& core, const Turn& turn) {
  GameState position;
  position.HumanSteps = turn.human;
  position.ComSteps = turn.computer;
  core.StartFrom(position, turn.side);
}

Outcome After(const GameState& state, const Capture& capture, int plies, int passPlies) {
  Outcome outcome;
  outcome.human = state.HumanSteps;
  outcome.computer = state.ComSteps;
  if (capture.captured) {
    // The next computer turn: after the human passed, if this was one.
    outcome.plies = plies + passPlies;
    outcome.passed = passPlies > 0;
    outcome.human = capture.captured->HumanSteps;
    outcome.computer = capture.captured->ComSteps;
    outcome.next = Turn{outcome.human, outcome.computer, kComputer};
  } else if (state.GameOn == 0) {
    outcome.plies = plies;
    outcome.winner = state.YourTurn == 1 ? kComputer : kHuman;
  } else {
    // The human's turn: after the computer passed, if this was a click.
    outcome.plies = plies + (passPlies > 0 ? 0 : 1);
    outcome.passed = passPlies == 0;
    outcome.next = Turn{state.HumanSteps, state.ComSteps, kHuman};
  }
  return outcome;
}

}  // namespace

std::vector<Outcome> Outcomes(const Turn& turn) {
  NoView view;
  std::vector<Outcome> outcomes;
  if (turn.side == kHuman) {
    Capture probe;
    GameCore core(view, probe);
    Enter(core, turn);
    std::array<Square, kPieces> squares;
    const int count = core.MovableSquares(kHuman, squares);
    for (int i = 0; i < count; ++i) {
      Capture capture;
      GameCore next(view, capture);
      Enter(next, turn);
      next.PieceClick(squares[i].row, squares[i].column);
      // A click is one ply; no human pass can follow it directly.
      outcomes.push_back(After(next.State(), capture, 1, 0));
    }
    return outcomes;
  }
  Capture probe;
  GameCore core(view, probe);
  Enter(core, turn);
  core.ToCalc();
  if (!probe.captured) {
    // No choice: the human had already won, or the computer passed.
    Outcome outcome;
    outcome.human = turn.human;
    outcome.computer = turn.computer;
    if (core.State().GameOn == 0) {
      outcome.winner = kHuman;
    } else {
      outcome.plies = 1;
      outcome.passed = true;
      outcome.next = Turn{turn.human, turn.computer, kHuman};
    }
    outcomes.push_back(outcome);
    return outcomes;
  }
  for (int code : probe.movable) {
    Capture capture({code});
    GameCore next(view, capture);
    Enter(next, turn);
    next.ToCalc();
    // The move is one ply; a human pass after it is another.
    outcomes.push_back(After(next.State(), capture, 1, 1));
  }
  return outcomes;
}

std::uint64_t Key(const PieceArray& human, const PieceArray& computer, int side) {
  std::uint64_t key = static_cast<std::uint64_t>(side);
  for (int k = 1; k <= kPieces; ++k) key = key << 3 | static_cast<std::uint64_t>(human[k]);
  for (int k = 1; k <= kPieces; ++k) key = key << 3 | static_cast<std::uint64_t>(computer[k]);
  return key;
}

solver::Value BruteForce::ValueOf(const Turn& turn) {
  const std::uint64_t key = Key(turn.human, turn.computer, turn.side);
  if (const auto found = memo_.find(key); found != memo_.end()) return found->second;
  std::optional<solver::Value> best;
  for (const Outcome& outcome : Outcomes(turn)) {
    solver::Value value{outcome.winner, outcome.plies};
    if (outcome.next) {
      value = ValueOf(*outcome.next);
      value.plies += outcome.plies;
    }
    const bool wins = value.winner == turn.side;
    bool better = true;
    if (best && wins != (best->winner == turn.side)) {
      better = wins;
    } else if (best) {
      better = wins ? value.plies < best->plies : value.plies > best->plies;
    }
    if (better) best = value;
  }
  memo_[key] = *best;
  return *best;
}

}  // namespace kavelin::testing
