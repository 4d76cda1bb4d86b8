/*
 * Plays whole games by clicking for the human until the core says the game is over. Each turn goes
 * round one loop: a chooser picks a square from the core's state, PieceClick plays it, and the
 * computer's answer comes before the next click is due. On a table for fewer columns the start
 * position is rebuilt with the other columns finished. GiveawayCounter sits between the core and a
 * computer player and looks up the position before and after its move.
 */
#include "tools/self_play.h"

#include <optional>

#include "computer/level2.h"
#include "solver/position.h"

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
  GameState upsideDown;
  upsideDown.HumanSteps = core.State().ComSteps;
  upsideDown.ComSteps = core.State().HumanSteps;
  if (!mirror.StartFrom(upsideDown, kComputer)) return {};
  mirror.SnapshotBan();
  mirror.FillMovable(kComputer);
  const int code = Level2Target(mirror, random);
  if (code == 0) return {};
  // Back to the real board: rows are mirrored while columns stay, so a code on row 3 becomes a
  // click on row 10 - 3 = 7.
  return {kRows + 1 - RowOfCode(code), ColumnOfCode(code)};
}

std::optional<int> Winner(const solver::Table& table, const GameState& state, int side) {
  const std::optional<solver::Board> board = solver::BoardOf(table.GetLayout(), state);
  if (!board) return std::nullopt;
  const std::optional<solver::Value> value = table.ValueOf(*board, side);
  if (!value) return std::nullopt;
  return value->winner;
}

}  // namespace

Square ChooseHumanClick(const GameCore& core, HumanStyle style, RandomSource& random, const solver::Table* table) {
  switch (style) {
    case HumanStyle::kRandom:
      return RandomHumanClick(core, random);
    case HumanStyle::kLevel2:
      return Level2HumanClick(core, random);
    case HumanStyle::kPerfect:
      return table == nullptr ? Square{} : solver::PerfectMove(*table, core.State(), kHuman);
  }
  return {};
}

namespace {

// GameStart, then the columns out of play of a smaller game finished
// before the first move is made.
void StartGame(GameCore& core, const solver::PlayedColumns& played) {
  if (played == solver::kWholeGame) {
    core.GameStart();
    return;
  }
  const bool humanFirst = core.State().YouFirst == 1;
  // The human is named first just for GameStart, so that no computer move is played on the full
  // board; the caller's setting is put back before the real first turn.
  core.SetYouFirst(true);
  core.GameStart();
  core.SetYouFirst(humanFirst);
  GameState position = core.State();
  for (int column = 1; column <= kColumns; ++column) {
    if (played[column - 1]) continue;
    for (int order = 1; order <= kOrders; ++order) {
      position.HumanSteps[PieceNumber(column, order)] = kMaxSteps;
      position.ComSteps[PieceNumber(column, order)] = kMaxSteps;
    }
  }
  core.StartFrom(position, humanFirst ? kHuman : kComputer);
  if (!humanFirst) core.ToCalc();
}

}  // namespace

bool PlayOneGame(GameCore& core, HumanStyle style, RandomSource& random, const solver::Table* table) {
  StartGame(core, table == nullptr ? solver::kWholeGame : table->GetLayout().Played());
  for (int clicks = 0; core.State().GameOn == 1; ++clicks) {
    // 2 * 9 * 6 = 108 is each piece of both sides going its full six steps, more than a finished
    // game can need.
    if (clicks > 2 * kPieces * kMaxSteps || core.State().YourTurn == 0) return false;
    const Square click = ChooseHumanClick(core, style, random, table);
    core.PieceClick(click.row, click.column);
  }
  return true;
}

void GiveawayCounter::ChooseComMove(GameCore& core) {
  const std::optional<int> before = Winner(table_, core.State(), kComputer);
  player_.ChooseComMove(core);
  // The human is to move now. An unknown value, before or after, equals neither winner, so it
  // counts nothing.
  const std::optional<int> after = Winner(table_, core.State(), kHuman);
  if (before == kComputer && after == kHuman) ++giveaways_;
}

}  // namespace kavelin
