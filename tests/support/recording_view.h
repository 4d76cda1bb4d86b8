// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A BoardView that keeps what a window would show and a log of every call.

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/board_view.h"
#include "core/game_core.h"
#include "tests/support/invariants.h"

namespace kavelin::test_support {

std::string_view ControlName(Control control);

class RecordingView final : public BoardView {
 public:
  // Starts as the window does: the start position on show, texts empty.
  RecordingView();

  void ShowPiece(int side, int row, int column) override;
  void HidePiece(int side, int row, int column) override;
  void SetCaption(Control control, std::string_view text) override;
  void ShowMessage(std::string_view text) override;

  // Runs while the message is "open", before ShowMessage returns.
  std::function<void(std::string_view)> onMessage;

  // Off, nothing is logged: for long runs where only the state matters.
  bool keepLog = true;

  // Calls in order: "show 1 7 3", "hide 2 4 1", "caption pnlShiko あなたの番です",
  // "message あなたはパスです".
  const std::vector<std::string>& Log() const { return log_; }
  void ClearLog() { log_.clear(); }

  bool IsShown(int side, int row, int column) const;
  const std::string& Caption(Control control) const;
  int Messages() const { return messages_; }

  // The pictures on show as a position picture ('h', 'c', '.', or '2' where
  // both pictures of a square are on show).
  std::string ShownPicture() const;
  // What is on show, for the invariant checker.
  Shown Snapshot() const;

 private:
  std::array<std::array<std::array<bool, kColumns + 1>, kRows + 1>, 3> shown_{};
  std::map<Control, std::string> captions_;
  std::vector<std::string> log_;
  int messages_ = 0;
};

}  // namespace kavelin::test_support
