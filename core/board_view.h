// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the game asks of whatever shows it. The core only ever writes to the
// view; a windowless build passes one that records its calls or does nothing.

#include <string_view>

namespace kavelin {

// The status controls whose text the game sets. The names are those of the
// main window's controls.
enum class Control {
  pnlShiko,    // whose turn it is
  lblMonitor,  // match banner
  lblShohai,   // result of the game
  lblTopass,   // the computer has passed
  pnlLevel,    // the computer's level, set by the menu
};

class BoardView {
 public:
  virtual ~BoardView() = default;

  // Show or hide the picture of that side's piece on (row, column). Asking
  // for the state a picture already has changes nothing.
  virtual void ShowPiece(int side, int row, int column) = 0;
  virtual void HidePiece(int side, int row, int column) = 0;

  // Replace the whole text of a control, UTF-8; the empty text clears it.
  virtual void SetCaption(Control control, std::string_view text) = 0;

  // Show a modal message with one OK button; return once it is closed.
  virtual void ShowMessage(std::string_view text) = 0;
};

// Shows nothing: for a game played with no window at all.
class NoView final : public BoardView {
 public:
  void ShowPiece(int, int, int) override {}
  void HidePiece(int, int, int) override {}
  void SetCaption(Control, std::string_view) override {}
  void ShowMessage(std::string_view) override {}
};

}  // namespace kavelin
