#include "core/game_core.h"

#include "core/status_texts.h"
#include "core/turn_order.h"

namespace kavelin {

void GameCore::PieceClick(int row, int column) {
  if (inTurn_ || state_.GameOn == 0 || state_.YourTurn == 0) return;
  if (!HumanMove(row, column)) return;
  state_.YourTurn = 0;
  view_.SetCaption(Control::pnlShiko, texts::kMyTurn);
  ToCalc();
}

void GameCore::ToCalc() {
  if (inTurn_) return;
  inTurn_ = true;
  // A human pass is answered by a further computer turn; the loop stands in
  // for that nesting, since long runs of passes occur. Each turn that ended
  // in a pass still closes with its own "your turn" once the turns it started
  // are done, exactly as nested turns would.
  int passes = 0;
  while (ComputerTurn() == TurnEnd::kHumanPassed) ++passes;
  for (; passes > 0; --passes) view_.SetCaption(Control::pnlShiko, texts::kYourTurn);
  inTurn_ = false;
}

GameCore::TurnEnd GameCore::ComputerTurn() {
  if (state_.GameOn == 0 || state_.YourTurn == 1) return TurnEnd::kOver;

  // The last turn's pass text goes before anything else is looked at.
  view_.SetCaption(Control::lblTopass, texts::kEmpty);
  view_.SetCaption(Control::pnlShiko, texts::kMyTurn);

  SnapshotBan();
  FillMovable(kComputer);
  const TurnStart<bool> computerTurn =
      StartOfTurn(GoalCompleteInBan(kHuman), SumMovable(kComputer) > 0);
  if (computerTurn.opponentHasWon) {
    EndGame(texts::kYouWin);
    return TurnEnd::kOver;
  }
  if (computerTurn.passes) {
    view_.SetCaption(Control::lblTopass, texts::kComputerPasses);
    view_.SetCaption(Control::pnlShiko, texts::kYourTurn);
    state_.YourTurn = 1;
    return TurnEnd::kOver;
  }

  // The player only chooses and moves; handing the turn back is the core's.
  const PieceArray before = state_.ComSteps;
  computer_.ChooseComMove(*this);
  if (state_.ComSteps != before) state_.YourTurn = 1;

  // Only the computer's goal rows of `Ban` are taken again, which is all
  // its win needs: the human's pieces have not moved since the snapshot.
  for (int row = 1; row <= kRows; ++row) {
    if (!IsGoalRow(kComputer, row)) continue;
    for (int column = 1; column <= kColumns; ++column) {
      tables_.Ban(kComputer, row, column) = PieceOn(kComputer, row, column) != 0 ? 1 : 0;
    }
  }
  FillMovable(kHuman);
  const TurnStart<bool> humanTurn =
      StartOfTurn(GoalCompleteInBan(kComputer), SumMovable(kHuman) > 0);
  // A winning move shows no pass message.
  if (humanTurn.opponentHasWon) {
    EndGame(texts::kYouLose);
    return TurnEnd::kOver;
  }
  // The computer moves again once the message has been closed.
  if (humanTurn.passes) {
    view_.ShowMessage(texts::kYouPass);
    state_.YourTurn = 0;
    return TurnEnd::kHumanPassed;
  }

  view_.SetCaption(Control::pnlShiko, texts::kYourTurn);
  return TurnEnd::kHumanToMove;
}

void GameCore::EndGame(std::string_view result) {
  state_.GameOn = 0;
  view_.SetCaption(Control::pnlShiko, texts::kEmpty);
  view_.SetCaption(Control::lblShohai, result);
  view_.SetCaption(Control::lblMonitor, texts::kEmpty);
}

// Whether `Ban` records all that side's pieces in its goal rows.
bool GameCore::GoalCompleteInBan(int side) const {
  int sum = 0;
  for (int row = 1; row <= kRows; ++row) {
    if (!IsGoalRow(side, row)) continue;
    for (int column = 1; column <= kColumns; ++column) sum += tables_.Ban(side, row, column);
  }
  return sum == kPieces;
}

int GameCore::SumMovable(int side) const {
  int sum = 0;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) sum += tables_.Movable(side, row, column);
  }
  return sum;
}

}  // namespace kavelin
