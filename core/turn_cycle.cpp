#include "core/game_core.h"

#include "core/status_texts.h"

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
  // 1. Only a game in progress with the computer to move.
  if (state_.GameOn == 0 || state_.YourTurn == 1) return TurnEnd::kOver;

  // 2.
  view_.SetCaption(Control::lblTopass, texts::kEmpty);
  view_.SetCaption(Control::pnlShiko, texts::kMyTurn);

  // 3. A fresh snapshot for this turn.
  SnapshotBan();

  // 4. The human's last move may have completed the human's goal; this comes
  // before the computer's pass, so that win stands even if it cannot move.
  if (SumBan(kHuman, 1) == kPieces) {
    EndGame(texts::kYouWin);
    return TurnEnd::kOver;
  }

  // 5, 6. No computer piece can move: the computer passes.
  FillMovable(kComputer);
  if (SumMovable(kComputer) == 0) {
    view_.SetCaption(Control::lblTopass, texts::kComputerPasses);
    view_.SetCaption(Control::pnlShiko, texts::kYourTurn);
    state_.YourTurn = 1;
    return TurnEnd::kOver;
  }

  // 7. Moves one piece and hands the turn back.
  computer_.ChooseComMove(*this);

  // 8. Only the computer's goal rows of `Ban` are taken again. This test
  // comes before the human's pass, so a winning move shows no pass message.
  for (int row = 7; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      tables_.Ban(kComputer, row, column) = PieceOn(kComputer, row, column) != 0 ? 1 : 0;
    }
  }
  if (SumBan(kComputer, 7) == kPieces) {
    EndGame(texts::kYouLose);
    return TurnEnd::kOver;
  }

  // 9, 10. No human piece can move: the human passes and the computer moves
  // again once the message has been closed.
  FillMovable(kHuman);
  if (SumMovable(kHuman) == 0) {
    view_.ShowMessage(texts::kYouPass);
    state_.YourTurn = 0;
    return TurnEnd::kHumanPassed;
  }

  // 11.
  view_.SetCaption(Control::pnlShiko, texts::kYourTurn);
  return TurnEnd::kHumanToMove;
}

void GameCore::EndGame(std::string_view result) {
  state_.GameOn = 0;
  view_.SetCaption(Control::pnlShiko, texts::kEmpty);
  view_.SetCaption(Control::lblShohai, result);
  view_.SetCaption(Control::lblMonitor, texts::kEmpty);
}

// Sum of `Ban` of that side over three rows from firstRow, all columns.
int GameCore::SumBan(int side, int firstRow) const {
  int sum = 0;
  for (int row = firstRow; row < firstRow + 3; ++row) {
    for (int column = 1; column <= kColumns; ++column) sum += tables_.Ban(side, row, column);
  }
  return sum;
}

int GameCore::SumMovable(int side) const {
  int sum = 0;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) sum += tables_.Movable(side, row, column);
  }
  return sum;
}

}  // namespace kavelin
