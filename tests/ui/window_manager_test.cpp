// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program under a real window manager, openbox, on an X server of its
// own: the outer size counts the frame from the first frame on, maximise and
// restore leave the controls at the top left on olive, the boxes open in the
// middle of the screen frame included, and every way to close ends the
// program with status 0. Run under xvfb-run; the program's path is the
// first argument.

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <array>
#include <optional>

#include "core/board.h"
#include "tests/support/human_pass.h"
#include "tests/support/scripted.h"
#include "tests/ui/fake_input.h"
#include "tests/ui/frame_window.h"
#include "tests/ui/game_on_screen.h"
#include "tests/ui/keyboard_focus.h"
#include "tests/ui/modal_closer.h"
#include "tests/ui/window_fixture.h"
#include "tests/ui/x_windows.h"

namespace kavelin {
namespace {

using test_support::FakeInput;
using test_support::Game;
using test_support::XWindows;
using Key = FakeInput::Key;

QString programPath;

const QString kTitle = "Kavelin  Ｖｅｒ ２．３";
const QString kAboutTitle = "ﾊﾞｰｼﾞｮﾝ情報";
const QRect kDesignedFrame(110, 5, 477, 630);

// Where a window of this outer size stands when centred on the screen.
QRect Centred(QSize outer) {
  QRect rect(QPoint(), outer);
  rect.moveCenter(QGuiApplication::primaryScreen()->availableGeometry().center());
  return rect;
}

// Once the window has the keyboard, which it gets back a moment after a
// box closes.
bool HasKeyboard(XWindows& x, unsigned long window) {
  return x.PumpUntil([&] { return test_support::KeyboardFocus() == window; }, 5000);
}

// The menu bar by keyboard: Alt, then along the bar, then down the menu.
// The program takes the keys in the order they come, whatever it shows
// meanwhile (Alt lights nothing), so they need only the keyboard.
bool ChooseFromMenu(FakeInput& input, XWindows& x, unsigned long window,
                    std::initializer_list<Key> keys) {
  if (!HasKeyboard(x, window)) return false;
  input.Press(Key::kAlt);
  for (Key key : keys) input.Press(key);
  return true;
}

// An About box on show: its window, and the frame the window manager put
// around it.
struct Box {
  unsigned long window = 0;
  unsigned long frame = 0;
};

enum class By { kKeys, kPointer };

// ヘルプ, then バージョン情報: the About box, once it is framed and drawn.
// Drawn, its white shows in the corners of its window; the box closed
// before it is gone from the screen by then (Closed, below), so the white
// is this box's and not what the last one left.
Box OpenAboutBox(FakeInput& input, XWindows& x, const Game& game, unsigned long window, By by) {
  if (by == By::kKeys) {
    if (!ChooseFromMenu(input, x, window, {Key::kRight, Key::kReturn, Key::kReturn})) {
      qWarning("the main window did not get the keyboard");
      return {};
    }
  } else {
    const QRect belowMenuBar(game.client, QSize(300, 40));
    const QImage before = game.Shot().copy(belowMenuBar);
    input.Click(QPoint(game.client.x() + 88, (x.Inner(window).y() + game.client.y()) / 2));
    if (!game.WaitForChange(belowMenuBar, before)) {
      qWarning("the ヘルプ menu did not open");
      return {};
    }
    input.Click(game.client + QPoint(100, 11));
  }
  const unsigned long about = x.WaitForMapped(kAboutTitle, 5000);
  if (about == 0) {
    game.Shot().save("openbox-no-about-box.png");
    qWarning("no About box after バージョン情報");
    return {};
  }
  if (!x.PumpUntil([&] { return x.Frame(about).top() > 0; }, 5000)) {
    qWarning("the About box was not framed");
    return {};
  }
  const QRect inner = x.Inner(about).marginsRemoved(QMargins(2, 2, 2, 2));
  const auto drawn = [&] {
    const QImage shot = game.Shot();
    for (QPoint corner :
         {inner.topLeft(), inner.topRight(), inner.bottomLeft(), inner.bottomRight()}) {
      if (shot.pixel(corner) != qRgb(255, 255, 255)) return false;
    }
    return true;
  };
  if (!x.PumpUntil(drawn, 5000)) {
    game.Shot().save("openbox-about-not-drawn.png");
    qWarning("the About box was not drawn");
    return {};
  }
  return {about, test_support::FrameWindow(about)};
}

// Closed: the box's window is off the screen, and so is the frame around it,
// which the window manager takes away a moment later; till then the closed
// box still shows where the next one opens.
bool Closed(XWindows& x, const Box& box) {
  return x.WaitForUnmapped(box.window) && x.PumpUntil([&] { return !x.Viewable(box.frame); }, 5000);
}

// Once the window manager has framed the window and the program drawn it.
bool FramedAndDrawn(XWindows& x, const Game& game, unsigned long window) {
  return x.PumpUntil(
      [&] {
        return x.Frame(window).top() > 0 && test_support::FindClientArea(game.Shot()).has_value();
      },
      20000);
}

}  // namespace

class WindowManagerTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void cleanupTestCase();
  void framedFromTheFirstFrame();
  void maximiseAndRestore();
  void aboutBox();
  void passBoxCentredFromItsFirstOpening();
  void closing_data();
  void closing();

