// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The request gate on its own: what it lets through, what it puts back when
// it refuses, and how long it keeps the pass messages.

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

#include "ui/requests.h"
#include "tests/ui/modal_closer.h"

namespace kavelin {
namespace {

// The settings' four items, checkable as the window's are, with a gate over
// them and the settings they show.
struct Gate {
  Gate() {
    for (QAction* item : {&level1, &level2, &youFirst, &youSecond}) item->setCheckable(true);
  }
  // The marks, as "12FS" with a dot for each one off.
  QString Marks() const {
    return QString(level1.isChecked() ? "1" : ".") + (level2.isChecked() ? "2" : ".") +
           (youFirst.isChecked() ? "F" : ".") + (youSecond.isChecked() ? "S" : ".");
  }

  GameState settings;
  QAction level1, level2, youFirst, youSecond;
  RequestGate gate{settings, SettingItems{&level1, &level2, &youFirst, &youSecond}};
};

// An application-modal box, open as the pass message is while it waits.
struct OpenBox {
  OpenBox() {
    box.setWindowModality(Qt::ApplicationModal);
    box.show();
  }
  QMessageBox box;
};

}  // namespace

class RequestsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { testing::QuietenOffscreenWarnings(); }
  void letThroughWithNoBoxOpen();
  void refusedWhileABoxIsOpen_data();
  void refusedWhileABoxIsOpen();
  void passMessagesLiveUntilTheNextRequest();
};

void RequestsTest::letThroughWithNoBoxOpen() {
  Gate g;
  g.level2.setChecked(true);
  int runs = 0;
  QVERIFY(g.gate.Pass([&] { ++runs; }));
  QCOMPARE(runs, 1);
  // Let through, a request leaves the marks to its handler.
  QCOMPARE(g.Marks(), QString(".2.."));
}

void RequestsTest::refusedWhileABoxIsOpen_data() {
  QTest::addColumn<int>("level");
  QTest::addColumn<int>("youFirst");
  QTest::addColumn<QString>("toggled");
  QTest::addColumn<QString>("marks");
  QTest::newRow("level 2 asked at level 1") << 1 << 1 << "level2" << "1.F.";
  QTest::newRow("level 1 asked at level 2") << 2 << 1 << "level1" << ".2F.";
  QTest::newRow("second asked while first") << 1 << 1 << "youSecond" << "1.F.";
  QTest::newRow("first asked while second") << 2 << 0 << "youFirst" << ".2.S";
  QTest::newRow("the checked item asked again") << 1 << 0 << "level1" << "1..S";
}

// The item the player chose toggled its own mark as it was triggered; the
// refusal puts every mark back as the settings stand.
void RequestsTest::refusedWhileABoxIsOpen() {
  QFETCH(int, level);
  QFETCH(int, youFirst);
  QFETCH(QString, toggled);
  QFETCH(QString, marks);
  Gate g;
  g.settings.Level = level;
  g.settings.YouFirst = static_cast<std::uint8_t>(youFirst);
  g.level1.setChecked(level == 1);
  g.level2.setChecked(level == 2);
  g.youFirst.setChecked(youFirst == 1);
  g.youSecond.setChecked(youFirst == 0);
  QAction* item = toggled == "level1"     ? &g.level1
                  : toggled == "level2"   ? &g.level2
                  : toggled == "youFirst" ? &g.youFirst
                                          : &g.youSecond;
  OpenBox open;
  QCOMPARE(QApplication::activeModalWidget(), &open.box);
  item->toggle();
  int runs = 0;
  QVERIFY(!g.gate.Pass([&] { ++runs; }));
  QCOMPARE(runs, 0);
  QCOMPARE(g.Marks(), marks);
}

// A screen reader may still hold the release of the key that closed a pass
// message: the box outlives its closing and any request refused while another
// box is open, and goes at the next request let through.
void RequestsTest::passMessagesLiveUntilTheNextRequest() {
  Gate g;
  QPointer<QMessageBox> message = new QMessageBox;
  g.gate.KeepUntilNextRequest(message);
  message->setWindowModality(Qt::ApplicationModal);
  message->show();
  message->close();
  QCoreApplication::processEvents();
  QVERIFY(message != nullptr);
  {
    OpenBox open;
    QVERIFY(!g.gate.Pass([] {}));
    QVERIFY(message != nullptr);
  }
  QVERIFY(g.gate.Pass([] {}));
  QVERIFY(message == nullptr);
  // One destroyed already, with its window say, is simply gone.
  QPointer<QMessageBox> gone = new QMessageBox;
  g.gate.KeepUntilNextRequest(gone);
  delete gone;
  QVERIFY(g.gate.Pass([] {}));
}

}  // namespace kavelin

QTEST_MAIN(kavelin::RequestsTest)
#include "requests_test.moc"
