// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/ui/game_on_screen.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QTest>

namespace kavelin::test_support {

// Runs the game as a child process and follows it from outside, through screenshots and /proc. The
// constructor only begins the start; WaitForWindow has to succeed before client holds a place
// found on the screen. It polls FindClientArea, which accepts a place only where ReadBoard makes
// out every square. Colours are compared exactly, so each shot is converted to RGB32, whose pixels
// read as opaque like those of qRgb.
QImage Screenshot(QSize area) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (area.isEmpty()) area = screen->size() * screen->devicePixelRatio();
  return screen->grabWindow(0, 0, 0, area.width(), area.height())
      .toImage()
      .convertToFormat(QImage::Format_RGB32);
}

// Gives nine rows of columns 3, 2, 1, parted by spaces: 35 characters. A square is sampled at 49 x
// 49 = 2401 points, scale pixels apart, so the limits hold at any scale: 600 piece points with 20
// red read 'c', with 5 red 'h'; 100 piece and 2100 brown read '.'. One sample outside the shot
// empties the whole result.
QString ReadBoard(const QImage& shot, QPoint client, int scale) {
  QString board;
  for (int row = 1; row <= 9; ++row) {
    if (row > 1) board += ' ';
    for (int column = 3; column >= 1; --column) {
      const QPoint cell = client + scale * SquareInClient(row, column).topLeft();
      int piece = 0;
      int red = 0;
      int brown = 0;
      for (int y = 2; y < 51; ++y) {
        for (int x = 2; x < 51; ++x) {
          const QPoint at = cell + scale * QPoint(x, y);
          if (!shot.valid(at)) return QString();
          const QRgb pixel = shot.pixel(at);
          piece += pixel == kPiece;
          red += pixel == kRed;
          brown += pixel == kBrown;
        }
      }
      board += piece > 500 ? (red > 10 ? 'c' : 'h') : (brown > 2000 ? '.' : '?');
    }
  }
  return board;
}

std::optional<QPoint> FindClientArea(const QImage& shot, int scale) {
  const QPoint corner = scale * kBoardCorner;
  const QRgb black = qRgb(0, 0, 0);
  // Starting at the corner's own offset keeps client from going negative.
  for (int y = corner.y(); y < shot.height(); ++y) {
    for (int x = corner.x(); x < shot.width(); ++x) {
      // A quick test for black with olive to its left and above; only such a pixel is worth the
      // full board read below.
      if (shot.pixel(x, y) != black || shot.pixel(x - 1, y) != kOlive ||
          shot.pixel(x, y - 1) != kOlive) {
        continue;
      }
      const QPoint client = QPoint(x, y) - corner;
      if (shot.pixel(client) != kOlive) continue;
      const QString board = ReadBoard(shot, client, scale);
      if (!board.isEmpty() && !board.contains('?')) return client;
    }
  }
  return std::nullopt;
}

Game::Game(const QString& program, const QStringList& arguments,
           const QProcessEnvironment& environment, const QString& errorFile) {
  if (errorFile.isEmpty()) {
    process.setProcessChannelMode(QProcess::ForwardedChannels);
  } else {
    process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process.setStandardErrorFile(errorFile);
  }
  process.setProcessEnvironment(environment);
  process.start(program, arguments);
}

Game::~Game() {
  if (process.state() != QProcess::NotRunning) {
    process.kill();
    process.waitForFinished(5000);
  }
}

bool Game::WaitForWindow(int windowScale) {
  scale = windowScale;
  if (!process.waitForStarted(5000)) return false;
  // By the clock: a shot of the whole screen may itself take a good part
  // of a second on a busy machine.
  QElapsedTimer clock;
  clock.start();
  while (clock.elapsed() < 20000) {
    QTest::qWait(50);
    if (const std::optional<QPoint> found = FindClientArea(Shot(), scale)) {
      client = *found;
      return true;
    }
  }
  return false;
}

// Gives up after 100 tries, at least 5 s, and then returns the last reading even if it is
// unchanged or holds '?', so the caller has to check it.
QString Game::BoardAfter(const QString& before) const {
  QString board = before;
  // A compositor may show a frame half drawn; a square that reads as
  // nothing is no answer yet.
  for (int i = 0; i < 100 && (board == before || board.contains('?')); ++i) {
    QTest::qWait(50);
    board = Board();
  }
  return board;
}

bool Game::WaitForChange(QRect area, const QImage& before, int ms) const {
  QElapsedTimer clock;
  clock.start();
  // The shot is compared before the clock is read, so even an ms of 0 gets one look. An image of
  // another size than area counts as a change at once.
  while (Shot().copy(area) == before) {
    if (clock.elapsed() > ms) return false;
    QTest::qWait(20);
  }
  return true;
}

long Game::ResidentKiB() const {
  QFile status(QString("/proc/%1/status").arg(process.processId()));
  if (!status.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : status.readAll().split('\n')) {
    // "VmRSS:   5120 kB" is cut to "5120 kB", whose first word gives 5120.
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  }
  return -1;
}

// waitForFinished returns false for a process that is no longer running, so the state is asked
// first. A timeout leaves the program running.
bool Game::EndsCleanly(int ms) {
  // It may have ended already, while the test's event loop ran.
  if (process.state() != QProcess::NotRunning && !process.waitForFinished(ms)) return false;
  return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString Game::HowItEnded(int ms) {
  const auto ended = [this] {
    return QString("ended with %1 %2")
        .arg(process.exitStatus() == QProcess::NormalExit ? "status" : "signal")
        .arg(process.exitCode());
  };
  if (process.state() == QProcess::NotRunning) return "the program " + ended();
  // A thread's name, its state and the kernel call it waits in: a program
  // stuck in a wait of its own tells apart from one slow to finish, such
  // as a leak check at its exit.
  const QDir tasks(QString("/proc/%1/task").arg(process.processId()));
  QStringList threads;
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    const auto read = [&](const char* name) {
      QFile file(tasks.filePath(task + '/' + name));
      return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed()
                                            : QString();
    };
    const QString stat = read("stat");
    // The name in parentheses may itself hold spaces or ')', so the state is counted from the last
    // one: "812 (a) b) S 1" gives S.
    const QString state = stat.mid(stat.lastIndexOf(')') + 2, 1);
    threads.append(QString("%1 %2 %3 %4").arg(task, read("comm"), state, read("wchan")));
  }
  QElapsedTimer clock;
  clock.start();
  // The threads are read before this wait, since their /proc entries vanish when the program ends.
  const bool endedLater = process.waitForFinished(ms);
  return QString("the program still ran, its threads (id, name, state, wait):\n%1\nand %2")
      .arg(threads.join('\n'), endedLater
                                   ? QString("%1 %2 ms later").arg(ended()).arg(clock.elapsed())
                                   : QString("still ran %1 ms later").arg(ms));
}

int RunWithProgram(QObject& test, int argc, char** argv, QString& program) {
  if (argc < 2) {
    qCritical("usage: %s PROGRAM [test options]", argv[0]);
    return 2;
  }
  program = QString::fromLocal8Bit(argv[1]);
  // Moves the test's own name over the program, so that Qt sees an ordinary command line: "t game
  // -v2" with argc 3 becomes "t -v2" with 2. program is set before the tests run, so they can use
  // it.
  argv[1] = argv[0];
  return QTest::qExec(&test, argc - 1, argv + 1);
}

}  // namespace kavelin::test_support
