// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/recording_view.h"

namespace kavelin::test_support {

// These names become part of the log's caption entries. The switch has no default, so a compiler
// that checks enum switches can point out a control without a case.
std::string_view ControlName(Control control) {
  switch (control) {
    case Control::pnlShiko: return "pnlShiko";
    case Control::lblMonitor: return "lblMonitor";
    case Control::lblShohai: return "lblShohai";
    case Control::lblTopass: return "lblTopass";
    case Control::pnlLevel: return "pnlLevel";
  }
  return "?";
}

RecordingView::RecordingView() {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      // Rows and columns count from 1, so slot 0 of those dimensions stays unused and false.
      shown_[kHuman][row][column] = IsHomeRow(kHuman, row);
      shown_[kComputer][row][column] = IsHomeRow(kComputer, row);
    }
  }
  // Every control listed here gets an entry at once, because Caption reads with at(), which throws
  // for a key that is not in the map.
  for (Control control : {Control::pnlShiko, Control::lblMonitor, Control::lblShohai,
                          Control::lblTopass, Control::pnlLevel}) {
    captions_[control] = "";
  }
  captions_[Control::pnlLevel] = "レベル　１";
}

void RecordingView::ShowPiece(int side, int row, int column) {
  // at() throws on a side, row or column outside the array instead of writing elsewhere. The flag
  // is set whether or not a log is kept, and showing a piece twice leaves it simply shown.
  shown_.at(side).at(row).at(column) = true;
  if (keepLog)
    log_.push_back("show " + std::to_string(side) + " " + std::to_string(row) + " " +
                   std::to_string(column));
}

void RecordingView::HidePiece(int side, int row, int column) {
  shown_.at(side).at(row).at(column) = false;
  if (keepLog)
    log_.push_back("hide " + std::to_string(side) + " " + std::to_string(row) + " " +
                   std::to_string(column));
}

void RecordingView::SetCaption(Control control, std::string_view text) {
  captions_[control] = std::string(text);
  if (keepLog)
    log_.push_back("caption " + std::string(ControlName(control)) + " " + std::string(text));
}

void RecordingView::ShowMessage(std::string_view text) {
  // The message is counted and logged before the callback runs, so onMessage already finds it in
  // Messages() and Log(), and whatever the callback triggers is logged after it.
  ++messages_;
  if (keepLog) log_.push_back("message " + std::string(text));
  if (onMessage) onMessage(text);
}

bool RecordingView::IsShown(int side, int row, int column) const {
  return shown_.at(side).at(row).at(column);
}

const std::string& RecordingView::Caption(Control control) const { return captions_.at(control); }

std::string RecordingView::ShownPicture() const {
  std::string text;
  for (int row = 1; row <= kRows; ++row) {
    if (row > 1) text += ' ';
    for (int column = kColumns; column >= 1; --column) {
      const bool human = shown_[kHuman][row][column];
      const bool computer = shown_[kComputer][row][column];
      // The case of both pictures comes first; otherwise a computer picture left on under a human
      // one would read as a plain 'h'.
      text += human && computer ? '2' : human ? 'h' : computer ? 'c' : '.';
    }
  }
  return text;
}

}  // namespace kavelin::test_support

namespace kavelin::test_support {

// The level caption is not part of the snapshot; it can be read through Caption.
Shown RecordingView::Snapshot() const {
  Shown shown;
  shown.pieces = shown_;
  shown.pnlShiko = Caption(Control::pnlShiko);
  shown.lblTopass = Caption(Control::lblTopass);
  shown.lblShohai = Caption(Control::lblShohai);
  shown.lblMonitor = Caption(Control::lblMonitor);
  return shown;
}

}  // namespace kavelin::test_support
