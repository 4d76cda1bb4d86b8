// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/board_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>

#include <array>

#include "assets/board_geometry.h"
#include "core/board.h"
#include "ui/board_cursor.h"
#include "ui/board_narration.h"
#include "ui/client_area.h"
#include "ui/picture.h"

namespace kavelin {
namespace {

// Squares in reading order, as drawn: row by row from the top, and in a
// row from column 3 on the left to column 1 on the right.
int IndexOf(int row, int column) { return (row - 1) * kColumns + (kColumns - column); }
// Undoes IndexOf(): with three columns, index 5 gives row 5 / 3 + 1 = 2 and column 3 - 5 % 3 = 1,
// and IndexOf(2, 1) is 3 + 2 = 5 again.
Square SquareAt(int index) { return {index / kColumns + 1, kColumns - index % kColumns}; }

// One square of the board. It has no object of its own; the board owns it.
class AccessibleSquare final : public QAccessibleInterface, public QAccessibleActionInterface {
 public:
  AccessibleSquare(BoardCursor* board, int index) : board_(board), index_(index) {}

  bool isValid() const override { return board_ != nullptr; }
  QObject* object() const override { return nullptr; }
  QWindow* window() const override { return board_->window()->windowHandle(); }
  QAccessibleInterface* parent() const override {
    return QAccessible::queryAccessibleInterface(board_);
  }
  QAccessibleInterface* child(int) const override { return nullptr; }
  int childCount() const override { return 0; }
  int indexOfChild(const QAccessibleInterface*) const override { return -1; }
  QAccessibleInterface* childAt(int, int) const override { return nullptr; }

  // Nothing is stored: the name is put together from the board's present occupant at each call, so
  // a square needs no update when a piece moves.
  QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name) return {};
    const Square at = SquareAt(index_);
    return SquareReadOut(at.row, at.column, board_->Occupant(at.row, at.column));
  }
  void setText(QAccessible::Text, const QString&) override {}
  QRect rect() const override {
    const Square at = SquareAt(index_);
    const QRect square = SquareOnBoard(at.row, at.column);
    // Accessibility clients work in screen coordinates, while SquareOnBoard() counts from the
    // board's own corner; only the corner needs mapping, the size stays.
    return QRect(board_->mapToGlobal(square.topLeft()), square.size());
  }
  QAccessible::Role role() const override { return QAccessible::Cell; }
  QAccessible::State state() const override {
    QAccessible::State state;
    state.focusable = true;
    const Square at = SquareAt(index_);
    const Square cursor = board_->Cursor();
    // The cursor keeps its square while the board lacks the keyboard focus, so standing on that
    // square is not enough to be focused.
    state.focused = board_->hasFocus() && cursor.row == at.row && cursor.column == at.column;
    return state;
  }
  void* interface_cast(QAccessible::InterfaceType type) override {
    // The cast must come before the pointer turns into void*: the action interface is the second
    // base, and its address differs from that of the object.
    return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                : nullptr;
  }

  QStringList actionNames() const override { return {pressAction()}; }
  void doAction(const QString& action) override {
    if (action != pressAction()) return;
    const Square at = SquareAt(index_);
    // Sends the same signal as Enter, but for this square, and leaves the cursor where it is.
    board_->PressSquare(at.row, at.column);
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  // Becomes null by itself when the board is destroyed, which is what isValid() reports.
  QPointer<BoardCursor> board_;
  int index_;
};

// Presents one widget as a table of squares that are not widgets. Each square is made when first
// asked for and then kept by its id, so a client meets the same interface each time.
class AccessibleBoard final : public QAccessibleWidget {
 public:
  explicit AccessibleBoard(BoardCursor* board) : QAccessibleWidget(board, QAccessible::Table) {}
  // The squares have no QObject whose end would remove them from Qt's cache, so the board removes
  // those it registered; an id of 0 marks a square never asked for.
  ~AccessibleBoard() override {
    for (QAccessible::Id id : squares_) {
      if (id != 0) QAccessible::deleteAccessibleInterface(id);
    }
  }

