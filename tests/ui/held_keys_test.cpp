// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How long a closed box lives when a screen reader's bridge holds its keys:
// gone as soon as no key can still be held for its window, kept while one
// may be.

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QWindow>

#include <deque>
#include <memory>
#include <utility>

#include "tests/ui/modal_closer.h"
#include "ui/held_keys.h"

namespace kavelin {
namespace {

// A bridge as the toolkit's: it holds every key that comes to a window from
// the window system, and hands each on to its window, or drops it, when told.
class Bridge final : public QObject {
 public:
  Bridge() { qApp->installEventFilter(this); }

  void HandOn() {
    auto [window, key] = std::move(held.front());
    held.pop_front();
    if (window != nullptr) QCoreApplication::postEvent(window, key.release());
    QCoreApplication::processEvents();
  }
  void Drop() { held.pop_front(); }

  std::deque<std::pair<QPointer<QObject>, std::unique_ptr<QKeyEvent>>> held;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if ((event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease) ||
        !event->spontaneous()) {
      return false;
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    held.emplace_back(watched, std::make_unique<QKeyEvent>(key->type(), key->key(),
                                                           key->modifiers(), key->text()));
    return true;
  }
};

// A pass message, open and watched.
struct Box {
  Box() {
    box = new QMessageBox(QMessageBox::NoIcon, "Kavelin", "message", QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    box->setWindowModality(Qt::ApplicationModal);
    DeleteOnceNoKeyIsHeld(*box);
    box->show();
    window = box->windowHandle();
  }
  ~Box() { delete box.data(); }
  // Whether the box is still there once every event due has been handled.
  bool ClosedButAlive() {
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return box != nullptr && box->isHidden();
  }

  QPointer<QMessageBox> box;
  QWindow* window;
};

}  // namespace

class HeldKeysTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { test_support::QuietenOffscreenWarnings(); }
  void goneOnceItsKeysAreHandedOn();
  void keptWhileAKeyIsHeld();
  void keptWhenTheBridgeBeganAfterIt();
};

// With no bridge, and with one that hands on the press and then the release
// of the Return that closed it; also when the release comes to another
// window, the box it was pressed in having gone.
void HeldKeysTest::goneOnceItsKeysAreHandedOn() {
  {
    Box b;
    QTest::keyClick(b.window, Qt::Key_Return);
    QTRY_VERIFY(b.box == nullptr);
  }
  {
    Bridge bridge;
    Box b;
    QTest::keyClick(b.window, Qt::Key_Return);
    QCOMPARE(bridge.held.size(), 2U);
    bridge.HandOn();
    // The release is still held for the box's window.
    QVERIFY(b.ClosedButAlive());
    bridge.HandOn();
    QTRY_VERIFY(b.box == nullptr);
  }
  {
    QWidget other;
    other.show();
    Box b;
    QTest::keyPress(b.window, Qt::Key_Return);
    QVERIFY(b.ClosedButAlive());
    QTest::keyRelease(other.windowHandle(), Qt::Key_Return);
    QTRY_VERIFY(b.box == nullptr);
  }
}

// The reader kept the release for itself: nothing says it will not come, so
// the box stays for its owner to delete.
void HeldKeysTest::keptWhileAKeyIsHeld() {
  Bridge bridge;
  Box b;
  QTest::keyClick(b.window, Qt::Key_Return);
  bridge.HandOn();
  bridge.Drop();
  QVERIFY(b.ClosedButAlive());
}

// A bridge whose filter stands before the box's sees the keys first: the
// box cannot count what it holds.
void HeldKeysTest::keptWhenTheBridgeBeganAfterIt() {
  Box b;
  Bridge bridge;
  QTest::keyClick(b.window, Qt::Key_Return);
  bridge.HandOn();
  bridge.HandOn();
  QVERIFY(b.ClosedButAlive());
}

}  // namespace kavelin

QTEST_MAIN(kavelin::HeldKeysTest)
#include "held_keys_test.moc"