 private:
  QTemporaryDir config_;
  QProcess openbox_;
};

void WindowManagerTest::initTestCase() {
  QVERIFY2(FakeInput().ok(), "no X display for XTest");
  QVERIFY(config_.isValid());
  // Debian's own configuration, not the user's.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("XDG_CONFIG_HOME", config_.path());
  openbox_.setProcessEnvironment(environment);
  openbox_.setStandardOutputFile(QProcess::nullDevice());
  openbox_.setStandardErrorFile(QProcess::nullDevice());
  openbox_.start("openbox", {"--sm-disable"});
  QVERIFY2(openbox_.waitForStarted(5000), "openbox did not start");
  XWindows x;
  QVERIFY2(x.PumpUntil([&] { return x.ManagerRuns(); }, 10000),
           "openbox does not manage the screen");
  // In its first moments it places new windows as it likes.
  QVERIFY2(x.PumpUntil([&] { return x.ManagerPlacesAsAsked(); }, 10000),
           "openbox does not place windows where they ask to be");
}

void WindowManagerTest::cleanupTestCase() {
  openbox_.terminate();
  if (!openbox_.waitForFinished(5000)) {
    openbox_.kill();
    openbox_.waitForFinished(5000);
  }
}

// Sized and placed for its frame before it is mapped: the first frame is
// already 477 × 630 at (110, 5), and nothing resizes or moves it after.
void WindowManagerTest::framedFromTheFirstFrame() {
  XWindows x;
  Game game(programPath);
  const unsigned long window = x.WaitForMapped(kTitle);
  QVERIFY2(window != 0, "the window did not appear");
  QVERIFY2(FramedAndDrawn(x, game, window), "the window was not framed and drawn");
  const XWindows::History history = x.Of(window);
  QVERIFY2(history.watchedFromItsFirstMap, "the watch came too late to see the first frame");
  QVERIFY(x.Frame(window).top() > 0);
  QCOMPARE(x.Outer(window), kDesignedFrame);
  QCOMPARE(history.sizeAtMap, x.Inner(window).size());
  QCOMPARE(history.placeAtMap, x.Inner(window).topLeft());
  QCOMPARE(history.resizesAfterMap, 0);
  // The class the desktop entry names as StartupWMClass.
  QCOMPARE(x.Class(window), (QStringList{"kavelin", "kavelin"}));
  QVERIFY(game.WaitForWindow());
  game.Shot().save("openbox-start.png");
  QCOMPARE(game.Board(), test_support::kStartBoard);
  QCOMPARE(game.client.x(), x.Inner(window).x());
}

