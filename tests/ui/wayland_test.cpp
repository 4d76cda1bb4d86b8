// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program on Wayland, natively, under weston, a real compositor that
// the test starts and ends itself: on its headless backend, with no X server
// at all, and on its X11 backend inside the test's Xvfb, where XTest input
// reaches the program as a pointer and a keyboard do and the Xvfb's screen
// is the compositor's. Run under xvfb-run; the program's path is the first
// argument.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QPalette>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "core/board.h"
#include "tests/support/human_pass.h"
#include "tests/support/scripted.h"
#include "tests/ui/fake_input.h"
#include "tests/ui/game_on_screen.h"
#include "tests/ui/modal_closer.h"
#include "tests/ui/window_fixture.h"

namespace kavelin {
namespace {

using test_support::FakeInput;
using test_support::Game;
using Key = FakeInput::Key;

QString programPath;
QString selfPath;

constexpr char kSocket[] = "kavelin-test";
const QSize kAboutBox(309, 213);

// weston with a runtime directory of its own.
class Weston {
 public:
  enum class Backend { kHeadless, kX11 };

  explicit Weston(Backend backend, bool xwayland = false) {
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // weston fades a closed window out, and for a moment a box shown
    // afresh stands beside its old self on the screen, which may still
    // read as the box: with no fading, the screen shows the windows there
    // are.
    QFile config(runtime_.filePath("weston.ini"));
    if (config.open(QIODevice::WriteOnly)) config.write("[shell]\nclose-animation=none\n");
    config.close();
    QStringList arguments = {"--config=" + config.fileName(),
                             backend == Backend::kHeadless ? "--backend=headless-backend.so"
                                                           : "--backend=x11-backend.so",
                             "--width=1280", "--height=1024", QString("--socket=") + kSocket,
                             // A renderer for screenshots, and the debug
                             // protocol that lets weston-screenshooter take them.
                             "--use-pixman", "--debug", "--log=" + LogPath()};
    if (xwayland) arguments << "--xwayland";
    process_.setProcessEnvironment(Environment(QProcessEnvironment::systemEnvironment()));
    process_.setStandardOutputFile(QProcess::nullDevice());
    process_.setStandardErrorFile(QProcess::nullDevice());
    process_.start("weston", arguments);
  }
  ~Weston() {
    process_.terminate();
    if (!process_.waitForFinished(5000)) {
      process_.kill();
      process_.waitForFinished(5000);
    }
  }

  // Once its socket takes clients and its desktop is drawn: weston fades
  // the screen in from black at its start, and a program's pixels read
  // true only after the fade.
  bool Ready() {
    QImage last;
    for (int i = 0; i < 200; ++i) {
      if (QFile::exists(runtime_.filePath(kSocket)) && Log().contains("weston-desktop-shell")) {
        QImage shot = Screenshot();
        if (!shot.isNull() && shot == last && shot.pixel(shot.rect().center()) != qRgb(0, 0, 0)) {
          return true;
        }
        last = std::move(shot);
      }
      QTest::qWait(50);
    }
    return false;
  }

  // The environment of a client that the toolkit puts on this compositor:
  // no X display, unless `withX` gives it the compositor's own Xwayland.
  QProcessEnvironment Client(bool withX = false) const {
    QProcessEnvironment environment = Environment(QProcessEnvironment::systemEnvironment());
    for (const char* name : {"DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE"}) {
      environment.remove(name);
    }
    environment.insert("WAYLAND_DISPLAY", kSocket);
    if (withX) environment.insert("DISPLAY", XDisplay());
    return environment;
  }

  QString Log() const {
    QFile log(LogPath());
    return log.open(QIODevice::ReadOnly) ? QString::fromUtf8(log.readAll()) : QString();
  }

  // ":N", where the compositor waits for X clients to start Xwayland for.
  QString XDisplay() const {
    return QRegularExpression("xserver listening on display (:\\d+)").match(Log()).captured(1);
  }

