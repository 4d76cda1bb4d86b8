// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program ends when its main window closes, by each way of closing it
// and at the moments that once kept it running without a window: a menu
// open, and the About box taken from the still-open ヘルプ menu in the very
// dispatch that closes the window.

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <functional>

#include "app/quit_with_window.h"
#include "tests/ui/window_fixture.h"

namespace kavelin {
namespace {

// The longest the event loop may run on once the window has closed.
constexpr int kEndWithinMs = 5000;
// Each case this many times: the moment is set up differently by each run's
// timing of the menu's opening.
constexpr int kRuns = 20;

enum class Moment { kIdle, kMenuOpen, kAboutTakenAtOnce };

class QuitTest : public QObject {
  Q_OBJECT

 private slots:
  void endsWithItsWindow_data();
  void endsWithItsWindow();
};

void QuitTest::endsWithItsWindow_data() {
  QTest::addColumn<int>("way");
  QTest::addColumn<int>("moment");
  const char* ways[] = {"close button", "exit item", "window manager close"};
  const char* moments[] = {"idle", "menu open", "About taken at once"};
  for (int way = 0; way < 3; ++way) {
    for (int moment = 0; moment < 3; ++moment) {
      QTest::newRow(QByteArray(ways[way]) + ", " + moments[moment]) << way << moment;
    }
  }
}

void QuitTest::endsWithItsWindow() {
  QFETCH(int, way);
  QFETCH(int, moment);
  for (int run = 0; run < kRuns; ++run) {
    test_support::Window w;
    QuitWhenClosed(*w.form);
    w.form->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    TForm1& form = *w.form;
    const std::function<void()> close = [&form, way] {
      if (way == 0) form.BitBtn1->click();
      if (way == 1) form.Exit1->trigger();
      if (way == 2) form.windowHandle()->close();
    };
    bool outlived = false;
    QTimer::singleShot(0, &form, [&] {
      if (static_cast<Moment>(moment) != Moment::kIdle)
        form.Help1->popup(form.mapToGlobal(QPoint(40, 20)));
      QTimer::singleShot(0, &form, [&] {
        close();
        if (static_cast<Moment>(moment) == Moment::kAboutTakenAtOnce) {
          // The loop is held a moment, as a busy machine holds it, and the
          // About box is taken in the same dispatch.
          QThread::msleep(20);
          form.About1->trigger();
        }
      });
    });
    // The window gone and the loop still running: the program would run on
    // unseen. Every window is closed so the next run starts afresh.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [&] {
      outlived = true;
      for (QWidget* window : QApplication::topLevelWidgets()) window->close();
      QCoreApplication::exit(1);
    });
    watchdog.start(kEndWithinMs);
    const int status = QApplication::exec();
    QVERIFY2(!outlived, qPrintable(QString("run %1: the event loop outlived the window").arg(run)));
    QCOMPARE(status, 0);
    QVERIFY(!form.isVisible());
  }
}

}  // namespace
}  // namespace kavelin

QTEST_MAIN(kavelin::QuitTest)
#include "quit_test.moc"
