// The program as the user starts it, on a real X server: the window is found
// and read from screenshots, and played with real pointer events (XTest,
// through xdotool). Run under xvfb-run; the program's path is the argument.

#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>

#include <optional>

namespace kavelin {
namespace {

QString programPath;

const QRgb kOlive = qRgb(128, 128, 0);
const QRgb kBrown = qRgb(128, 64, 0);
const QRgb kPiece = qRgb(255, 255, 128);
const QRgb kRed = qRgb(255, 0, 0);

QImage Screenshot() {
  return QGuiApplication::primaryScreen()->grabWindow(0).toImage().convertToFormat(
      QImage::Format_RGB32);
}

// Top-left of the client area: the window stands at (110, 5) and its client
// area, below the menu bar, is olive from its left edge.
std::optional<QPoint> FindClient(const QImage& shot) {
  for (int y = 5; y < 100; ++y) {
    if (shot.pixel(112, y) == kOlive && shot.pixel(200, y) == kOlive) return QPoint(110, y);
  }
  return std::nullopt;
}

// 'h', 'c' or '.' for each cell, read from the pixels: a piece is pale
// yellow, and only the computer's carries red.
QString ReadBoard(const QImage& shot, QPoint client) {
  QString board;
  for (int row = 1; row <= 9; ++row) {
    if (row > 1) board += ' ';
    for (int column = 3; column >= 1; --column) {
      const QPoint cell = client + QPoint(58 + 53 * (3 - column), 66 + 53 * (row - 1));
      int piece = 0;
      int red = 0;
      int brown = 0;
      for (int y = 2; y < 51; ++y) {
        for (int x = 2; x < 51; ++x) {
          const QRgb pixel = shot.pixel(cell + QPoint(x, y));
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

void PointerClick(QPoint at) {
  QProcess xdotool;
  xdotool.start("xdotool", {"mousemove", QString::number(at.x()), QString::number(at.y()),
                            "click", "1"});
  QVERIFY(xdotool.waitForFinished(5000));
  QCOMPARE(xdotool.exitCode(), 0);
}

// Waits until the board read from the screen is no longer `before`.
QString BoardAfter(const QString& before, QPoint client, QImage* shot = nullptr) {
  QString board = before;
  for (int i = 0; i < 100 && board == before; ++i) {
    QTest::qWait(50);
    const QImage image = Screenshot();
    board = ReadBoard(image, client);
    if (shot != nullptr) *shot = image;
  }
  return board;
}

}  // namespace

class X11Test : public QObject {
  Q_OBJECT

 private slots:
  void playedWithThePointer();
};

void X11Test::playedWithThePointer() {
  QProcess game;
  game.setProcessChannelMode(QProcess::ForwardedChannels);
  game.start(programPath, {});
  QVERIFY2(game.waitForStarted(5000), qPrintable(programPath));

  std::optional<QPoint> client;
  QImage shot;
  for (int i = 0; i < 200 && !client; ++i) {
    QTest::qWait(50);
    shot = Screenshot();
    client = FindClient(shot);
    if (client && ReadBoard(shot, *client).contains('?')) client.reset();
  }
  QVERIFY2(client.has_value(), "the window did not appear at (110, 5)");
  shot.save("x11-start.png");
  QCOMPARE(ReadBoard(shot, *client), QString("ccc ccc ccc ... ... ... hhh hhh hhh"));
  // The board's tiles are framed in black, two pixels between neighbours.
  const QPoint board = *client + QPoint(58, 66);
  QCOMPARE(shot.pixel(board + QPoint(0, 200)), qRgb(0, 0, 0));
  QCOMPARE(shot.pixel(board + QPoint(52, 200)), qRgb(0, 0, 0));
  QCOMPARE(shot.pixel(board + QPoint(53, 200)), qRgb(0, 0, 0));

  // Before a game a click on a piece does nothing.
  PointerClick(*client + QPoint(164 + 26, 384 + 26));
  QTest::qWait(300);
  QCOMPARE(ReadBoard(Screenshot(), *client), QString("ccc ccc ccc ... ... ... hhh hhh hhh"));

  // 新規対局, then the human piece on row 7 of column 1: it steps to row 6,
  // and one computer piece answers from row 3 to row 4.
  PointerClick(*client + QPoint(320 + 68, 456 + 28));
  QTest::qWait(300);
  PointerClick(*client + QPoint(164 + 26, 384 + 26));
  const QString after = BoardAfter("ccc ccc ccc ... ... ... hhh hhh hhh", *client, &shot);
  shot.save("x11-after-click.png");
  QVERIFY2(QRegularExpression("^ccc ccc (.cc|c.c|cc.) (c..|.c.|..c) ... ..h hh. hhh hhh$")
               .match(after)
               .hasMatch(),
           qPrintable(after));

  // 閉じる ends the program.
  PointerClick(*client + QPoint(320 + 68, 528 + 16));
  QVERIFY(game.waitForFinished(5000));
  QCOMPARE(game.exitStatus(), QProcess::NormalExit);
  QCOMPARE(game.exitCode(), 0);
}

}  // namespace kavelin

int main(int argc, char** argv) {
  QGuiApplication application(argc, argv);
  if (argc < 2) {
    qCritical("usage: kavelin_x11_tests PROGRAM [test options]");
    return 2;
  }
  kavelin::programPath = QString::fromLocal8Bit(argv[1]);
  // The program's path is ours; the rest goes to the test library.
  argv[1] = argv[0];
  kavelin::X11Test test;
  return QTest::qExec(&test, argc - 1, argv + 1);
}

#include "x11_test.moc"