  // What the compositor shows, as weston-screenshooter takes it.
  QImage Screenshot() const {
    QDir shots(runtime_.filePath("shots"));
    shots.mkpath(".");
    QProcess shooter;
    shooter.setProcessEnvironment(Client());
    shooter.setWorkingDirectory(shots.path());
    shooter.start("weston-screenshooter", QStringList());
    shooter.waitForFinished(5000);
    QImage shot;
    for (const QString& file : shots.entryList({"*.png"})) {
      shot = QImage(shots.filePath(file)).convertToFormat(QImage::Format_RGB32);
      shots.remove(file);
    }
    return shot;
  }

 private:
  QProcessEnvironment Environment(QProcessEnvironment environment) const {
    environment.insert("XDG_RUNTIME_DIR", runtime_.path());
    return environment;
  }
  QString LogPath() const { return runtime_.filePath("weston.log"); }

  QTemporaryDir runtime_;
  QProcess process_;
};

QString ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// WAYLAND_DEBUG names an object as interface@id, or interface#id from
// libwayland 1.23 on.
const QString kObjectMark = "[@#]";

// What the program and the compositor said to each other, as the program's
// WAYLAND_DEBUG writes it, read as it grows.
class Protocol {
 public:
  explicit Protocol(QString path) : path_(std::move(path)) {}

  // Passes over what was said so far, which only a failure's message
  // shows: the next wait reads what comes after.
  void Skip() {
    seen_.append(unread_);
    seen_.append(NewLines());
    unread_.clear();
  }

  // Whether the compositor last said the main window has the keyboard.
  bool KeyboardOnMainWindow() const { return mainSurface_ != 0 && keyboardOn_ == mainSurface_; }

  // Reads until a line matches `what`, for up to `ms`, and gives the
  // match; the lines read on the way are kept for a failure's message, and
  // those after the match for the next wait.
  bool WaitFor(const QRegularExpression& what, int ms = 5000,
               QRegularExpressionMatch* matched = nullptr) {
    for (int waited = 0;; waited += 20) {
      unread_.append(NewLines());
      while (!unread_.isEmpty()) {
        seen_.append(unread_.takeFirst());
        if (const QRegularExpressionMatch match = what.match(seen_.last()); match.hasMatch()) {
          if (matched != nullptr) *matched = match;
          return true;
        }
      }
      if (waited > ms) return false;
      QTest::qWait(20);
    }
  }

  // Reads until the main window has the keyboard, for up to `ms`.
  bool WaitForKeyboard(int ms = 5000) {
    for (int waited = 0;; waited += 20) {
      unread_.append(NewLines());
      if (KeyboardOnMainWindow()) return true;
      if (waited > ms) return false;
      QTest::qWait(20);
    }
  }

  // The input events, and the popups and windows come and gone, of the
  // lines read lately.
  QString Recent() {
    unread_.append(NewLines());
    QStringList events;
    for (const QStringList* lines : {&seen_, &unread_}) {
      for (const QString& line : *lines) {
        if (line.contains(QRegularExpression(
                "wl_keyboard|wl_pointer|xdg_popup|get_popup|get_toplevel|xdg_toplevel.*destroy"))) {
          events.append(line.trimmed());
        }
      }
    }
    return events.mid(std::max<qsizetype>(0, events.size() - 30)).join('\n');
  }