void WindowManagerTest::maximiseAndRestore() {
  XWindows x;
  Game game(programPath);
  const unsigned long window = x.WaitForMapped(kTitle);
  QVERIFY(window != 0);
  QVERIFY(FramedAndDrawn(x, game, window));
  const auto maximised = [&] {
    const QStringList state = x.Atoms(window, "_NET_WM_STATE");
    return state.contains("_NET_WM_STATE_MAXIMIZED_HORZ") &&
           state.contains("_NET_WM_STATE_MAXIMIZED_VERT");
  };
  x.SetMaximised(window, true);
  QVERIFY2(x.PumpUntil(maximised, 5000), "openbox did not maximise the window");
  const QSize screen = QGuiApplication::primaryScreen()->size();
  x.PumpUntil(
      [&] {
        const QRect now = x.Inner(window);
        return now.left() == 0 && now.width() == screen.width() &&
               now.height() > screen.height() - 60;
      },
      5000);
  const QRect inner = x.Inner(window);
  QVERIFY2(inner.width() == screen.width() && inner.height() > screen.height() - 60,
           qPrintable(QString("maximised to %1 × %2").arg(inner.width()).arg(inner.height())));
  // The controls stay where they were in the client area, and the room the
  // window gained is olive once the program has drawn it.
  QImage shot;
  std::optional<QPoint> client;
  const auto olives = [&] {
    return std::array<QPoint, 3>{*client + QPoint(700, 300), *client + QPoint(300, 600),
                                 inner.bottomRight() - QPoint(3, 3)};
  };
  const auto gainedRoomDrawn = [&] {
    shot = game.Shot();
    client = test_support::FindClientArea(shot);
    if (!client) return false;
    for (QPoint olive : olives()) {
      if (shot.pixel(olive) != test_support::kOlive) return false;
    }
    return true;
  };
  x.PumpUntil(gainedRoomDrawn, 10000);
  shot.save("openbox-maximised.png");
  QVERIFY2(maximised(), "the window dropped out of its maximised state");
  QVERIFY2(client.has_value(), "no board on the maximised window");
  QCOMPARE(client->x(), inner.x());
  QVERIFY(client->y() > inner.y() && client->y() < inner.y() + 60);
  QCOMPARE(test_support::ReadBoard(shot, *client), test_support::kStartBoard);
  for (QPoint olive : olives()) QCOMPARE(shot.pixel(olive), test_support::kOlive);

  x.SetMaximised(window, false);
  QVERIFY2(x.PumpUntil([&] { return !maximised(); }, 5000), "openbox did not restore the window");
  x.PumpUntil([&] { return x.Outer(window) == kDesignedFrame; }, 5000);
  QCOMPARE(x.Outer(window), kDesignedFrame);
  QVERIFY(game.WaitForWindow());
  QCOMPARE(game.client.x(), x.Inner(window).x());
  QCOMPARE(game.Board(), test_support::kStartBoard);
}

// In the middle of the screen with its frame from the first opening on,
// every time; it says it cannot be minimised or maximised; Esc leaves it
// open, and OK (by the keyboard or the pointer), Enter and its close box
// close it. Opened by the keys or the pointer, after a box closed either
// way, and the program runs on after the last one closes.
void WindowManagerTest::aboutBox() {
  XWindows x;
  FakeInput input;
  Game game(programPath);
  const unsigned long window = x.WaitForMapped(kTitle);
  QVERIFY(window != 0);
  QVERIFY(FramedAndDrawn(x, game, window));
  QVERIFY(game.WaitForWindow());

  const Box about = OpenAboutBox(input, x, game, window, By::kKeys);
  QVERIFY2(about.window != 0, "the About box did not open");
  x.Pump();
  QVERIFY(x.Frame(about.window).top() > 0);
  QCOMPARE(x.Outer(about.window), Centred(x.Outer(about.window).size()));
  const XWindows::History history = x.Of(about.window);
  QCOMPARE(history.placeAtMap, x.Inner(about.window).topLeft());
  QCOMPARE(history.resizesAfterMap, 0);
  QCOMPARE(x.Inner(about.window).size(), QSize(309, 213));
  game.Shot().save("openbox-about.png");
  // Its Motif hints offer to close and move it, nothing more; with its
  // fixed size the window manager allows no maximising.
  const std::vector<unsigned long> hints = x.Numbers(about.window, "_MOTIF_WM_HINTS");
  QVERIFY(hints.size() >= 2 && (hints[0] & 1) != 0);
  QCOMPARE(hints[1] & ((1 << 3) | (1 << 4)), 0ul);
  const QStringList allowed = x.Atoms(about.window, "_NET_WM_ALLOWED_ACTIONS");
  QVERIFY(!allowed.contains("_NET_WM_ACTION_MAXIMIZE_HORZ"));
  QVERIFY(!allowed.contains("_NET_WM_ACTION_MAXIMIZE_VERT"));

  // Esc shows nothing, but the program takes the keys in order: once Space
  // held after it shows OK pressed in the box, Esc has been taken, and left
  // the box open. The X server repeats a key held past its delay, a release
  // and a press again, and a release on OK clicks it: Space is held
  // without repeats.
  QVERIFY2(HasKeyboard(x, about.window), "the About box did not get the keyboard");
  const QRect okButton(x.Inner(about.window).topLeft() + QPoint(111, 180), QSize(75, 25));
  const QImage okUp = game.Shot().copy(okButton);
  input.SetRepeats(Key::kSpace, false);
  input.Press(Key::kEscape);
  input.KeyDown(Key::kSpace);
  const bool okPressed = game.WaitForChange(okButton, okUp);
  const bool leftOpen = x.Viewable(about.window);
  input.KeyUp(Key::kSpace);
  input.SetRepeats(Key::kSpace, true);
  QVERIFY2(okPressed, "Space did not press OK");
  QVERIFY2(leftOpen, "Esc closed the About box");
  QVERIFY2(Closed(x, about), "OK pressed by the keyboard did not close the About box");

  const Box byPointer = OpenAboutBox(input, x, game, window, By::kPointer);
  QVERIFY2(byPointer.window != 0, "the About box did not open from the pointer");
  QCOMPARE(x.Outer(byPointer.window), Centred(x.Outer(byPointer.window).size()));
  QVERIFY2(HasKeyboard(x, byPointer.window), "the About box did not get the keyboard");
  input.Press(Key::kReturn);
  QVERIFY2(Closed(x, byPointer), "Enter did not close the About box");

  const Box third = OpenAboutBox(input, x, game, window, By::kKeys);
  QVERIFY2(third.window != 0, "the About box did not open after Enter closed one");
  QCOMPARE(x.Outer(third.window), Centred(x.Outer(third.window).size()));
  input.Click(x.Inner(third.window).topLeft() + QPoint(111 + 37, 180 + 12));
  QVERIFY2(Closed(x, third), "OK did not close the About box");

  // The keys go on to the program after a box closed under the pointer.
  const Box fourth = OpenAboutBox(input, x, game, window, By::kKeys);
  QVERIFY2(fourth.window != 0, "the About box did not open after OK closed one");
  x.Close(fourth.window);
  QVERIFY2(Closed(x, fourth), "the close box did not close the About box");
  // An end of the program would come before the keys sent after the close.
  QVERIFY2(OpenAboutBox(input, x, game, window, By::kKeys).window != 0,
           "no About box after the close box closed one");
  QVERIFY2(game.process.state() == QProcess::Running, "closing the About box ended the program");
}

