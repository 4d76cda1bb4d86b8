// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program as the user starts it, on a real X server: the window is found
// and read from screenshots and played with real pointer and key events
// (XTest). Run under xvfb-run; the program's path is the first argument.

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include "assets/artwork.h"
#include "assets/board_geometry.h"
#include "core/board.h"
#include "tests/ui/fake_input.h"
#include "tests/ui/game_on_screen.h"

namespace kavelin {
namespace {

using test_support::FakeInput;

QString programPath;

using test_support::Game;
using test_support::kBrown;
using test_support::kOlive;
using test_support::ReadBoard;
using test_support::Screenshot;
const QString kStart = test_support::kStartBoard;
// The part of the screen where the window, its menus and its boxes open:
// the window at (110, 5), the boxes in the middle of a 1280 × 1024 screen.
const QSize kArea(900, 700);

// Every column three human pieces, three computer pieces, three empty.
bool ValidPosition(const QString& board) {
  const QStringList rows = board.split(' ');
  if (rows.size() != 9) return false;
  for (int column = 0; column < 3; ++column) {
    int h = 0, c = 0, empty = 0;
    for (const QString& row : rows) {
      h += row[column] == 'h';
      c += row[column] == 'c';
      empty += row[column] == '.';
    }
    if (h != 3 || c != 3 || empty != 3) return false;
  }
  return true;
}

// The screen once two shots 50 ms apart agree, or after 2 s.
QImage StillScreen() {
  QImage last = Screenshot(kArea);
  for (int i = 0; i < 40; ++i) {
    QTest::qWait(50);
    QImage next = Screenshot(kArea);
    if (next == last) return next;
    last = std::move(next);
  }
  return last;
}

// The bounding box of the pixels that differ between two screenshots, inside
// `within`.
QRect ChangedArea(const QImage& before, const QImage& after, const QRect& within) {
  QRect changed;
  const QRect area = within.intersected(before.rect());
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (before.pixel(x, y) != after.pixel(x, y)) changed |= QRect(x, y, 1, 1);
    }
  }
  return changed;
}

// 新規対局, once the game shows it has begun: the turn panel, empty
// before the first game, tells whose turn it is.
bool StartGame(FakeInput& input, const Game& game) {
  const QRect turnPanel(game.InClient(QPoint(304, 224)), QSize(137, 49));
  const QImage before = Screenshot(kArea).copy(turnPanel);
  input.Click(game.NewGameButton());
  return game.WaitForChange(turnPanel, before);
}

// The pass box and the About box open in the middle of the screen.
QPoint ScreenCentre() { return QGuiApplication::primaryScreen()->geometry().center(); }

}  // namespace

class X11Test : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY2(FakeInput().ok(), "no X display for XTest"); }
  void playedWithThePointer();
  void sharpAtTwiceTheDensity_data();
  void sharpAtTwiceTheDensity();
  void survivesAnEventStorm();
  void writesNothingToDisk();
};

void X11Test::playedWithThePointer() {
  FakeInput input;
  Game game(programPath);
  QVERIFY2(game.WaitForWindow(), "the window did not appear");
  // Where it was designed to stand, with no window manager to frame it.
  QCOMPARE(game.client.x(), 110);
  QVERIFY(game.client.y() > 5 && game.client.y() < 60);
  const QImage shot = Screenshot(kArea);
  shot.save("x11-start.png");
  QCOMPARE(ReadBoard(shot, game.client), kStart);
  // The board's tiles are framed in black, two pixels between neighbours.
  const QPoint board = game.client + kBoardCorner;
  QCOMPARE(shot.pixel(board + QPoint(0, 200)), qRgb(0, 0, 0));
  QCOMPARE(shot.pixel(board + QPoint(kSquareSize - 1, 200)), qRgb(0, 0, 0));
  QCOMPARE(shot.pixel(board + QPoint(kSquareSize, 200)), qRgb(0, 0, 0));
  QCOMPARE(shot.pixel(board + QPoint(kSquareSize + 1, 200)), kBrown);
  // At 96 dpi the window shows the committed pictures, pixel for pixel: the
  // empty rows of the board, and a piece of each side.
  const QRect emptyRows(0, 3 * kSquareSize, kBoardWidth, 3 * kSquareSize);
  QCOMPARE(shot.copy(emptyRows.translated(board)),
           QImage(":/board.png").convertToFormat(QImage::Format_RGB32).copy(emptyRows));
  QCOMPARE(shot.copy(SquareOnBoard(9, 1).translated(board)),
           QImage(":/human.png").convertToFormat(QImage::Format_RGB32));
  QCOMPARE(shot.copy(SquareOnBoard(1, 3).translated(board)),
           QImage(":/computer.png").convertToFormat(QImage::Format_RGB32));

  // Before a game a click on a piece does nothing. The program takes its
  // input in order, so once 新規対局, clicked after it, has shown the turn,
  // the click was taken too, and the board must still be the start.
  input.Click(game.Cell(7, 1));
  QVERIFY2(StartGame(input, game), "新規対局 did not start a game");
  QCOMPARE(game.Board(), kStart);

  // Then the human piece on row 7 of column 1: it steps to row 6, and one
  // computer piece answers from row 3 to row 4.
  input.Click(game.Cell(7, 1));
  const QString after = game.BoardAfter(kStart);
  Screenshot(kArea).save("x11-after-click.png");
  QVERIFY2(QRegularExpression("^ccc ccc (.cc|c.c|cc.) (c..|.c.|..c) ... ..h hh. hhh hhh$")
               .match(after)
               .hasMatch(),
           qPrintable(after));

  // 閉じる ends the program.
  input.Click(game.CloseButton());
  QVERIFY(game.process.waitForFinished(5000));
  QCOMPARE(game.process.exitStatus(), QProcess::NormalExit);
  QCOMPARE(game.process.exitCode(), 0);
}