 private:
  // The whole lines written since the last call, with the keyboard's
  // comings and goings taken in.
  QStringList NewLines() {
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(offset_)) return {};
    const QByteArray data = file.readAll();
    const qsizetype end = data.lastIndexOf('\n') + 1;
    offset_ += end;
    const QStringList lines = QString::fromUtf8(data.left(end)).split('\n', Qt::SkipEmptyParts);
    static const QRegularExpression entered(
        "wl_keyboard" + kObjectMark + "\\d+\\.enter\\(\\d+, wl_surface" + kObjectMark + "(\\d+)");
    static const QRegularExpression left("wl_keyboard" + kObjectMark + "\\d+\\.leave\\(");
    for (const QString& line : lines) {
      if (const auto match = entered.match(line); match.hasMatch()) {
        keyboardOn_ = match.captured(1).toInt();
        // The compositor gives a new window the keyboard first.
        if (mainSurface_ == 0) mainSurface_ = keyboardOn_;
      } else if (left.match(line).hasMatch()) {
        keyboardOn_ = 0;
      }
    }
    return lines;
  }

  QString path_;
  qint64 offset_ = 0;
  QStringList seen_;
  QStringList unread_;
  int keyboardOn_ = 0;
  int mainSurface_ = 0;
};

// weston on X11 moves its pointer by how far the X pointer went since the
// last event it saw, so once the two disagree they stay apart for the whole
// run: in a full run now and then every click landed at the screen's
// top-left corner, on the panel's terminal launcher. Pushed into two
// opposite corners, where the compositor stops its pointer at the edge,
// they agree again; the compositor takes the moves in order, so once the
// program hears of the pointer over its window at `over`, it has taken the
// corners.
bool AlignPointer(FakeInput& input, Protocol& protocol, QPoint over) {
  for (QPoint corner : {QPoint(0, 0), QPoint(1279, 1023)}) input.MoveTo(corner);
  protocol.Skip();
  input.MoveTo(over);
  return protocol.WaitFor(
      QRegularExpression("wl_pointer" + kObjectMark + "\\d+\\.(enter|motion)\\("));
}

// What the program asked of the compositor before its first frame: the size
// it gave its window last, and the size of the first picture it sent.
struct FirstFrame {
  QSize windowGeometry;
  QSize firstBuffer;
};

FirstFrame ReadFirstFrame(const QString& protocolLog) {
  FirstFrame first;
  const QRegularExpression geometry("set_window_geometry\\(\\d+, \\d+, (\\d+), (\\d+)\\)");
  const QRegularExpression buffer("create_buffer\\(new id wl_buffer" + kObjectMark +
                                  "\\d+, \\d+, (\\d+), (\\d+),");
  const QRegularExpression attach("-> wl_surface" + kObjectMark + "\\d+\\.attach\\(");
  for (const QString& line : protocolLog.split('\n')) {
    if (attach.match(line).hasMatch()) break;
    if (const auto match = geometry.match(line); match.hasMatch()) {
      first.windowGeometry = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }
    if (const auto match = buffer.match(line); match.hasMatch() && first.firstBuffer.isEmpty()) {
      first.firstBuffer = QSize(match.captured(1).toInt(), match.captured(2).toInt());
    }
  }
  return first;
}

// The client areas of the boxes of this size, white all over their edges,
// with a title bar and borders of another colour around them. weston fades
// a closed window out, so that a box shown afresh stands for a moment
// beside its old self, which may still read white.
std::vector<QRect> FindWhiteBoxes(const QImage& shot, QSize size) {
  std::vector<QRect> boxes;
  const QRgb white = qRgb(255, 255, 255);
  const auto allWhite = [&](QRect band) {
    for (int y = band.top(); y <= band.bottom(); ++y) {
      for (int x = band.left(); x <= band.right(); ++x) {
        if (!shot.valid(x, y) || shot.pixel(x, y) != white) return false;
      }
    }
    return true;
  };
  for (int y = 1; y + size.height() < shot.height(); ++y) {
    for (int x = 1; x + size.width() < shot.width(); ++x) {
      if (shot.pixel(x, y) != white || shot.pixel(x - 1, y) == white ||
          shot.pixel(x, y - 1) == white) {
        continue;
      }
      const QRect box(QPoint(x, y), size);
      if (allWhite(QRect(box.topLeft(), QSize(size.width(), 4))) &&
          allWhite(QRect(box.topLeft(), QSize(4, size.height()))) &&
          shot.pixel(box.right() + 1, y + 4) != white &&
          shot.pixel(x + 4, box.bottom() + 1) != white) {
        boxes.push_back(box);
      }
    }
  }
  return boxes;
}

// The one About box on the screen; none while there is none, or two.
std::optional<QRect> OnlyAboutBox(const QImage& shot) {
  const std::vector<QRect> boxes = FindWhiteBoxes(shot, kAboutBox);
  if (boxes.size() != 1) return std::nullopt;
  return boxes.front();
}

// The title bar the toolkit draws on Wayland: 30 pixels high, with a border
// of 3 around the client area and its close, maximise and minimise boxes of
// 18 at the right, 5 apart and 8 from the edge.
QPoint TitleBarButton(QRect client, int fromRight) {
  const int right = client.right() + 4;
  return QPoint(right - 8 - 18 * fromRight - 5 * (fromRight - 1) + 9, client.top() - 30 + 15);
}

// The box the pass message opens in, shown by this very binary as a
// Wayland client: a scripted computer leaves the human no move. It prints
// the box's outer size, the colour of the title bar the toolkit draws and
// the title, and stays open until it is ended.
int ShowPassBox(int argc, char** argv) {
  QApplication application(argc, argv);
  test_support::ScriptedComputer computer(test_support::HumanPass::ComputerCodes());
  test_support::Window w(computer);
  w.form->btnStartClick();
  w.ShowPosition(test_support::HumanPass::kBefore.data());
  test_support::ModalCloser closer;
  closer.closeBoxes = false;
  closer.whileOpen = [](QWidget* box) {
    // Its frame is the toolkit's own drawing, known once it is on show.
    if (!QTest::qWaitForWindowExposed(box)) return;
    std::printf("%d %d %u %s\n", box->frameGeometry().width(), box->frameGeometry().height(),
                QPalette().color(QPalette::Window).rgb(), qPrintable(box->windowTitle()));
    std::fflush(stdout);
  };
  w.ClickCell(5, 1);
  return 0;
}

}  // namespace

class WaylandTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { QVERIFY2(FakeInput().ok(), "no X display for XTest"); }
  void nativeWithNoXServer();
  void waylandWhenBothAreSet();
  void playedWithPointerAndKeys();
  void passBoxTitleWhole();
};

// On the headless compositor: the program starts with no X display, tells
// the compositor the app id of its desktop entry, sends its first frame at
// the outer size, title bar included, and shows the start position.
void WaylandTest::nativeWithNoXServer() {
  Weston weston(Weston::Backend::kHeadless);
  QVERIFY2(weston.Ready(), "weston did not start");
  QTemporaryDir scratch;
  const QString protocol = scratch.filePath("wayland.log");
  QProcessEnvironment environment = weston.Client();
  environment.insert("WAYLAND_DEBUG", "1");
  Game game(programPath, {}, environment, protocol);
  game.shoot = [&weston] { return weston.Screenshot(); };
  QVERIFY2(game.WaitForWindow(), "no window on the compositor");
  const QImage shot = game.Shot();
  shot.save("wayland-headless.png");
  QCOMPARE(game.Board(), test_support::kStartBoard);

  const QString said = ReadAll(protocol);
  QVERIFY(said.contains(QRegularExpression("xdg_toplevel" + kObjectMark + "\\d+")));
  QVERIFY(said.contains("set_title(\"Kavelin  Ｖｅｒ ２．３\")"));
  QVERIFY(said.contains("set_app_id(\"org.kavelin.Kavelin\")"));
  QVERIFY(!said.contains(QRegularExpression("set_app_id\\(\"(?!org\\.kavelin\\.Kavelin\")")));
  const FirstFrame first = ReadFirstFrame(said);
  QCOMPARE(first.windowGeometry, QSize(477, 630));
  QCOMPARE(first.firstBuffer, QSize(477, 630));

  // Ended as a session ends its programs, it goes at once.
  game.process.terminate();
  QVERIFY(game.process.waitForFinished(5000));
}

