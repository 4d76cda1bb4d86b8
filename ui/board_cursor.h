// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The board as a keyboard focus stop. A cursor stands on one of the 27
// squares: the arrow keys move it one square as drawn, typing a square as
// players write it ("3" then "7" for ３七) takes it there, and Enter or Space
// presses the square. A frame marks the cursor's square only while the board
// has the keyboard focus; otherwise nothing is drawn, so the pictures below
// show exactly as they are. It lies over the board and lets every click
// through to the pictures.

#include <QWidget>

#include <functional>

#include "core/board.h"

namespace kavelin {

class ScreenReaderNotice;

class BoardCursor : public QWidget {
  Q_OBJECT

 public:
  // `occupant(row, column)` tells what the board shows on a square: kHuman,
  // kComputer or kEmpty.
  BoardCursor(std::function<int(int row, int column)> occupant, QWidget* parent);

  int Occupant(int row, int column) const { return occupant_(row, column); }
  // The cursor's square; before the board first takes the focus, the square
  // it will start on.
  Square Cursor() const;
  // Moves the cursor; false, leaving it where it was, for a square off the
  // board.
  bool MoveCursor(int row, int column);
  // What Enter asks on that square; also a screen reader's press action.
  void PressSquare(int row, int column) { emit squarePressed(row, column); }
  // Where a square is read again when the cursor stays on it.
  void SetNotice(ScreenReaderNotice* notice) { notice_ = notice; }

 signals:
  // Enter or Space on the cursor's square, or a press of a square.
  void squarePressed(int row, int column);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // The front human piece of column 1, or the square where it started.
  Square FirstSquare() const;
  void Step(int rows, int columns);

  std::function<int(int, int)> occupant_;
  ScreenReaderNotice* notice_ = nullptr;
  Square cursor_;        // row 0 until the board first takes the focus
  int typedColumn_ = 0;  // the first digit of a square being typed
};

}  // namespace kavelin
