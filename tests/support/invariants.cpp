// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/invariants.h"

#include "core/status_texts.h"

namespace kavelin::test_support {
namespace {

std::string Where(int side, int row, int column) {
  return " (side " + std::to_string(side) + ", row " + std::to_string(row) + ", column " +
         std::to_string(column) + ")";
}

// Checks the counters before anything else, because the rows looked up below follow from them.
std::string CheckBoard(const GameCore& core) {
  const GameState& state = core.State();
  for (int side : {kHuman, kComputer}) {
    for (int k = 1; k <= kPieces; ++k) {
      const int steps = state.Steps(side)[k];
      if (steps < 0 || steps > kMaxSteps) {
        return "counter of piece " + std::to_string(k) + " of side " + std::to_string(side) +
               " is " + std::to_string(steps);
      }
    }
  }
  for (int column = 1; column <= kColumns; ++column) {
    // Orders kept: the human's front piece is its topmost, the computer's
    // its lowest, and no two pieces share a square.
    for (int side : {kHuman, kComputer}) {
      for (int order = 1; order < kOrders; ++order) {
        const int ahead = core.RowOf(side, PieceNumber(column, order));
        const int behind = core.RowOf(side, PieceNumber(column, order + 1));
        // Forward is negative for the human, who moves up, so the product is positive when the
        // piece behind really is behind. A human front piece on row 4 with the next on row 5
        // passes; two on one row give 0 and fail. Comparing neighbours is enough to order the
        // whole column.
        if ((behind - ahead) * -Forward(side) <= 0) {
          return "pieces out of order in column " + std::to_string(column);
        }
      }
    }
    // Occupant's result is the index, so this also catches a human and a computer piece on one
    // square, which the order check cannot see: the square counts once, leaving four empty.
    int counts[3] = {0, 0, 0};
    for (int row = 1; row <= kRows; ++row) ++counts[core.Occupant(row, column)];
    if (counts[kEmpty] != 3 || counts[kHuman] != 3 || counts[kComputer] != 3) {
      return "column " + std::to_string(column) + " does not hold 3, 3 and 3 empty";
    }
  }
  return {};
}

// Compares both ways, so a missing picture and a leftover one are each reported. The sides are
// looked at separately, since a view could show both on one square.
std::string CheckView(const GameCore& core, const Shown& shown) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      for (int side : {kHuman, kComputer}) {
        const bool there = core.PieceOn(side, row, column) != 0;
        if (shown.pieces[side][row][column] != there) {
          return std::string(there ? "piece not shown" : "picture shown with no piece") +
                 Where(side, row, column);
        }
      }
    }
  }
  return {};
}

// The texts with exactly one right value in each state. lblTopass is not among them, as it may
// have two.
struct Texts {
  std::string_view pnlShiko, lblShohai, lblMonitor;
};

std::string CheckTexts(const Shown& shown, const Texts& expected, bool topassMayShow,
                       const char* state) {
  const auto differs = [&](const std::string& actual, std::string_view wanted, const char* name) {
    return actual != wanted ? std::string(state) + ": " + name + " shows \"" + actual +
                                  "\", not \"" + std::string(wanted) + "\""
                            : std::string();
  };
  for (std::string problem : {differs(shown.pnlShiko, expected.pnlShiko, "pnlShiko"),
                              differs(shown.lblShohai, expected.lblShohai, "lblShohai"),
                              differs(shown.lblMonitor, expected.lblMonitor, "lblMonitor")}) {
    if (!problem.empty()) return problem;
  }
  // An empty lblTopass is right in every state. The computer's pass notice is accepted only where
  // the caller allows it, and other text never is.
  const bool passShown = shown.lblTopass == texts::kComputerPasses;
  if (!shown.lblTopass.empty() && !(topassMayShow && passShown)) {
    return std::string(state) + ": lblTopass shows \"" + shown.lblTopass + "\"";
  }
  return {};
}

// Sorts the state into one of five situations and checks the texts that belong to it. The order of
// the tests matters, as the later ones rely on what the earlier ones have ruled out.
std::string CheckGameState(const GameCore& core, const Shown& shown, bool passBoxOpen,
                           bool started) {
  const GameState& state = core.State();
  if (state.GameOn > 1 || state.YourTurn > 1 || state.YouFirst > 1 ||
      (state.Level != 1 && state.Level != 2)) {
    return "a flag out of range";
  }
  // Comes before the human's turn below, because the flags are the same in both: GameOn and
  // YourTurn are 1, yet the panel must still show the computer's text.
  if (passBoxOpen) {
    if (state.GameOn != 1 || state.YourTurn != 1) return "pass box open outside the human's turn";
    return CheckTexts(shown, {texts::kMyTurn, "", texts::kMatch}, false, "pass box open");
  }
  // A computer turn runs to its end inside the event that started it, so between events it is
  // never the computer's turn in a game that is on.
  if (state.GameOn == 1 && state.YourTurn == 0) return "the computer's turn outlived its event";
  if (state.GameOn == 1) {
    return CheckTexts(shown, {texts::kYourTurn, "", texts::kMatch}, true, "human to move");
  }
  // From here on no game is running. YourTurn tells who won, and the winner's nine counters must
  // all stand at kMaxSteps.
  bool allHome = true;
  for (int k = 1; k <= kPieces; ++k) {
    allHome = allHome && state.Steps(state.YourTurn == 1 ? kComputer : kHuman)[k] == kMaxSteps;
  }
  if (state.YourTurn == 1) {
    if (!allHome) return "lost, but the computer's pieces are not all in its goal";
    return CheckTexts(shown, {"", texts::kYouLose, ""}, false, "lost");
  }
  // Before the first game the flags look like a human win, GameOn and YourTurn both 0, so only
  // `started` tells the two apart.
  if (!started) return CheckTexts(shown, {"", "", ""}, false, "no game yet");
  if (!allHome) return "won, but the human's pieces are not all in the goal";
  return CheckTexts(shown, {"", texts::kYouWin, ""}, false, "won");
}

}  // namespace

// The first problem found is returned and the later checks are skipped.
std::string InvariantChecker::Check(const GameCore& core, const Shown& shown, bool passBoxOpen) {
  std::string problem = CheckBoard(core);
  if (problem.empty()) problem = CheckView(core, shown);
  if (problem.empty() && !newGame_) {
    for (int side : {kHuman, kComputer}) {
      for (int k = 1; k <= kPieces; ++k) {
        // Equal counters are fine, since many events move nothing. The comparison is with the
        // previous check, which may have been made inside the same turn while a pass box was open.
        if (core.State().Steps(side)[k] < last_.Steps(side)[k]) {
          problem = "a counter went down within a game";
        }
      }
    }
  }
  if (problem.empty()) problem = CheckGameState(core, shown, passBoxOpen, started_);
  // Remembered even after a problem, so the next check compares with the counters as they are now.
  // The leave to start from zero lasts for one check, so NewGame must be called again before each
  // new game.
  last_ = core.State();
  newGame_ = false;
  return problem;
}

}  // namespace kavelin::test_support