// With both displays set Qt takes Wayland, and nothing wakes the
// compositor's Xwayland, which starts only for an X client.
void WaylandTest::waylandWhenBothAreSet() {
  Weston weston(Weston::Backend::kHeadless, true);
  QVERIFY2(weston.Ready(), "weston did not start");
  QVERIFY(!weston.XDisplay().isEmpty());
  QTemporaryDir scratch;
  const QString protocol = scratch.filePath("wayland.log");
  QProcessEnvironment environment = weston.Client(true);
  environment.insert("WAYLAND_DEBUG", "1");
  Game game(programPath, {}, environment, protocol);
  game.shoot = [&weston] { return weston.Screenshot(); };
  QVERIFY2(game.WaitForWindow(), "no window on the compositor");
  QVERIFY(ReadAll(protocol).contains("set_app_id(\"org.kavelin.Kavelin\")"));
  game.process.terminate();
  QVERIFY(game.process.waitForFinished(5000));
  // weston starts Xwayland as it takes an X client's connection, and it
  // takes its clients' sockets in turn: once it has answered a screenshot
  // asked for after the program ended, it has taken whatever connection
  // the program made in its whole life.
  QVERIFY(!weston.Screenshot().isNull());
  QVERIFY2(!weston.Log().contains("Spawned Xwayland"), "the program started Xwayland");
}

