/*
 * Answers questions about the board from the step counters and sets up whole positions. No grid is
 * stored: RowOf turns a counter into a row, PieceOn searches a column through it, and Occupant and
 * GoalComplete build on those two. StartFrom and GameStart both overwrite the counters, but the
 * first checks a given position and leaves the pictures alone, while the second redraws them and
 * may run the computer's opening turn before it returns.
 */
#include "core/game_core.h"

#include "core/status_texts.h"

namespace kavelin {

// Human piece 5 has order 2 and starts on row 8, so 3 steps put it on row 5.
int GameCore::RowOf(int side, int k) const {
  assert(IsSide(side) && k >= 1 && k <= kPieces);
  return RowAfter(side, OrderOfPiece(k), state_.Steps(side)[k]);
}

int GameCore::PieceOn(int side, int row, int column) const {
  if (!IsSide(side) || !IsSquare(row, column)) return 0;
  // Pieces never leave their column, so only its three piece numbers can match.
  for (int order = 1; order <= kOrders; ++order) {
    const int k = PieceNumber(column, order);
    if (RowOf(side, k) == row) return k;
  }
  return 0;
}

int GameCore::Occupant(int row, int column) const {
  if (PieceOn(kHuman, row, column) != 0) return kHuman;
  if (PieceOn(kComputer, row, column) != 0) return kComputer;
  return kEmpty;
}

bool GameCore::GoalComplete(int side) const {
  if (!IsSide(side)) return false;
  for (int k = 1; k <= kPieces; ++k) {
    if (!IsGoalRow(side, RowOf(side, k))) return false;
  }
  return true;
}

bool GameCore::SetLevel(int level) {
  if (level != 1 && level != 2) return false;
  state_.Level = level;
  return true;
}

void GameCore::SetYouFirst(bool youFirst) { state_.YouFirst = youFirst ? 1 : 0; }

bool GameCore::StartFrom(const GameState& position, int side) {
  if (inTurn_ || !IsSide(side)) return false;
  // All checks run on `position` and this local grid, so a refusal leaves state_ as it was.
  std::array<std::array<bool, kColumns + 1>, kRows + 1> taken{};
  for (int s : {kHuman, kComputer}) {
    for (int k = 1; k <= kPieces; ++k) {
      const int steps = position.Steps(s)[k];
      if (steps < 0 || steps > kMaxSteps) return false;
      const int row = RowAfter(s, OrderOfPiece(k), steps);
      bool& square = taken[row][ColumnOfPiece(k)];
      if (square) return false;
      square = true;
      // A piece never passes the one of its own side in front of it.
      if (OrderOfPiece(k) > 1) {
        // Piece k - 1 passed its range check one round earlier. Human counters 0 and 2 for orders
        // 1 and 2 give rows 7 and 6: (6 - 7) * -1 = 1, so the position is refused.
        const int ahead = RowAfter(s, OrderOfPiece(k) - 1, position.Steps(s)[k - 1]);
        if ((row - ahead) * Forward(s) >= 0) return false;
      }
    }
  }
  // Copied before GameOn is worked out, because GoalComplete reads state_.
  state_.HumanSteps = position.HumanSteps;
  state_.ComSteps = position.ComSteps;
  // The side not to move made the last move, which may have won the game.
  state_.GameOn = GoalComplete(OtherSide(side)) ? 0 : 1;
  state_.YourTurn = side == kHuman ? 1 : 0;
  return true;
}

void GameCore::GameStart() {
  if (inTurn_) return;
  state_.GameOn = 1;
  view_.SetCaption(Control::lblMonitor, texts::kMatch);
  view_.SetCaption(Control::lblShohai, texts::kEmpty);
  state_.HumanSteps.Fill(0);
  state_.ComSteps.Fill(0);

  // Every picture is set, whatever it showed: human rows 1..6 hidden and
  // 7..9 shown, then computer rows 1..3 shown and 4..9 hidden.
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (IsHomeRow(kHuman, row)) {
        view_.ShowPiece(kHuman, row, column);
      } else {
        view_.HidePiece(kHuman, row, column);
      }
    }
  }
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (IsHomeRow(kComputer, row)) {
        view_.ShowPiece(kComputer, row, column);
      } else {
        view_.HidePiece(kComputer, row, column);
      }
    }
  }

  if (state_.YouFirst == 1) {
    state_.YourTurn = 1;
    view_.SetCaption(Control::pnlShiko, texts::kYourTurn);
  } else {
    // Has to be 0 before ToCalc, which does nothing while the human is to move.
    state_.YourTurn = 0;
    view_.SetCaption(Control::pnlShiko, texts::kMyTurn);
    ToCalc();
  }
}

}  // namespace kavelin