// In process, so that a scripted computer leaves the human no move: the
// pass box opens in the middle of the screen with its frame the first time.
void WindowManagerTest::passBoxCentredFromItsFirstOpening() {
  test_support::ScriptedComputer computer(test_support::HumanPass::ComputerCodes());
  test_support::Window w(computer);
  w.form->btnStartClick();
  w.ShowPosition(test_support::HumanPass::kBefore.data());
  XWindows x;
  test_support::ModalCloser closer;
  QRect outer;
  QMargins frame;
  closer.whileOpen = [&](QWidget* box) {
    const unsigned long id = box->winId();
    QVERIFY(x.PumpUntil([&] { return x.Viewable(id) && x.Frame(id).top() > 0; }, 5000));
    x.PumpUntil([&] { return x.Outer(id) == Centred(x.Outer(id).size()); }, 5000);
    frame = x.Frame(id);
    outer = x.Outer(id);
  };
  w.ClickCell(5, 1);
  QCOMPARE(closer.boxes, 1);
  QVERIFY(frame.top() > 0);
  QCOMPARE(outer, Centred(outer.size()));
}

void WindowManagerTest::closing_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("close box") << "close box";
  QTest::newRow("Alt+F4") << "Alt+F4";
  QTest::newRow("終了") << "終了";
  QTest::newRow("閉じる") << "閉じる";
  QTest::newRow("Alt+C") << "Alt+C";
}

void WindowManagerTest::closing() {
  QFETCH(QString, how);
  XWindows x;
  FakeInput input;
  Game game(programPath);
  const unsigned long window = x.WaitForMapped(kTitle);
  QVERIFY(window != 0);
  QVERIFY(game.WaitForWindow());
  QVERIFY2(HasKeyboard(x, window), "the window did not get the keyboard");
  if (how == "close box") {
    x.Close(window);
  } else if (how == "Alt+F4") {
    input.Press(Key::kF4, {Key::kAlt});
  } else if (how == "終了") {
    // ファイル opens on its first item; 終了 is the last.
    QVERIFY(ChooseFromMenu(input, x, window, {Key::kDown, Key::kUp, Key::kReturn}));
  } else if (how == "閉じる") {
    input.Click(game.CloseButton());
  } else {
    input.Press(Key::kC, {Key::kAlt});
  }
  QVERIFY2(game.EndsCleanly(), qPrintable(how + " did not end the program with status 0"));
}

}  // namespace kavelin

int main(int argc, char** argv) {
  // A widget application: one test opens the real window in process.
  QApplication application(argc, argv);
  kavelin::WindowManagerTest test;
  return kavelin::test_support::RunWithProgram(test, argc, argv, kavelin::programPath);
}

#include "window_manager_test.moc"