void X11Test::sharpAtTwiceTheDensity_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("QT_SCALE_FACTOR=2") << "QT_SCALE_FACTOR";
  QTest::newRow("Xft.dpi 192") << "Xft.dpi";
}

// At twice the density the pictures are drawn on the device pixels: the
// board's empty rows and the pieces are exactly what the drawing code makes
// at 2, and the edge of each tile's frame is sharp, with no blended pixel.
void X11Test::sharpAtTwiceTheDensity() {
  QFETCH(QString, how);
  if (QGuiApplication::primaryScreen()->size().height() < 1300) {
    QFAIL("needs a screen of 1300 pixels or more in height");
  }
  FakeInput input;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("QT_SCALE_FACTOR");
  if (how == "QT_SCALE_FACTOR") {
    environment.insert("QT_SCALE_FACTOR", "2");
  } else {
    input.SetResources("Xft.dpi:\t192\n");
  }
  Game game(programPath, {}, environment);
  const bool found = game.WaitForWindow(2);
  input.SetResources("");
  QVERIFY2(found, "the window did not appear");
  QCOMPARE(game.client.x(), 220);
  const QImage shot = game.Shot();
  shot.save(QString("x11-at-2x-%1.png").arg(how));
  QCOMPARE(ReadBoard(shot, game.client, 2), kStart);

  const QPoint board = game.InClient(kBoardCorner);
  const QImage drawn = art::DrawBoard(2).convertToFormat(QImage::Format_RGB32);
  const QRect emptyRows(0, 2 * 3 * kSquareSize, 2 * kBoardWidth, 2 * 3 * kSquareSize);
  QCOMPARE(shot.copy(emptyRows.translated(board)), drawn.copy(emptyRows));
  QCOMPARE(
      shot.copy(QRect(board + 2 * SquareOnBoard(9, 1).topLeft(), 2 * SquareOnBoard(9, 1).size())),
      art::DrawPiece(kHuman, 2).convertToFormat(QImage::Format_RGB32));
  QCOMPARE(
      shot.copy(QRect(board + 2 * SquareOnBoard(1, 3).topLeft(), 2 * SquareOnBoard(1, 3).size())),
      art::DrawPiece(kComputer, 2).convertToFormat(QImage::Format_RGB32));
  // One window pixel of black frame is two device pixels, then brown at once.
  for (int y = emptyRows.top() + 4; y < emptyRows.bottom() - 4; ++y) {
    if ((y / 2) % kSquareSize < 2 || (y / 2) % kSquareSize > kSquareSize - 3)
      continue;  // a tile's top or bottom frame
    QCOMPARE(shot.pixel(board + QPoint(0, y)), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(board + QPoint(1, y)), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(board + QPoint(2, y)), kBrown);
  }
  QSet<QRgb> colours;
  const QImage rows = shot.copy(emptyRows.translated(board));
  for (int y = 0; y < rows.height(); ++y) {
    for (int x = 0; x < rows.width(); ++x) colours.insert(rows.pixel(x, y));
  }
  QCOMPARE(colours, (QSet<QRgb>{qRgb(0, 0, 0), kBrown}));
  // The layout keeps its proportions: the turn panel is twice its size.
  QVERIFY(shot.pixel(game.InClient(QPoint(304, 224)) + QPoint(4, 4)) == qRgb(255, 255, 0));
  QVERIFY(shot.pixel(game.InClient(QPoint(304 + 137, 224 + 49)) - QPoint(4, 4)) ==
          qRgb(255, 255, 0));
  QVERIFY(shot.pixel(game.InClient(QPoint(304 + 137, 224 + 49)) + QPoint(4, 4)) == kOlive);

  input.Click(game.CloseButton());
  QVERIFY(game.process.waitForFinished(5000));
}

