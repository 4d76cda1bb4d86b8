// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Alt pressed alone opens the menu bar with a screen reader listening, which
// has the toolkit's accessibility bridge hand on a copy of every key once
// the screen reader has answered: here the copies come as they do when the
// answer is late, after Alt has been released.

#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include "app/alt_with_screen_reader.h"
#include "tests/ui/window_fixture.h"

namespace kavelin {
namespace {

class AltTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { KeepAltForTheMenuBar(); }
  void altOpensTheMenuBar_data();
  void altOpensTheMenuBar();
};

void AltTest::altOpensTheMenuBar_data() {
  QTest::addColumn<bool>("copiesAfterRelease");
  QTest::newRow("no screen reader") << false;
  QTest::newRow("the screen reader's answer after the release") << true;
}

void AltTest::altOpensTheMenuBar() {
  QFETCH(bool, copiesAfterRelease);
  test_support::Window w;
  w.form->show();
  QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
  QWindow* window = w.form->windowHandle();
  // The real keys, as the window system gives them.
  QTest::keyPress(window, Qt::Key_Alt, Qt::AltModifier);
  QTest::keyRelease(window, Qt::Key_Alt);
  if (copiesAfterRelease) {
    QCoreApplication::postEvent(window,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier));
    QCoreApplication::postEvent(window,
                                new QKeyEvent(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier));
  }
  QCoreApplication::processEvents();
  QVERIFY2(w.form->menuBar()->activeAction() != nullptr, "Alt did not open the menu bar");
  QCOMPARE(w.form->menuBar()->activeAction()->text(), w.form->menuBar()->actions().first()->text());
}

}  // namespace
}  // namespace kavelin

QTEST_MAIN(kavelin::AltTest)
#include "alt_test.moc"