// On the X11 backend, with real input: a move and the computer's answer; the
// About box, whose minimise and maximise boxes, drawn by the toolkit, leave
// it open, which Esc leaves open and Enter and its close box close; then
// 閉じる ends the program with status 0.
void WaylandTest::playedWithPointerAndKeys() {
  Weston weston(Weston::Backend::kX11);
  QVERIFY2(weston.Ready(), "weston did not start");
  FakeInput input;
  QTemporaryDir scratch;
  Protocol protocol(scratch.filePath("wayland.log"));
  QProcessEnvironment environment = weston.Client();
  environment.insert("WAYLAND_DEBUG", "1");
  Game game(programPath, {}, environment, scratch.filePath("wayland.log"));
  // The X server shows weston's last frame, which may still be one from
  // before what weston has just told the program; weston's own screenshot
  // is drawn from everything it took before it was asked.
  game.shoot = [&weston] { return weston.Screenshot(); };
  // What the program and the compositor said, kept beside the screenshots.
  const auto keepProtocol = qScopeGuard([&] {
    QFile::remove("wayland-protocol.log");
    QFile::copy(scratch.filePath("wayland.log"), "wayland-protocol.log");
    QFile westonLog("wayland-weston.log");
    if (westonLog.open(QIODevice::WriteOnly)) westonLog.write(weston.Log().toUtf8());
  });
  QVERIFY2(game.WaitForWindow(), "no window on the compositor");
  QVERIFY2(AlignPointer(input, protocol, game.InClient(QPoint(250, 10))),
           "the program heard nothing of the pointer over its window");
  const QRect turnPanel(game.InClient(QPoint(304, 224)), QSize(137, 49));
  const QImage noTurn = game.Shot().copy(turnPanel);
  input.Click(game.NewGameButton());
  QVERIFY2(game.WaitForChange(turnPanel, noTurn), "新規対局 did not start a game");
  input.Click(game.Cell(7, 1));
  const QString moved = game.BoardAfter(test_support::kStartBoard);
  if (moved.contains('?')) {
    // Where the window stands now tells a window that moved from one that
    // is no longer drawn.
    const QImage shot = game.Shot();
    shot.save("wayland-board-unread.png");
    const std::optional<QPoint> now = test_support::FindClientArea(shot);
    const QString where = now ? QString("at %1,%2").arg(now->x()).arg(now->y()) : "nowhere";
    qWarning("the board did not read: its client area was at %d,%d and is %s now; the program %s",
             game.client.x(), game.client.y(), qPrintable(where),
             game.process.state() == QProcess::Running ? "runs" : "has ended");
  }
  QVERIFY2(QRegularExpression("^ccc ccc (.cc|c.c|cc.) (c..|.c.|..c) ... ..h hh. hhh hhh$")
               .match(moved)
               .hasMatch(),
           qPrintable(moved));

  // A click on an empty part of the window gives it the keyboard, which
  // the compositor does not hand back when a box closes. The keys go once
  // the compositor has said so, and the program takes them in order. A
  // menu opens as a popup, which weston grants only while the key that
  // asked for it is its newest input event: its release counts as newer,
  // so Return is held until the popup is configured (or refused). The next
  // key waits until the menu is drawn below the menu bar.
  const QRegularExpression popupConfigured("xdg_popup" + kObjectMark + "\\d+\\.configure\\(");
  const QRegularExpression popupDone("xdg_popup" + kObjectMark + "\\d+\\.popup_done\\(");
  const auto openAboutBox = [&]() -> std::optional<QRect> {
    const QRect belowMenuBar(game.InClient(QPoint(0, 0)), QSize(300, 40));
    input.Click(game.InClient(QPoint(250, 10)));
    if (!protocol.WaitForKeyboard()) {
      qWarning("the window did not get the keyboard:\n%s", qPrintable(protocol.Recent()));
      return std::nullopt;
    }
    const QImage closed = game.Shot().copy(belowMenuBar);
    protocol.Skip();
    input.Press(Key::kAlt);
    input.Press(Key::kRight);
    input.KeyDown(Key::kReturn);
    const bool configured = protocol.WaitFor(popupConfigured);
    input.KeyUp(Key::kReturn);
    if (!configured || !game.WaitForChange(belowMenuBar, closed)) {
      qWarning("the ヘルプ menu did not open:\n%s", qPrintable(protocol.Recent()));
      return std::nullopt;
    }
    input.Press(Key::kReturn);
    std::optional<QRect> box;
    for (int i = 0; i < 40 && !box; ++i) {
      QTest::qWait(100);
      box = OnlyAboutBox(game.Shot());
    }
    if (!box && protocol.WaitFor(popupDone, 0)) qWarning("the compositor closed the menu");
    return box;
  };
  // With the pointer off the box, whose edges must read white: the box
  // once it reads so, and nothing once it has gone.
  const auto pointerOff = [&] { input.MoveTo(QPoint(5, 1015)); };
  const auto aboutBoxShown = [&] {
    pointerOff();
    std::optional<QRect> box;
    for (int i = 0; i < 50 && !box; ++i) {
      box = OnlyAboutBox(game.Shot());
      if (!box) QTest::qWait(100);
    }
    return box;
  };
  const auto aboutBoxGone = [&] {
    pointerOff();
    for (int i = 0; i < 50; ++i) {
      if (FindWhiteBoxes(game.Shot(), kAboutBox).empty()) return true;
      QTest::qWait(100);
    }
    return false;
  };
  // A click or a key that must leave the box open shows nothing of its
  // own once taken, but the program takes its input in order: OK held
  // down by the pointer shows pressed only once what came before has been
  // taken, with the box open where it reads; slid off before it is let
  // go, it clicks nothing.
  const auto aboutBoxTakesPointer = [&]() -> std::optional<QRect> {
    const std::optional<QRect> box = aboutBoxShown();
    if (!box) return std::nullopt;
    const QRect ok(box->topLeft() + QPoint(111, 180), QSize(75, 25));
    const QImage up = game.Shot().copy(ok);
    input.ButtonDown(ok.center());
    // OK changed in a box that stands where it stood, not a box gone.
    const bool pressed = game.WaitForChange(ok, up) && OnlyAboutBox(game.Shot()) == box;
    pointerOff();
    input.ButtonUp();
    // A drag leaves weston's pointer apart from the X server's.
    if (!AlignPointer(input, protocol, box->center())) {
      // The compositor draws its pointer where it has it.
      game.Shot().save("wayland-about-no-pointer.png");
      qWarning("the program heard nothing of the pointer over the About box at %d,%d (OK %s):\n%s",
               box->center().x(), box->center().y(), pressed ? "pressed" : "not pressed",
               qPrintable(protocol.Recent()));
      return std::nullopt;
    }
    pointerOff();
    if (!pressed) return std::nullopt;
    return box;
  };
  // The minimise and maximise boxes have the program show the box again,
  // somewhere new: a window the compositor shows once it makes it the
  // active one, which it says in its window's states. The screen reads
  // true from then on: the compositor has taken the program's requests up
  // to the new window, the old one's end among them.
  const auto shownAgain = [&] {
    QRegularExpressionMatch asked;
    if (!protocol.WaitFor(QRegularExpression("-> xdg_surface" + kObjectMark +
                                             "\\d+\\.get_toplevel\\(new id xdg_toplevel" +
                                             kObjectMark + "(\\d+)\\)"),
                          5000, &asked)) {
      return false;
    }
    return protocol.WaitFor(QRegularExpression("xdg_toplevel" + kObjectMark + asked.captured(1) +
                                               "\\.configure\\(\\d+, \\d+, array\\[[1-9]"));
  };
  std::optional<QRect> box = openAboutBox();
  QVERIFY2(box, "the About box did not open");
  game.Shot().save("wayland-about.png");
  protocol.Skip();
  input.Click(TitleBarButton(*box, 3));
  QVERIFY2(shownAgain(), "the minimise box took the About box away");
  box = aboutBoxTakesPointer();
  QVERIFY2(box, "the About box shown again after the minimise box takes no input");
  game.Shot().save("wayland-about-after-minimise.png");
  protocol.Skip();
  input.Click(TitleBarButton(*box, 2));
  QVERIFY2(shownAgain(), "the maximise box left the About box maximised");
  box = aboutBoxTakesPointer();
  game.Shot().save("wayland-about-after-maximise.png");
  QVERIFY2(box, "the maximise box changed the About box");
  input.Press(Key::kEscape);
  QVERIFY2(aboutBoxTakesPointer(), "Esc closed the About box");
  input.Press(Key::kReturn);
  QVERIFY2(aboutBoxGone(), "Enter did not close the About box");

  // Maximised last time, it opens again as it was, and the program lives.
  box = openAboutBox();
  QVERIFY2(box, "the About box did not open again");
  input.Click(TitleBarButton(*box, 1));
  QVERIFY2(aboutBoxGone(), "the close box did not close the About box");

  input.Click(game.CloseButton());
  if (!game.EndsCleanly()) {
    // How it failed: the program still running, or its end and its own
    // words (a sanitizer's report among the protocol's lines), and the
    // input the compositor last gave it.
    game.Shot().save("wayland-after-close.png");
    const QString end = game.HowItEnded();
    QStringList said;
    for (const QString& line : ReadAll(scratch.filePath("wayland.log")).split('\n')) {
      if (!line.isEmpty() && !line.startsWith('[')) said.append(line);
    }
    QFAIL(qPrintable(QString("閉じる did not end the program with status 0: %1; it said:\n%2\n"
                             "its last input:\n%3")
                         .arg(end, said.mid(std::max<qsizetype>(0, said.size() - 20)).join('\n'),
                              protocol.Recent())));
  }
}

