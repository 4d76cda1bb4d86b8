#include "tools/self_play.h"

#include "computer/level2.h"

namespace kavelin {
namespace {

Square RandomHumanClick(const GameCore& core, RandomSource& random) {
  std::array<Square, kPieces> movable;
  const int count = core.MovableSquares(kHuman, movable);
  return count == 0 ? Square{} : movable[random.RandomBelow(count)];
}

// Turning the board upside down swaps the two sides' step counters exactly,
// so the human's best move is the computer's on the swapped counters.
Square Level2HumanClick(const GameCore& core, RandomSource& random) {
  NoView view;
  NoComputer noComputer;
  GameCore mirror(view, noComputer);
  mirror.State().HumanSteps = core.State().ComSteps;
  mirror.State().ComSteps = core.State().HumanSteps;
  mirror.SnapshotBan();
  mirror.FillMovable(kComputer);
  const int code = Level2Target(mirror, random);
  if (code == 0) return {};
  return {kRows + 1 - RowOfCode(code), ColumnOfCode(code)};
}

}  // namespace

Square ChooseHumanClick(const GameCore& core, HumanStyle style, RandomSource& random) {
  return style == HumanStyle::kRandom ? RandomHumanClick(core, random)
                                      : Level2HumanClick(core, random);
}

bool PlayOneGame(GameCore& core, HumanStyle style, RandomSource& random) {
  core.GameStart();
  for (int clicks = 0; core.State().GameOn == 1; ++clicks) {
    if (clicks > 2 * kPieces * kMaxSteps || core.State().YourTurn == 0) return false;
    const Square click = ChooseHumanClick(core, style, random);
    core.PieceClick(click.row, click.column);
  }
  return true;
}

}  // namespace kavelin
