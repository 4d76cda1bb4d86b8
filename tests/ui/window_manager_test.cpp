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

#include "core/board.h"
#include "tests/support/human_pass.h"
#include "tests/support/scripted.h"
#include "tests/ui/fake_input.h"
#include "tests/ui/game_on_screen.h"
#include "tests/ui/modal_closer.h"
#include "tests/ui/window_fixture.h"
#include "tests/ui/x_windows.h"

namespace kavelin {
namespace {

using testing::FakeInput;
using testing::Game;
using testing::XWindows;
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

// Lets the program and the window manager finish what they are doing.
void Settle(XWindows& x, int ms = 500) {
  x.PumpUntil([] { return false; }, ms);
}

// The menu bar by keyboard: Alt, then along the bar, then down the menu.
void ChooseFromMenu(FakeInput& input, XWindows& x, std::initializer_list<Key> keys) {
  input.Press(Key::kAlt);
  Settle(x, 300);
  for (Key key : keys) {
    input.Press(key);
    Settle(x, 300);
  }
}

// ヘルプ, then バージョン情報: the About box, once it is on show. The main
// window must have the keyboard, which it gets back a moment after a box
// closes.
unsigned long OpenAboutBox(FakeInput& input, XWindows& x) {
  Settle(x);
  ChooseFromMenu(input, x, {Key::kRight, Key::kReturn, Key::kReturn});
  return x.WaitForMapped(kAboutTitle, 5000);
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
  Settle(x, 1000);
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
  QCOMPARE(game.Board(), testing::kStartBoard);
  QCOMPARE(game.client.x(), x.Inner(window).x());
}

void WindowManagerTest::maximiseAndRestore() {
  XWindows x;
  Game game(programPath);
  const unsigned long window = x.WaitForMapped(kTitle);
  QVERIFY(window != 0);
  Settle(x);
  const auto maximised = [&] {
    const QStringList state = x.Atoms(window, "_NET_WM_STATE");
    return state.contains("_NET_WM_STATE_MAXIMIZED_HORZ") &&
           state.contains("_NET_WM_STATE_MAXIMIZED_VERT");
  };
  x.SetMaximised(window, true);
  QVERIFY2(x.PumpUntil(maximised, 5000), "openbox did not maximise the window");
  Settle(x, 1000);
  QVERIFY2(maximised(), "the window dropped out of its maximised state");
  const QRect inner = x.Inner(window);
  const QSize screen = QGuiApplication::primaryScreen()->size();
  QVERIFY2(inner.width() == screen.width() && inner.height() > screen.height() - 60,
           qPrintable(QString("maximised to %1 × %2").arg(inner.width()).arg(inner.height())));
  // The controls stay where they were in the client area, and the room the
  // window gained is olive.
  const QImage shot = game.Shot();
  shot.save("openbox-maximised.png");
  const std::optional<QPoint> client = testing::FindClientArea(shot);
  QVERIFY2(client.has_value(), "no board on the maximised window");
  QCOMPARE(client->x(), inner.x());
  QVERIFY(client->y() > inner.y() && client->y() < inner.y() + 60);
  QCOMPARE(testing::ReadBoard(shot, *client), testing::kStartBoard);
  for (QPoint olive : {*client + QPoint(700, 300), *client + QPoint(300, 600),
                       inner.bottomRight() - QPoint(3, 3)}) {
    QCOMPARE(shot.pixel(olive), testing::kOlive);
  }

  x.SetMaximised(window, false);
  QVERIFY2(x.PumpUntil([&] { return !maximised(); }, 5000), "openbox did not restore the window");
  Settle(x, 1000);
  QCOMPARE(x.Outer(window), kDesignedFrame);
  QVERIFY(game.WaitForWindow());
  QCOMPARE(game.client.x(), x.Inner(window).x());
  QCOMPARE(game.Board(), testing::kStartBoard);
}

// In the middle of the screen with its frame from the first opening on,
// every time; it says it cannot be minimised or maximised; Esc leaves it
// open, and OK, Enter and its close box close it.
void WindowManagerTest::aboutBox() {
  XWindows x;
  FakeInput input;
  Game game(programPath);
  const unsigned long window = x.WaitForMapped(kTitle);
  QVERIFY(window != 0);
  Settle(x);

  const unsigned long about = OpenAboutBox(input, x);
  QVERIFY2(about != 0, "the About box did not open");
  Settle(x);
  QVERIFY(x.Frame(about).top() > 0);
  QCOMPARE(x.Outer(about), Centred(x.Outer(about).size()));
  const XWindows::History history = x.Of(about);
  QCOMPARE(history.placeAtMap, x.Inner(about).topLeft());
  QCOMPARE(history.resizesAfterMap, 0);
  QCOMPARE(x.Inner(about).size(), QSize(309, 213));
  x.Pump();
  game.Shot().save("openbox-about.png");
  // Its Motif hints offer to close and move it, nothing more; with its
  // fixed size the window manager allows no maximising.
  const std::vector<unsigned long> hints = x.Numbers(about, "_MOTIF_WM_HINTS");
  QVERIFY(hints.size() >= 2 && (hints[0] & 1) != 0);
  QCOMPARE(hints[1] & ((1 << 3) | (1 << 4)), 0ul);
  const QStringList allowed = x.Atoms(about, "_NET_WM_ALLOWED_ACTIONS");
  QVERIFY(!allowed.contains("_NET_WM_ACTION_MAXIMIZE_HORZ"));
  QVERIFY(!allowed.contains("_NET_WM_ACTION_MAXIMIZE_VERT"));

  input.Press(Key::kEscape);
  Settle(x, 700);
  QVERIFY2(x.Of(about).mapped, "Esc closed the About box");
  input.Press(Key::kReturn);
  QVERIFY2(x.WaitForUnmapped(about), "Enter did not close the About box");

  const unsigned long again = OpenAboutBox(input, x);
  QVERIFY(again != 0);
  Settle(x);
  QCOMPARE(x.Outer(again), Centred(x.Outer(again).size()));
  input.Click(x.Inner(again).topLeft() + QPoint(111 + 37, 180 + 12));
  QVERIFY2(x.WaitForUnmapped(again), "OK did not close the About box");

  const unsigned long third = OpenAboutBox(input, x);
  QVERIFY(third != 0);
  Settle(x);
  x.Close(third);
  QVERIFY2(x.WaitForUnmapped(third), "the close box did not close the About box");
  QVERIFY2(!game.process.waitForFinished(300), "closing the About box ended the program");
}

// In process, so that a scripted computer leaves the human no move: the
// pass box opens in the middle of the screen with its frame the first time.
void WindowManagerTest::passBoxCentredFromItsFirstOpening() {
  testing::ScriptedComputer computer(testing::HumanPass::ComputerCodes());
  testing::Window w(computer);
  w.form->btnStartClick();
  w.ShowPosition(testing::HumanPass::kBefore.data());
  XWindows x;
  testing::ModalCloser closer;
  QRect outer;
  QMargins frame;
  closer.whileOpen = [&](QWidget* box) {
    const unsigned long id = box->winId();
    QVERIFY(x.PumpUntil([&] { return x.Viewable(id) && x.Frame(id).top() > 0; }, 5000));
    Settle(x);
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
  Settle(x);
  if (how == "close box") {
    x.Close(window);
  } else if (how == "Alt+F4") {
    input.Press(Key::kF4, {Key::kAlt});
  } else if (how == "終了") {
    // ファイル opens on its first item; 終了 is the last.
    ChooseFromMenu(input, x, {Key::kDown, Key::kUp, Key::kReturn});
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
  return kavelin::testing::RunWithProgram(test, argc, argv, kavelin::programPath);
}

#include "window_manager_test.moc"