  QString text(QAccessible::Text t) const override {
    return t == QAccessible::Name ? QStringLiteral("盤") : QAccessibleWidget::text(t);
  }
  int childCount() const override { return kCells; }
  QAccessibleInterface* child(int index) const override {
    if (index < 0 || index >= kCells) return nullptr;
    // Registering hands the new square to Qt's cache, which owns it from then on; only the id
    // stays here, in a mutable array because this method is const.
    QAccessible::Id& id = squares_[static_cast<std::size_t>(index)];
    if (id == 0)
      id = QAccessible::registerAccessibleInterface(new AccessibleSquare(Board(), index));
    return QAccessible::accessibleInterface(id);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    for (int index = 0; index < kCells; ++index) {
      // A square not yet made cannot be the one sought, so the search passes over it instead of
      // creating it.
      if (squares_[static_cast<std::size_t>(index)] != 0 &&
          QAccessible::accessibleInterface(squares_[static_cast<std::size_t>(index)]) == child) {
        return index;
      }
    }
    return -1;
  }
  QAccessibleInterface* childAt(int x, int y) const override {
    const QPoint at = Board()->mapFromGlobal(QPoint(x, y));
    // Points outside the board are turned away first, so SquareUnder() is asked only about points
    // on it.
    if (!Board()->rect().contains(at)) return nullptr;
    const Square square = SquareUnder(at);
    return child(IndexOf(square.row, square.column));
  }
  QAccessibleInterface* focusChild() const override {
    if (!Board()->hasFocus()) return nullptr;
    const Square at = Board()->Cursor();
    return child(IndexOf(at.row, at.column));
  }

 private:
  // The cast holds because the constructor takes nothing but a BoardCursor.
  BoardCursor* Board() const { return static_cast<BoardCursor*>(widget()); }
  mutable std::array<QAccessible::Id, kCells> squares_{};
};

// The area that holds the board: the same children as ever, less the
// pictures, which the board's squares stand for.
class AccessibleClientArea final : public QAccessibleWidget {
 public:
  explicit AccessibleClientArea(ClientArea* area) : QAccessibleWidget(area) {}

  int childCount() const override { return static_cast<int>(Children().size()); }
  QAccessibleInterface* child(int index) const override {
    // The list is built anew at each call, so an index is good only until the area's children
    // change.
    const QList<QWidget*> children = Children();
    if (index < 0 || index >= children.size()) return nullptr;
    return QAccessible::queryAccessibleInterface(children[index]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (child == nullptr) return -1;
    // An interface without an object, such as a square's, casts to null, which the list never
    // holds, and so gives -1.
    return static_cast<int>(Children().indexOf(qobject_cast<QWidget*>(child->object())));
  }

 private:
  QList<QWidget*> Children() const {
    QList<QWidget*> children;
    for (QObject* object : widget()->children()) {
      auto* child = qobject_cast<QWidget*>(object);
      // Child widgets that are windows of their own, such as dialogs, are left out along with the
      // pictures.
      if (child != nullptr && !child->isWindow() && qobject_cast<Picture*>(child) == nullptr) {
        children.append(child);
      }
    }
    return children;
  }
};

// Qt calls this factory when it needs an interface for an object; null leaves any other class to
// Qt's remaining factories.
QAccessibleInterface* BoardAccessibility(const QString&, QObject* object) {
  if (auto* board = qobject_cast<BoardCursor*>(object)) return new AccessibleBoard(board);
  if (auto* area = qobject_cast<ClientArea*>(object)) return new AccessibleClientArea(area);
  return nullptr;
}

void Notify(BoardCursor* board, QAccessible::Event type, int row, int column) {
  if (!QAccessible::isActive()) return;
  QAccessibleEvent event(board, type);
  // The event names the board plus a child index, so the index has to follow the same order as
  // AccessibleBoard::child().
  event.setChild(IndexOf(row, column));
  QAccessible::updateAccessibility(&event);
}

}  // namespace

// Any occupant other than kHuman or kComputer reads as an empty square.
QString SquareReadOut(int row, int column, int occupant) {
  const char* what = occupant == kHuman ? "歩" : occupant == kComputer ? "と" : "空き";
  return QString::fromStdString(SquareText(row, column)) + " " + what;
}

void InstallBoardAccessibility() {
  // The static's initialiser runs once, however many boards and areas call this, so the factory is
  // not installed twice.
  static const bool installed = [] {
    QAccessible::installFactory(BoardAccessibility);
    return true;
  }();
  (void)installed;
}

// Carries no text: a reader asks for the name afresh, so the board's occupant has to be up to date
// before this call.
void NotifySquareChanged(BoardCursor* board, int row, int column) {
  Notify(board, QAccessible::NameChanged, row, column);
}

void NotifyCursorMoved(BoardCursor* board, int row, int column) {
  // A cursor moved while the board lacks the focus is not announced; BoardCursor::focusInEvent()
  // reports its square once the focus arrives.
  if (board->hasFocus()) Notify(board, QAccessible::Focus, row, column);
}

}  // namespace kavelin
