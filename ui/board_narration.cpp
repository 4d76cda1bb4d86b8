// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/board_narration.h"

#include "core/status_texts.h"

namespace kavelin {

std::string SquareText(int row, int column) {
  static const char* const digits[kColumns] = {"１", "２", "３"};
  static const char* const numerals[kRows] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
  return std::string(digits[column - 1]) + numerals[row - 1];
}

void Narration::PieceHidden(int side, int row, int column) {
  if (settingUp_) return;
  leavingSide_ = side;
  leaving_ = {row, column};
}

void Narration::PieceShown(int side, int row, int column) {
  // A move hides its piece's picture and at once shows it further up or
  // down the same column.
  const bool move = !settingUp_ && side == leavingSide_ && column == leaving_.column;
  leavingSide_ = 0;
  if (!move) return;
  std::string phrase = side == kComputer ? "コンピュータ " : "";
  phrase += SquareText(leaving_.row, column) + " → " + SquareText(row, column);
  phrases_.push_back(std::move(phrase));
}

void Narration::Caption(Control control, std::string_view text) {
  leavingSide_ = 0;
  std::string phrase;
  switch (control) {
    case Control::lblMonitor:
      // The banner goes up only as a new game is set up.
      if (text == texts::kMatch) {
        settingUp_ = true;
        phrase = "新規対局";
      }
      break;
    case Control::pnlShiko:
      // The new game hands over its first turn: the set-up is over.
      settingUp_ = false;
      // "My turn" stands only while the computer thinks, too briefly to tell.
      if (text == texts::kYourTurn) phrase = text;
      break;
    case Control::lblTopass:
      if (text == texts::kComputerPasses) phrase = "コンピュータは" + std::string(text);
      break;
    case Control::lblShohai:
    case Control::pnlLevel: phrase = text; break;
  }
  // A turn that follows a pass ends on the turn text already told.
  if (phrase.empty() || (!phrases_.empty() && phrases_.back() == phrase)) return;
  phrases_.push_back(std::move(phrase));
}

std::string Narration::Take() {
  std::string told;
  for (const std::string& phrase : phrases_) {
    if (!told.empty()) told += "、";
    told += phrase;
  }
  phrases_.clear();
  return told;
}

}  // namespace kavelin
