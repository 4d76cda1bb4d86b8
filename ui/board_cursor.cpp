// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/board_cursor.h"

#include <QKeyEvent>
#include <QPainter>

#include <cmath>

#include "assets/board_geometry.h"
#include "ui/board_accessibility.h"
#include "ui/screen_reader_notice.h"

namespace kavelin {
namespace {

// The frame is drawn in whole device pixels at every density: two rings of
// black around one of white, clear of the tile's own black edge.
constexpr qreal kFrameInset = 2;
constexpr qreal kRingWidth = 1;
constexpr qreal kWhiteWidth = 2;

// A length of the window's pixels as whole device pixels, at least one.
int DevicePixels(qreal length, qreal ratio) {
  return std::max(1, static_cast<int>(std::lround(length * ratio)));
}

}  // namespace

BoardCursor::BoardCursor(std::function<int(int, int)> occupant, QWidget* parent)
    : QWidget(parent), occupant_(std::move(occupant)) {
  setObjectName("boardCursor");
  // Reached by Tab only: a click goes through to the picture under it and,
  // as before, gives the focus to nothing.
  setFocusPolicy(Qt::TabFocus);
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_NoSystemBackground);
  resize(kBoardWidth, kBoardHeight);
  InstallBoardAccessibility();
}

Square BoardCursor::Cursor() const { return cursor_.row != 0 ? cursor_ : FirstSquare(); }

bool BoardCursor::MoveCursor(int row, int column) {
  if (!IsSquare(row, column)) return false;
  const bool again = cursor_.row == row && cursor_.column == column;
  cursor_ = {row, column};
  update();
  // Against an edge, or typed where it stands, the cursor stays: the square
  // is read again, so the player knows.
  if (again && notice_ != nullptr && hasFocus()) {
    notice_->Say(SquareReadOut(row, column, Occupant(row, column)));
  } else {
    NotifyCursorMoved(this, row, column);
  }
  return true;
}

Square BoardCursor::FirstSquare() const {
  for (int row = 1; row <= kRows; ++row) {
    if (Occupant(row, 1) == kHuman) return {row, 1};
  }
  return {StartRow(kHuman, 1), 1};
}

void BoardCursor::Step(int rows, int columns) {
  const Square at = Cursor();
  const int row = std::clamp(at.row + rows, 1, kRows);
  const int column = std::clamp(at.column + columns, 1, kColumns);
  MoveCursor(row, column);
}

void BoardCursor::keyPressEvent(QKeyEvent* event) {
  const int typedColumn = typedColumn_;
  typedColumn_ = 0;
  const int key = event->key();
  // Columns are numbered from the right, as the digits over the board read.
  switch (key) {
    case Qt::Key_Up: Step(-1, 0); return;
    case Qt::Key_Down: Step(1, 0); return;
    case Qt::Key_Left: Step(0, 1); return;
    case Qt::Key_Right: Step(0, -1); return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space: {
      const Square at = Cursor();
      PressSquare(at.row, at.column);
      return;
    }
    default: break;
  }
  if (key >= Qt::Key_1 && key <= Qt::Key_9 && !(event->modifiers() & ~Qt::KeypadModifier)) {
    const int digit = key - Qt::Key_0;
    if (typedColumn != 0) {
      MoveCursor(digit, typedColumn);
    } else if (IsColumn(digit)) {
      typedColumn_ = digit;
    }
    return;
  }
  QWidget::keyPressEvent(event);
}

void BoardCursor::focusInEvent(QFocusEvent* event) {
  QWidget::focusInEvent(event);
  cursor_ = Cursor();
  update();
  // The toolkit tells a screen reader of the board's focus once this
  // returns; the square is told after that, so it is the one read out.
  QMetaObject::invokeMethod(
      this, [this] { NotifyCursorMoved(this, cursor_.row, cursor_.column); }, Qt::QueuedConnection);
}

void BoardCursor::focusOutEvent(QFocusEvent* event) {
  QWidget::focusOutEvent(event);
  typedColumn_ = 0;
  update();
}

void BoardCursor::paintEvent(QPaintEvent*) {
  if (!hasFocus()) return;
  const Square at = Cursor();
  const qreal ratio = devicePixelRatioF();
  // Worked out in device pixels, so every edge falls on a pixel boundary.
  const QRect square = SquareOnBoard(at.row, at.column);
  const int left = static_cast<int>(std::lround(square.left() * ratio));
  const int top = static_cast<int>(std::lround(square.top() * ratio));
  const int right = static_cast<int>(std::lround((square.right() + 1) * ratio));
  const int bottom = static_cast<int>(std::lround((square.bottom() + 1) * ratio));
  const int inset = DevicePixels(kFrameInset, ratio);
  const int ring = DevicePixels(kRingWidth, ratio);
  const int white = DevicePixels(kWhiteWidth, ratio);
  QPainter painter(this);
  painter.scale(1 / ratio, 1 / ratio);
  QRect frame(QPoint(left + inset, top + inset), QPoint(right - 1 - inset, bottom - 1 - inset));
  for (const auto& [width, colour] :
       {std::pair{ring, Qt::black}, std::pair{white, Qt::white}, std::pair{ring, Qt::black}}) {
    const QRect inner = frame.adjusted(width, width, -width, -width);
    painter.fillRect(QRect(frame.topLeft(), QPoint(frame.right(), inner.top() - 1)), colour);
    painter.fillRect(QRect(QPoint(frame.left(), inner.bottom() + 1), frame.bottomRight()), colour);
    painter.fillRect(
        QRect(QPoint(frame.left(), inner.top()), QPoint(inner.left() - 1, inner.bottom())), colour);
    painter.fillRect(
        QRect(QPoint(inner.right() + 1, inner.top()), QPoint(frame.right(), inner.bottom())),
        colour);
    frame = inner;
  }
}

}  // namespace kavelin