// The pass box's title stands whole between the toolkit's title-bar boxes
// and the box's left edge.
void WaylandTest::passBoxTitleWhole() {
  Weston weston(Weston::Backend::kX11);
  QVERIFY2(weston.Ready(), "weston did not start");
  QProcess shown;
  shown.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  shown.setProcessEnvironment(weston.Client());
  shown.start(selfPath, {"--show-pass-box"});
  QVERIFY(shown.waitForStarted(5000));
  QString said;
  for (int i = 0; i < 100 && !said.contains('\n'); ++i) {
    shown.waitForReadyRead(100);
    said += QString::fromUtf8(shown.readAllStandardOutput());
  }
  const QStringList words = said.trimmed().split(' ');
  QCOMPARE(words.size(), 4);
  const QSize outer(words[0].toInt(), words[1].toInt());
  const QRgb bar = words[2].toUInt();
  const QString title = words[3];

  // The box is a frame of the title bar's colour all round: found by its
  // edges, that far apart and that high, once the compositor shows it.
  const auto framedBox = [&](const QImage& shot) -> std::optional<QRect> {
    for (int y = 1; y + outer.height() < shot.height(); ++y) {
      for (int x = 1; x + outer.width() < shot.width(); ++x) {
        if (shot.pixel(x, y + 10) != bar || shot.pixel(x - 1, y + 10) == bar ||
            shot.pixel(x + 10, y - 1) == bar) {
          continue;
        }
        bool framed = true;
        for (int down = 5; down < outer.height() - 5 && framed; ++down) {
          framed = shot.pixel(x + 1, y + down) == bar &&
                   shot.pixel(x + outer.width() - 2, y + down) == bar;
        }
        for (int across = 5; across < outer.width() - 5 && framed; ++across) {
          framed = shot.pixel(x + across, y + 1) == bar &&
                   shot.pixel(x + across, y + outer.height() - 2) == bar;
        }
        if (framed) return QRect(QPoint(x, y), outer);
      }
    }
    return std::nullopt;
  };
  QImage shot = test_support::Screenshot();
  std::optional<QRect> found = framedBox(shot);
  for (int i = 0; i < 50 && !found; ++i) {
    QTest::qWait(100);
    shot = test_support::Screenshot();
    found = framedBox(shot);
  }
  shot.save("wayland-pass-box.png");
  shown.kill();
  shown.waitForFinished(5000);
  QVERIFY2(found, "the pass box is not on the screen");
  // The title is what differs from the bar between the window icon and the
  // minimise box; it must not run into the box.
  const int from = found->left() + 3 + 5 + 22 + 5;
  const int to = found->right() - 3 - 8 - 3 * 18 - 2 * 5;
  int inkLeft = to;
  int inkRight = from;
  for (int y = found->top() + 3; y < found->top() + 27; ++y) {
    for (int x = from; x < to; ++x) {
      if (shot.pixel(x, y) == bar) continue;
      inkLeft = std::min(inkLeft, x);
      inkRight = std::max(inkRight, x);
    }
  }
  QFont titleFont;
  titleFont.setPixelSize(14);
  const int advance = QFontMetrics(titleFont).horizontalAdvance(title);
  QVERIFY2(inkRight - inkLeft + 1 >= advance * 3 / 4 && inkRight < to - 2,
           qPrintable(QString("the title \"%1\" shows %2 pixels from %3 to %4 of %5 before %6")
                          .arg(title)
                          .arg(inkRight - inkLeft + 1)
                          .arg(inkLeft - found->left())
                          .arg(inkRight - found->left())
                          .arg(advance)
                          .arg(to - found->left())));
}

}  // namespace kavelin

int main(int argc, char** argv) {
  if (argc >= 2 && QByteArray(argv[1]) == "--show-pass-box") {
    return kavelin::ShowPassBox(argc, argv);
  }
  QApplication application(argc, argv);
  kavelin::selfPath = QCoreApplication::applicationFilePath();
  kavelin::WaylandTest test;
  return kavelin::test_support::RunWithProgram(test, argc, argv, kavelin::programPath);
}

#include "wayland_test.moc"