// Thousands of real events: clicks and double clicks on every cell, the New
// game button, the setting items of the menu, Enter and Esc for the pass
// box, and clicks that arrive while a box is open. The program must still
// be alive and sound afterwards, and hold no more memory than before.
void X11Test::survivesAnEventStorm() {
  FakeInput input;
  Game game(programPath);
  QVERIFY(game.WaitForWindow());
  QRandomGenerator random(20261216);
  const QPoint centre = ScreenCentre();
  const auto closeAnyBox = [&] {
    input.MoveTo(centre);
    input.Press(random.bounded(2) == 0 ? FakeInput::Key::kReturn : FakeInput::Key::kEscape);
  };
  // The menu: ファイル, then ゲームレベル or 先手？後手？, then one of the two
  // settings there. Each popup is found as the area of the screen it changed.
  const QPoint fileMenu(110 + 24, (5 + game.client.y()) / 2);
  const auto chooseSettingItem = [&] {
    // Only a screen at rest tells the popup from moves still being made.
    const QImage closed = StillScreen();
    input.Click(fileMenu);
    const QImage open = StillScreen();
    const QRect popup = ChangedArea(closed, open, QRect(0, game.client.y(), 900, 700));
    // Three items of some 20 pixels each; anything else is not the menu.
    if (popup.height() < 45 || popup.height() > 120 || popup.width() > 300) {
      input.Press(FakeInput::Key::kEscape);
      return;
    }
    const int submenu = random.bounded(2);
    const int itemHeight = popup.height() / 3;
    input.Click(QPoint(popup.left() + 30, popup.top() + itemHeight * submenu + itemHeight / 2));
    // The submenu, once it has opened and stands still.
    game.WaitForChange(QRect(QPoint(), kArea), open);
    const QRect sub = ChangedArea(open, StillScreen(), QRect(popup.right() + 1, 0, 900, 700));
    if (sub.height() < 30 || sub.height() > 90 || sub.width() > 300) {
      input.Press(FakeInput::Key::kEscape);
      input.Press(FakeInput::Key::kEscape);
      return;
    }
    const int choice = random.bounded(2);
    input.Click(QPoint(sub.left() + 30, sub.top() + sub.height() / 2 * choice + sub.height() / 4));
    // The menus closed, and the new game begun if the choice was new.
    StillScreen();
  };
  // The level panel shows when a level item was chosen and taken.
  const QRect levelPanel(game.client + QPoint(288, 56), QSize(169, 41));
  int levelChanges = 0;
  const auto chooseSetting = [&] {
    const QImage levelBefore = Screenshot(kArea).copy(levelPanel);
    chooseSettingItem();
    if (Screenshot(kArea).copy(levelPanel) != levelBefore) ++levelChanges;
  };

  // Warm up with one game's worth of clicks, then take the memory.
  input.Click(game.NewGameButton());
  for (int i = 0; i < 300; ++i) {
    input.Click(game.Cell(random.bounded(2, 10), random.bounded(1, 4)));
    if (i % 10 == 0) closeAnyBox();
  }
  closeAnyBox();
  StillScreen();
  const long before = game.ResidentKiB();
  QVERIFY(before > 0);

  constexpr int kEvents = 4000;
  int clicks = 0, doubleClicks = 0, newGames = 0, settings = 0, boxKeys = 0;
  for (int i = 0; i < kEvents; ++i) {
    const int kind = random.bounded(100);
    if (kind < 70) {
      input.Click(game.Cell(random.bounded(1, 10), random.bounded(1, 4)));
      ++clicks;
    } else if (kind < 80) {
      input.Click(game.Cell(random.bounded(1, 10), random.bounded(1, 4)), 2);
      ++doubleClicks;
    } else if (kind < 84) {
      input.Click(game.NewGameButton());
      ++newGames;
    } else if (kind < 85) {
      chooseSetting();
      ++settings;
    } else {
      closeAnyBox();
      ++boxKeys;
    }
    if (i % 200 == 0) {
      // Lets the process's end, if it came, be noticed.
      QCoreApplication::processEvents();
      QVERIFY2(
          game.process.state() == QProcess::Running,
          qPrintable(QString("the program ended in the storm, after event %1: %2 %3")
                         .arg(i)
                         .arg(game.process.exitStatus() == QProcess::NormalExit ? "exit status"
                                                                                : "crashed, signal")
                         .arg(game.process.exitCode())));
    }
  }
  for (int i = 0; i < 5; ++i) closeAnyBox();
  // Every event taken and drawn: the screen at rest on a board with no box
  // over it.
  QImage shot = StillScreen();
  for (int i = 0; i < 50 && !ValidPosition(ReadBoard(shot, game.client)); ++i) {
    QTest::qWait(100);
    shot = StillScreen();
  }
  QCOMPARE(game.process.state(), QProcess::Running);
  shot.save("x11-after-storm.png");
  const QString board = ReadBoard(shot, game.client);
  QVERIFY2(ValidPosition(board), qPrintable(board));
  const long after = game.ResidentKiB();
  qInfo(
      "storm: %d events (%d clicks, %d double clicks, %d new games, %d menu settings of "
      "which %d changed the level, %d Enter/Esc), VmRSS %ld KiB before, %ld KiB after",
      kEvents, clicks, doubleClicks, newGames, settings, levelChanges, boxKeys, before, after);
  QVERIFY2(levelChanges > 0, "no menu choice reached the game");
  // A sanitizer build holds freed memory back on purpose; leaks are its own
  // checker's to find there.
  if (!qEnvironmentVariableIsSet("KAVELIN_SANITIZED")) {
    QVERIFY2(after - before < 4 * 1024, "VmRSS grew by 4 MiB or more in the storm");
  }

  input.Click(game.CloseButton());
  QVERIFY(game.process.waitForFinished(5000));
  QCOMPARE(game.process.exitCode(), 0);
}

