/*
 * Turns each number into one player action on a real core and reports the first thing found wrong.
 * Apply splits the code into a kind and a remainder, drives the core, then has the checker compare
 * core and view. A message opened in the middle of a core call comes back through the view's
 * handler into DuringPassBox, whose finding waits in boxProblem_ until that call returns to Apply.
 */
#include "tests/support/event_stream.h"

#include <array>

#include "core/status_texts.h"

namespace kavelin::testing {
namespace {

// Ten of the sixteen kinds are clicks. kClicks is the bound for them, so it shares its value with
// kNewGame, the first kind past it.
enum Event : std::uint32_t {
  kClicks = 10,  // codes 0..9 are clicks
  kNewGame = 10,
  kLevel1 = 11,
  kLevel2 = 12,
  kHumanFirst = 13,
  kComputerFirst = 14,
  kAboutBox = 15,
  kEventKinds = 16,
};

bool SameGame(const GameState& a, const GameState& b) {
  return a.GameOn == b.GameOn && a.YourTurn == b.YourTurn && a.YouFirst == b.YouFirst &&
         a.Level == b.Level && a.HumanSteps == b.HumanSteps && a.ComSteps == b.ComSteps;
}

}  // namespace

// computer_ is built on random_, and core_ on view_ and computer_, so the members must stay
// declared in that order. The message handler keeps `this`, so a stream must not be copied or
// moved.
EventStream::EventStream(std::uint64_t seed, int level, bool humanFirst)
    : random_(seed), computer_(random_), core_(view_, computer_) {
  view_.keepLog = false;
  core_.SetLevel(level);
  core_.SetYouFirst(humanFirst);
  view_.SetCaption(Control::pnlLevel, level == 1 ? "レベル　１" : "レベル　２");
  view_.onMessage = [this](std::string_view) { DuringPassBox(); };
}

std::string EventStream::Apply(std::uint32_t code) {
  ++counts_.events;
  boxProblem_.clear();
  const bool wasOn = core_.State().GameOn == 1;
  const std::uint32_t kind = code % kEventKinds;
  const std::uint32_t rest = code / kEventKinds;
  bool newGame = false;
  // Code 37 is kind 5 with remainder 2: a click, whose even remainder asks for a movable piece, at
  // index 1 modulo their count.
  if (kind < kClicks) {
    Click(rest);
  } else if (kind == kNewGame) {
    ++counts_.newGames;
    newGame = true;
    // The checker is told first, since the counters go back and a message during GameStart would
    // run a check before it returns.
    checker_.NewGame();
    core_.GameStart();
  } else if (kind <= kComputerFirst) {
    newGame = true;
    ChooseSetting(static_cast<int>(kind));
  } else {
    // The About box is modal and changes nothing.
  }
  if (wasOn && newGame) ++counts_.dropped;
  // A finished game keeps YourTurn at 1 when the computer won, and at 0 when the human did.
  if (wasOn && !newGame && core_.State().GameOn == 0) {
    ++(core_.State().YourTurn == 1 ? counts_.losses : counts_.wins);
  }
  if (!boxProblem_.empty()) return boxProblem_;
  std::string problem = checker_.Check(core_, view_.Snapshot());
  if (problem.empty() && view_.Caption(Control::pnlLevel) !=
                             (core_.State().Level == 1 ? "レベル　１" : "レベル　２")) {
    problem = "pnlLevel does not name the level";
  }
  return problem;
}

// Half the clicks go to a human piece that can move, so that games get
// played; the rest anywhere, off the board included.
void EventStream::Click(std::uint32_t code) {
  ++counts_.clicks;
  int row = 0;
  int column = 0;
  std::array<Square, kPieces> movable;
  const int count = core_.MovableSquares(kHuman, movable);
  if (code % 2 == 0 && count > 0) {
    const Square pick = movable[(code / 2) % static_cast<std::uint32_t>(count)];
    row = pick.row;
    column = pick.column;
  }
  // Row 0 means no piece was picked: the number was odd, or nothing can move. The border around
  // the board counts as squares here, so 3 gives square 1, which is row 1, column 0.
  if (row == 0) {
    const std::uint32_t square = (code / 2) % ((kRows + 2) * (kColumns + 2));
    row = static_cast<int>(square % (kRows + 2));
    column = static_cast<int>(square / (kRows + 2));
  }
  const GameState before = core_.State();
  core_.PieceClick(row, column);
  if (!SameGame(before, core_.State())) ++counts_.moves;
}

// The menu's setting items: change the setting, show it, start a new game.
void EventStream::ChooseSetting(int item) {
  ++counts_.settings;
  if (item == kLevel1 || item == kLevel2) {
    core_.SetLevel(item == kLevel1 ? 1 : 2);
    view_.SetCaption(Control::pnlLevel, item == kLevel1 ? "レベル　１" : "レベル　２");
  } else {
    core_.SetYouFirst(item == kHumanFirst);
  }
  checker_.NewGame();
  core_.GameStart();
}

// While the box is open the window takes no input; should anything reach the
// game all the same, it must change nothing.
void EventStream::DuringPassBox() {
  ++counts_.passBoxes;
  std::string problem = checker_.Check(core_, view_.Snapshot(), true);
  const GameState before = core_.State();
  const Shown shownBefore = view_.Snapshot();
  for (int i = 0; i < 3 && problem.empty(); ++i) {
    ++counts_.eventsInPassBoxes;
    // The sequence runs on from box to box, so a stream repeats exactly. Bits 4 and 5 choose the
    // action and bits 8 up the square; the first value, 1013904223, gives action 1, ToCalc.
    boxCode_ = boxCode_ * 1664525u + 1013904223u;
    const int square = static_cast<int>((boxCode_ >> 8) % kCells) + 1;
    if ((boxCode_ >> 4) % 4 == 0) {
      core_.GameStart();
    } else if ((boxCode_ >> 4) % 4 == 1) {
      core_.ToCalc();
    } else {
      core_.PieceClick(RowOfCode(square), ColumnOfCode(square));
    }
    const Shown shown = view_.Snapshot();
    if (!SameGame(before, core_.State()) || shown.pieces != shownBefore.pieces ||
        shown.pnlShiko != shownBefore.pnlShiko) {
      problem = "an event reached the game while the pass box was open";
    }
  }
  // One event can open several boxes; the earliest problem is kept.
  if (boxProblem_.empty()) boxProblem_ = problem;
}

}  // namespace kavelin::testing