// A short game under strace: the program must not open a file for writing,
// nor create, rename or remove one, outside /dev.
void X11Test::writesNothingToDisk() {
  QTemporaryDir scratch;
  QVERIFY(scratch.isValid());
  const QString trace = scratch.filePath("trace");
  // A desktop session gives every program a private runtime directory;
  // without one the toolkit makes its own in /tmp before the program runs.
  QTemporaryDir runtime;
  QVERIFY(runtime.isValid());
  QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_RUNTIME_DIR", runtime.path());
  // LeakSanitizer cannot run under ptrace; in a sanitizer build it would
  // fail the exit status for that alone.
  environment.insert("ASAN_OPTIONS", "detect_leaks=0");
  FakeInput input;
  Game game("strace",
            {"-f", "-qq", "-o", trace, "-e",
             "trace=open,openat,openat2,creat,mkdir,mkdirat,rename,renameat,renameat2,"
             "unlink,unlinkat,link,linkat,symlink,symlinkat,truncate,ftruncate,chmod,"
             "fchmodat",
             programPath},
            environment);
  QVERIFY(game.WaitForWindow());
  QVERIFY2(StartGame(input, game), "新規対局 did not start a game");
  for (int column = 1; column <= 3; ++column) {
    const QString before = game.Board();
    input.Click(game.Cell(7, column));
    game.BoardAfter(before);
  }
  input.Click(game.CloseButton());
  QVERIFY(game.process.waitForFinished(10000));
  QCOMPARE(game.process.exitCode(), 0);

  QFile log(trace);
  QVERIFY(log.open(QIODevice::ReadOnly));
  const QByteArray calls = log.readAll();
  QVERIFY2(calls.contains("openat("), "strace saw no file opened at all");
  QStringList writes;
  const QRegularExpression path("\"([^\"]*)\"");
  for (const QByteArray& line : calls.split('\n')) {
    const QString call = QString::fromUtf8(line);
    if (call.contains("= -1") || call.contains("ENOENT") || call.isEmpty()) continue;
    const QString file = path.match(call).captured(1);
    if (file.startsWith("/dev/")) continue;
    const bool opensToWrite = call.contains(QRegularExpression("\\bopen(at2?)?\\(")) &&
                              call.contains(QRegularExpression("O_WRONLY|O_RDWR|O_CREAT|O_TRUNC"));
    const bool changesTheTree =
        call.contains(QRegularExpression("\\b(creat|mkdir|mkdirat|rename|renameat2?|unlink|"
                                         "unlinkat|link|linkat|symlink|symlinkat|truncate|"
                                         "ftruncate|chmod|fchmodat)\\("));
    if (opensToWrite || changesTheTree) writes.append(call.section(' ', 1));
  }
  QVERIFY2(writes.isEmpty(), qPrintable(writes.join('\n')));
  QVERIFY(QDir(runtime.path()).isEmpty());
}

}  // namespace kavelin

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  kavelin::X11Test test;
  return kavelin::test_support::RunWithProgram(test, argc, argv, kavelin::programPath);
}

#include "x11_test.moc"
