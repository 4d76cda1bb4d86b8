// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The program on the desktops most players run, GNOME Shell and KWin, each
// as a Wayland compositor and as an X11 window manager, started by
// desktop_session.sh around this test: the main window's outer size and
// place, maximise and restore, the About box and the pass box centred with
// their frames from their first opening, with no maximise, coming back when
// minimised, and taking Enter and Esc after a click on the blocked window,
// and every way of closing ending the program with status 0. What the desktop
// says is read from the X server where the program's windows are X11 ones,
// from KWin's own scripting where they are Wayland ones, and the screen is
// read on the X server the desktop draws into. The program's path is the
// first argument.

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/board.h"
#include "tests/support/scripted.h"
#include "tests/ui/fake_input.h"
#include "tests/ui/game_on_screen.h"
#include "tests/ui/modal_closer.h"
#include "tests/ui/window_fixture.h"
#include "tests/ui/x_windows.h"
#include "ui/window_frame.h"

namespace kavelin {
namespace {

using test_support::FakeInput;
using test_support::Game;
using test_support::XWindows;
using Key = FakeInput::Key;

QString programPath;
QString selfPath;

const QString kTitle = "Kavelin  Ｖｅｒ ２．３";
const QString kAboutTitle = "ﾊﾞｰｼﾞｮﾝ情報";
const QString kPassTitle = "Kavelin";
const QSize kOuter(477, 630);
const QPoint kDesignedPlace(110, 5);
// How far a box may stand from the middle: a desktop rounds odd halves its
// own way.
constexpr int kCentreSlack = 3;

QString Desktop() { return qEnvironmentVariable("KAVELIN_DESKTOP"); }
bool OnWaylandDesktop() { return Desktop().endsWith("-wayland"); }
bool Gnome() { return Desktop().startsWith("gnome"); }

// The environment a player's session gives the program: both displays on
// Wayland, the session's type and its desktop's name. The program takes the
// X display on each of these desktops; without `x11` it is asked for
// Wayland, as a player may ask.
QProcessEnvironment GameEnvironment(bool x11) {
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert("DISPLAY", qEnvironmentVariable("KAVELIN_GAME_DISPLAY"));
  environment.remove("QT_QPA_PLATFORM");
  environment.insert("XDG_CURRENT_DESKTOP", Gnome() ? "GNOME" : "KDE");
  environment.insert("XDG_SESSION_TYPE", OnWaylandDesktop() ? "wayland" : "x11");
  if (OnWaylandDesktop()) {
    environment.insert("WAYLAND_DISPLAY", qEnvironmentVariable("KAVELIN_GAME_WAYLAND"));
  } else {
    environment.remove("WAYLAND_DISPLAY");
  }
  if (!x11) environment.insert("QT_QPA_PLATFORM", "wayland");
  return environment;
}

// A watch on the X display the program's X11 windows are on.
std::unique_ptr<XWindows> WatchGameDisplay() {
  const QByteArray own = qgetenv("DISPLAY");
  qputenv("DISPLAY", qgetenv("KAVELIN_GAME_DISPLAY"));
  auto watch = std::make_unique<XWindows>();
  qputenv("DISPLAY", own);
  return watch;
}

// What the desktop knows of a window of the program.
struct Seen {
  QRect outer;  // frame included
  QRect inner;  // the window itself
  bool maximisable = false;
  bool minimisable = false;
  bool minimised = false;
  bool maximised = false;
  bool active = false;
};

// The desktop's view of the program's windows, and what a user asks of it
// through the frame: by the X server and the window manager for X11
// windows, by KWin's scripting for Wayland ones.
class Shell {
 public:
  explicit Shell(bool x11) : x11_(x11) {
    if (x11_) x_ = WatchGameDisplay();
  }
  bool ok() const { return !x11_ || x_->ok(); }
  XWindows* x() { return x_.get(); }

  // The window with this title, once it is on show; nothing after 15 s.
  std::optional<Seen> WaitFor(const QString& title) {
    std::optional<Seen> seen;
    Until([&] { return (seen = Look(title)).has_value(); }, 15000);
    return seen;
  }
  bool WaitUntilGone(const QString& title, int ms = 5000) {
    return Until([&] { return !Look(title).has_value(); }, ms);
  }

  std::optional<Seen> Look(const QString& title) {
    if (x11_) {
      x_->Pump();
      const unsigned long window = Mapped(title);
      // A window manager maps its frame first and tells it after, and
      // places it after that: until then the title bar may stand above the
      // screen, where no manager leaves it.
      if (window == 0 || !x_->Viewable(window) || x_->Frame(window).top() == 0 ||
          x_->Outer(window).top() < 0) {
        return std::nullopt;
      }
      const QStringList state = x_->Atoms(window, "_NET_WM_STATE");
      const QStringList allowed = x_->Atoms(window, "_NET_WM_ALLOWED_ACTIONS");
      Seen seen;
      seen.outer = x_->Outer(window);
      seen.inner = x_->Inner(window);
      seen.maximisable = allowed.contains("_NET_WM_ACTION_MAXIMIZE_HORZ") ||
                         allowed.contains("_NET_WM_ACTION_MAXIMIZE_VERT");
      seen.minimisable = allowed.contains("_NET_WM_ACTION_MINIMIZE");
      seen.minimised = state.contains("_NET_WM_STATE_HIDDEN");
      seen.maximised = state.contains("_NET_WM_STATE_MAXIMIZED_VERT");
      seen.active =
          x_->Numbers(x_->Root(), "_NET_ACTIVE_WINDOW") == std::vector<unsigned long>{window};
      return seen;
    }
    const QString said = KWinScript(
        "var c = windows().filter(function (c) { return " + SameCaption(title) +
        " && c.resourceClass.toLowerCase() == 'org.kavelin.kavelin'; })[0];"
        "if (c) { var g = c.frameGeometry; var i = c.clientGeometry || g;"
        " print(MARK + pixels(g) + ' ' + c.maximizable + ' ' + c.minimized + ' ' +"
        " (c == active()) + ' ' + (g.width == workspace.clientArea(KWin.MaximizeArea, c).width)"
        " + ' ' + c.minimizable + ' ' + pixels(i)); } else "
        "print(MARK + 'none');");
    const QStringList words = said.split(' ');
    if (words.size() != 13) return std::nullopt;
    Seen seen;
    seen.outer = QRect(words[0].toInt(), words[1].toInt(), words[2].toInt(), words[3].toInt());
    seen.inner = QRect(words[9].toInt(), words[10].toInt(), words[11].toInt(), words[12].toInt());
    seen.maximisable = words[4] == "true";
    seen.minimised = words[5] == "true";
    seen.active = words[6] == "true";
    seen.maximised = words[7] == "true";
    seen.minimisable = words[8] == "true";
    return seen;
  }

  // As the frame's minimise box asks it; true once the desktop has taken
  // the window away, or its blocked window with it, however soon the
  // program brings it back. On X11 the window manager takes a window off
  // the screen to minimise it, and the watch counts every time it did.
  bool Minimise(const QString& title) {
    if (!x11_) {
      return KWinScript(ForCaption(title, "c.minimized = true; print(MARK + c.minimized);")) ==
             "true";
    }
    const unsigned long box = x_->Named(title);
    const unsigned long window = x_->Named(kTitle);
    const int boxUnmaps = x_->Of(box).unmaps;
    const int windowUnmaps = x_->Of(window).unmaps;
    x_->Minimise(box);
    return Until(
        [&] {
          return x_->Of(box).unmaps > boxUnmaps || x_->Of(window).unmaps > windowUnmaps ||
                 x_->Atoms(box, "_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN");
        },
        5000);
  }
  // As a task bar brings a window back.
  void Restore(const QString& title) {
    if (x11_) {
      x_->Activate(x_->Named(title));
    } else {
      KWinScript(ForCaption(title, "c.minimized = false; activate(c);"), false);
    }
  }
  void SetMaximised(const QString& title, bool maximised) {
    if (x11_) {
      x_->SetMaximised(Mapped(title), maximised);
    } else {
      KWinScript(ForCaption(title, QString("c.setMaximize(%1, %1);").arg(maximised)), false);
    }
  }
  void Close(const QString& title) {
    if (x11_) {
      x_->Close(Mapped(title));
    } else {
      KWinScript(ForCaption(title, "c.closeWindow();"), false);
    }
  }

  // A click on the main window while `box` blocks it, as a player makes
  // it; true once the keys typed next go to the box. On X11 the window
  // manager gives the keyboard to the window clicked or to its box, and
  // the toolkit hands the window's keys on to the box in their order. The
  // manager has done so once the program has taken the click, which it
  // tells the manager in the window's user time, and the window the
  // manager calls active has the X server's keyboard. GNOME's compositor
  // keeps a click on a window its box is attached to, and the keyboard
  // with the box; release 48 tells the program nothing of such a click, not
  // even where the pointer went. Its keyboard is then where it was, and the
  // click stands before the keys typed next in the compositor's queue,
  // which it takes in their order: the keys meet whatever the click did.
  // A Wayland compositor gives the keyboard to the window clicked, and the
  // program asks it back for the box.
  bool ClickBlocked(FakeInput& input, QPoint at, const QString& box) {
    if (x11_) {
      const unsigned long window = x_->Named(kTitle);
      const unsigned long before = x_->UserTime(window);
      const bool keptByTheDesktop = Gnome() && OnWaylandDesktop();
      input.Click(at);
      return Until(
          [&] {
            const unsigned long focused = x_->Focused();
            const bool settled = (focused == window || focused == x_->Named(box)) &&
                                 x_->Numbers(x_->Root(), "_NET_ACTIVE_WINDOW") ==
                                     std::vector<unsigned long>{focused};
            if (keptByTheDesktop) return settled;
            return x_->UserTime(window) != before && settled;
          },
          5000);
    }
    const int before = Activations(kTitle);
    input.Click(at);
    if (!Until([&] { return Activations(kTitle) > before; }, 5000)) {
      qInfo("the click did not give the window the keyboard");
    }
    return Until(
        [&] {
          const std::optional<Seen> seen = Look(box);
          return seen && seen->active;
        },
        5000);
  }

  // The screen's work area, as the desktop gives it to windows.
  QRect WorkArea() {
    if (x11_) return x_->WorkArea();
    const QStringList words =
        KWinScript(ForCaption(kTitle,
                              "var a = workspace.clientArea(KWin.MaximizeArea, c);"
                              "print(MARK + pixels(a));"))
            .split(' ');
    if (words.size() != 4) return QRect();
    return QRect(words[0].toInt(), words[1].toInt(), words[2].toInt(), words[3].toInt());
  }

  bool Until(const std::function<bool()>& done, int ms) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > ms) return false;
      if (x_) {
        x_->PumpUntil([] { return false; }, 20);
      } else {
        QTest::qWait(50);
      }
    }
    return true;
  }

 private:
  unsigned long Mapped(const QString& title) { return x_->WaitForMapped(title, 0); }

  // How often KWin has given the keyboard to the window with this title,
  // since a script of its own began to tell.
  int Activations(const QString& title) {
    if (!watchingActivations_) {
      watchingActivations_ = true;
      KWinScript(
          "activated.connect(function (c) { if (c) print('KAVELIN-ACTIVATED ' +"
          " c.caption.replace(/\\s+/g, ' ')); });",
          false, false);
    }
    QFile log(qEnvironmentVariable("KAVELIN_DESKTOP_LOG"));
    if (!log.open(QIODevice::ReadOnly)) return 0;
    return static_cast<int>(
        QString::fromUtf8(log.readAll()).count("KAVELIN-ACTIVATED " + title.simplified() + '\n'));
  }

  static QString Quoted(const QString& text) {
    QString quoted = text;
    quoted.replace('\\', "\\\\").replace('\'', "\\'");
    return '\'' + quoted + '\'';
  }
  // KWin shows a caption with its runs of spaces made one.
  static QString SameCaption(const QString& title) {
    return "c.caption.replace(/\\s+/g, ' ') == " + Quoted(title.simplified());
  }
  static QString ForCaption(const QString& title, const QString& action) {
    return "windows().forEach(function (c) { if (" + SameCaption(title) +
           " && c.resourceClass.toLowerCase() == 'org.kavelin.kavelin') { " + action + " } });";
  }

  // KWin 6 calls a client a window: the names a script uses, in either.
  // KWin 6 also places a window on half pixels, and tells the client area
  // within its frame, whose sides KWin 5 draws none of.
  static constexpr char kWindowNames[] =
      "var kwin6 = workspace.windowList !== undefined;"
      "function windows() { return kwin6 ? workspace.windowList() : workspace.clientList(); }"
      "function active() { return kwin6 ? workspace.activeWindow : workspace.activeClient; }"
      "function activate(c) { if (kwin6) workspace.activeWindow = c;"
      " else workspace.activeClient = c; }"
      "var activated = kwin6 ? workspace.windowActivated : workspace.clientActivated;"
      "function pixels(r) { return [r.x, r.y, r.width, r.height].map(Math.round).join(' '); }";

  // Runs `body` inside KWin, which prints to its own log; what the script
  // printed after MARK, the text up to the end of that line, where it is to
  // answer. A script that goes on listening stays loaded.
  QString KWinScript(const QString& body, bool answers = true, bool ends = true) {
    // Marks never repeat in the desktop's log, whichever shell wrote them.
    static int scripts = 0;
    const QString mark = QString("KAVELIN-%1-").arg(++scripts);
    QFile script(dir_.filePath(mark + ".js"));
    if (!script.open(QIODevice::WriteOnly)) return QString();
    script.write(("var MARK = '" + mark + "';" + kWindowNames + body).toUtf8());
    script.close();
    const auto call = [](const QString& method, const QStringList& arguments) {
      QProcess gdbus;
      gdbus.start("gdbus",
                  QStringList{"call", "--session", "--dest", "org.kde.KWin", "--object-path",
                              "/Scripting", "--method", "org.kde.kwin.Scripting." + method} +
                      arguments);
      gdbus.waitForFinished(10000);
      return gdbus.exitCode() == 0;
    };
    if (!call("loadScript", {script.fileName(), mark}) || !call("start", {})) return QString();
    QString said;
    const QRegularExpression line(QRegularExpression::escape(mark) + "([^\\n]*)");
    for (int i = 0; i < 100 && said.isEmpty() && answers; ++i) {
      QFile log(qEnvironmentVariable("KAVELIN_DESKTOP_LOG"));
      if (log.open(QIODevice::ReadOnly)) {
        said = line.match(QString::fromUtf8(log.readAll())).captured(1);
      }
      if (said.isEmpty()) QTest::qWait(20);
    }
    if (ends) call("unloadScript", {mark});
    return said;
  }

  bool x11_;
  std::unique_ptr<XWindows> x_;
  QTemporaryDir dir_;
  bool watchingActivations_ = false;
};

// Whether the program has drawn its X11 window's olive face, read from the
// window itself, whatever the screen shows.
bool DrewBoard(Shell& shell, unsigned long window) {
  // The board's olive, without the alpha the X server does not keep.
  return shell.x()->Holds(window, test_support::kOlive & 0xffffffU);
}

// A window on the screen with no board in it: where the window is an X11
// one, whether the program has drawn its olive face, and the desktop did
// not show it.
const char* NoBoard(Shell& shell, bool x11) {
  if (!x11) return "the screen shows no board";
  return DrewBoard(shell, shell.x()->Named(kTitle))
             ? "the screen shows no board, though the program has drawn its window"
             : "the screen shows no board, and the program has not drawn its window";
}

// Waits for the board to show on the screen. GNOME Shell on an X server of
// its own now and then goes on showing a window it has just framed as the
// window was before the program drew it, black, until anything in it is
// drawn again, even a part the program has not touched; so where the
// program has drawn its window, the window's pixels are copied onto
// themselves, which changes none of them, and the screen is looked at again,
// once, with a line that says so.
bool ShowsBoard(Shell& shell, Game& game, bool x11) {
  if (game.WaitForWindow()) return true;
  if (!x11 || Desktop() != "gnome-x11") return false;
  const unsigned long window = shell.x()->Named(kTitle);
  if (!DrewBoard(shell, window)) return false;
  qInfo(
      "GNOME Shell shows black a window the program has drawn; the window is drawn again "
      "as it is, once");
  shell.x()->DrawnAgain(window);
  return game.WaitForWindow();
}

// Where the middle of `outer` stands from where it should: the middle of
// the work area, or of the main window where the desktop places boxes over
// their window itself.
QPoint OffCentre(bool x11, QRect outer, QRect workArea, QRect mainWindow) {
  const QRect around = x11 ? workArea : mainWindow;
  return outer.center() - around.center();
}

bool Near(QPoint offset) {
  return std::abs(offset.x()) <= kCentreSlack && std::abs(offset.y()) <= kCentreSlack;
}

QString Describe(const char* what, QRect rect) {
  return QString("%1 at %2, %3, %4 × %5")
      .arg(what)
      .arg(rect.x())
      .arg(rect.y())
      .arg(rect.width())
      .arg(rect.height());
}

// Whether the desktop has drawn the bar at the top of `outer` on `shot`,
// dark letters on a light ground, with the title "Kavelin" whole in it: its
// letters span some 40 pixels or more between the bar's icon at the left and
// its buttons at the right, where a cut title, "K…n" or "…", spans half that.
bool TitleWhole(const QImage& shot, QRect outer, bool tell = true) {
  int first = -1;
  int last = -1;
  int dark = 0;
  int all = 0;
  for (int x = outer.left() + 36; x < outer.right() - 66; ++x) {
    for (int y = outer.top() + 8; y < outer.top() + 28; ++y) {
      ++all;
      if (qGray(shot.pixel(x, y)) >= 110) continue;
      ++dark;
      if (first < 0) first = x;
      last = x;
    }
  }
  const bool drawn = 3 * dark < all;
  if (tell) {
    qInfo("the title's letters span %d pixels%s", first < 0 ? 0 : last - first + 1,
          drawn ? "" : " on a bar not drawn");
  }
  return drawn && first >= 0 && last - first + 1 >= 35;
}

// Opens ヘルプ, then バージョン情報, from the keyboard as a player does: once
// the window has the keyboard, Alt, Right and Return open the menu below
// ヘルプ, and once it shows, Return picks its only item. The window system
// hands the first three keys over in order, and the menu bar shows nothing
// before its menu opens; but the menu opens as a popup, which a Wayland
// compositor grants only for the newest key, so the last key waits for it.
// A screenshot named after `name` shows a menu that did not open.
bool OpenAboutBox(FakeInput& input, Shell& shell, const Game& game, const QString& name) {
  if (!shell.Until(
          [&] {
            const std::optional<Seen> window = shell.Look(kTitle);
            return window && window->active;
          },
          5000)) {
    qWarning("the window did not get the keyboard");
    return false;
  }
  const QRect belowMenuBar(game.InClient(QPoint(0, 4)), QSize(160, 30));
  const QImage closed = test_support::Screenshot().copy(belowMenuBar);
  for (Key key : {Key::kAlt, Key::kRight, Key::kReturn}) input.Press(key);
  if (!shell.Until([&] { return test_support::Screenshot().copy(belowMenuBar) != closed; }, 5000)) {
    test_support::Screenshot().save(name + "-menu.png");
    qWarning("the ヘルプ menu did not open");
    return false;
  }
  input.Press(Key::kReturn);
  if (shell.WaitFor(kAboutTitle).has_value()) return true;
  const QImage shot = test_support::Screenshot();
  shot.save(name + "-menu.png");
  qWarning("Return on the ヘルプ menu opened no box; the menu %s, and the program %s",
           shot.copy(belowMenuBar) == closed ? "has closed" : "is still on the screen",
           game.process.state() == QProcess::Running ? "runs" : "has ended");
  return false;
}

// The pass box, shown by this very binary with the program's own choice of
// window system: a scripted computer leaves the human no move. It stays open
// until its OK is pressed.
int ShowPassBox(int argc, char** argv) {
  ChooseWindowSystem();
  QApplication application(argc, argv);
  QGuiApplication::setDesktopFileName("org.kavelin.Kavelin");
  test_support::ScriptedComputer computer({CellCode(7, 1), CellCode(1, 1)});
  test_support::Window w(computer);
  w.form->btnStartClick();
  w.ShowPosition("hhc hhh hhh ... ..h ... ccc cc. ccc");
  // A player meets the box only after some moves, when a window manager has
  // long framed the window.
  if (QGuiApplication::platformName() == "xcb" &&
      !QTest::qWaitFor([&] { return w.form->frameGeometry() != w.form->geometry(); }, 5000)) {
    qInfo("the main window got no frame");
  }
  test_support::ModalCloser closer;
  closer.closeBoxes = false;
  w.ClickCell(5, 1);
  return closer.boxes == 1 ? 0 : 1;
}

}  // namespace

class DesktopTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void mainWindow_data();
  void mainWindow();
  void aboutBox_data();
  void aboutBox();
  void passBox_data();
  void passBox();
  void closing_data();
  void closing();
  void crispAtTwiceTheDensity();

 private:
  void paths();
  FakeInput input_;
};

void DesktopTest::initTestCase() {
  QVERIFY2(input_.ok(), "no X display for XTest");
  QVERIFY2(!Desktop().isEmpty(), "run under desktop_session.sh");
}

// The program's own choice, X11 windows on each of these desktops; and on
// KWin's Wayland also the program asked for Wayland, where KWin draws the
// title bar of its windows and their boxes must still come back and take
// the keyboard.
void DesktopTest::paths() {
  QTest::addColumn<bool>("x11");
  QTest::newRow("as it chooses") << true;
  if (OnWaylandDesktop() && !Gnome()) QTest::newRow("Wayland when asked") << false;
}

void DesktopTest::mainWindow_data() { paths(); }

// 477 × 630 with the desktop's frame, at (110, 5) where the desktop lets it
// stand there; the board on olive; maximised to the screen's width and
// restored to its size.
void DesktopTest::mainWindow() {
  QFETCH(bool, x11);
  Shell shell(x11);
  QVERIFY(shell.ok());
  Game game(programPath, {}, GameEnvironment(x11));
  std::optional<Seen> seen = shell.WaitFor(kTitle);
  QVERIFY2(seen.has_value(), "the window did not appear");
  if (!ShowsBoard(shell, game, x11)) QFAIL(NoBoard(shell, x11));
  // The frame of a window manager that tells it only after mapping.
  shell.Until([&] { return (seen = shell.Look(kTitle)) && seen->outer.size() == kOuter; }, 3000);
  qInfo("%s", qPrintable(Describe("main window", seen->outer)));
  game.Shot().save(Desktop() + (x11 ? "-x11" : "") + "-main.png");
  QCOMPARE(game.BoardAfter(QString()), test_support::kStartBoard);
  if (!x11 && !Gnome()) {
    QEXPECT_FAIL("", "KWin draws the title bar of a Wayland window and tells no client its height",
                 Continue);
  }
  QCOMPARE(seen->outer.size(), kOuter);
  if (x11) {
    // mutter keeps windows below its top bar.
    const QRect area = shell.WorkArea();
    QCOMPARE(seen->outer.topLeft(),
             QPoint(kDesignedPlace.x(), std::max(kDesignedPlace.y(), area.top())));
    QCOMPARE(shell.x()->Class(shell.x()->WaitForMapped(kTitle, 0)),
             (QStringList{"kavelin", "kavelin"}));
  }

  // A desktop animates a window into its new place: the screen has caught
  // up once the board stands at the window's left edge.
  const auto settled = [&] {
    return shell.Until(
        [&] {
          return game.WaitForWindow() && (seen = shell.Look(kTitle)) &&
                 game.client.x() == seen->inner.x();
        },
        5000);
  };
  shell.SetMaximised(kTitle, true);
  QVERIFY2(shell.Until([&] { return (seen = shell.Look(kTitle)) && seen->maximised; }, 5000),
           "the desktop did not maximise the window");
  QVERIFY(shell.Until(
      [&] {
        return (seen = shell.Look(kTitle)) && seen->outer.width() == shell.WorkArea().width();
      },
      5000));
  QVERIFY2(settled(), "the screen does not show the window where the desktop says it is");
  QCOMPARE(game.BoardAfter(QString()), test_support::kStartBoard);
  shell.SetMaximised(kTitle, false);
  QVERIFY2(shell.Until([&] { return (seen = shell.Look(kTitle)) && !seen->maximised; }, 5000),
           "the desktop did not restore the window");
  shell.Until([&] { return (seen = shell.Look(kTitle)) && seen->outer.size() == kOuter; }, 3000);
  if (!x11 && !Gnome()) {
    QEXPECT_FAIL("", "KWin draws the title bar of a Wayland window and tells no client its height",
                 Continue);
  }
  QCOMPARE(seen->outer.size(), kOuter);
  QVERIFY2(settled(), "the screen does not show the window where the desktop says it is");
  QCOMPARE(game.BoardAfter(QString()), test_support::kStartBoard);
}

void DesktopTest::aboutBox_data() { paths(); }

// Centred from its first opening, with no maximise; minimised, it does not
// leave the window blocked with no box in sight; after a click on the
// blocked window Enter still closes it; Esc leaves it open.
void DesktopTest::aboutBox() {
  QFETCH(bool, x11);
  Shell shell(x11);
  QVERIFY(shell.ok());
  Game game(programPath, {}, GameEnvironment(x11));
  const std::optional<Seen> main = shell.WaitFor(kTitle);
  QVERIFY2(main.has_value(), "the window did not appear");
  if (!ShowsBoard(shell, game, x11)) {
    game.Shot().save(Desktop() + (x11 ? "-x11" : "") + "-no-board.png");
    QFAIL(NoBoard(shell, x11));
  }

  const QString name = Desktop() + (x11 ? "-x11" : "");
  std::optional<Seen> about;
  QVERIFY2(OpenAboutBox(input_, shell, game, name), "the About box did not open");
  QVERIFY2(shell.WaitFor(kAboutTitle).has_value(), "the About box did not open");
  const Seen first = *shell.WaitFor(kAboutTitle);
  const auto centred = [&] {
    return shell.Until(
        [&] {
          const std::optional<Seen> window = shell.Look(kTitle);
          about = shell.Look(kAboutTitle);
          return window && about &&
                 Near(OffCentre(x11, about->outer, shell.WorkArea(), window->outer));
        },
        5000);
  };
  const bool centredAtFirst = centred();
  QVERIFY(about.has_value());
  qInfo("%s", qPrintable(Describe("About box", about->outer)));
  game.Shot().save(name + "-about.png");
  QVERIFY2(centredAtFirst, qPrintable(Describe("About box", about->outer)));
  // Where it stood when it first showed: the frame may have come later.
  QCOMPARE(about->inner, first.inner);
  QVERIFY2(!about->maximisable, "the About box offers to maximise");

  // Minimised as its minimise box asks, where the desktop offers one: the
  // box comes back, or the window goes with it and both come back together
  // from the task bar.
  if (!about->minimisable) {
    qInfo("the desktop offers no minimise on the About box");
  } else {
    QVERIFY2(shell.Minimise(kAboutTitle), "the desktop did not minimise the About box");
    bool withTheWindow = false;
    QVERIFY2(shell.Until(
                 [&] {
                   const std::optional<Seen> box = shell.Look(kAboutTitle);
                   const std::optional<Seen> window = shell.Look(kTitle);
                   withTheWindow = !window || window->minimised;
                   return (box && !box->minimised) || withTheWindow;
                 },
                 5000),
             "minimised, the About box left the window blocked");
    qInfo("minimised, the About box %s", withTheWindow ? "took the window with it" : "came back");
    if (withTheWindow) shell.Restore(kTitle);
    QVERIFY2(shell.Until(
                 [&] {
                   const std::optional<Seen> box = shell.Look(kAboutTitle);
                   const std::optional<Seen> window = shell.Look(kTitle);
                   return box && !box->minimised && window && !window->minimised;
                 },
                 15000),
             "the About box did not come back with its window");
    game.Shot().save(name + "-about-minimised.png");
  }

  // A click on the blocked window, then Enter, as a keyboard player does;
  // the window has not moved since its board was found. Esc, which leaves
  // the box open, is given the time a key takes to close a box.
  QVERIFY2(shell.ClickBlocked(input_, game.InClient(QPoint(420, 300)), kAboutTitle),
           "after a click on the blocked window the About box did not get the keyboard back");
  input_.Press(Key::kEscape);
  QVERIFY2(!shell.WaitUntilGone(kAboutTitle, 1000), "Esc closed the About box");
  input_.Press(Key::kReturn);
  QVERIFY2(shell.WaitUntilGone(kAboutTitle),
           "after a click on the blocked window Enter did not close the About box");

  // Opened again, centred again; its close box closes it.
  QVERIFY2(OpenAboutBox(input_, shell, game, name + "-again"), "the About box did not open again");
  QVERIFY2(centred(), qPrintable(Describe("About box again", about->outer)));
  shell.Close(kAboutTitle);
  QVERIFY2(shell.WaitUntilGone(kAboutTitle), "the close box did not close the About box");
  // The program may end while the test's own events run, before any wait.
  QVERIFY2(game.process.state() == QProcess::Running && !game.process.waitForFinished(300),
           "closing the About box ended the program");

  // Where its window is an X11 one, opened a last time: Enter pressed at
  // once after a click on the blocked window closes the box. An X11 window
  // manager may give the keyboard to the window clicked before the toolkit
  // hands it on to the box, so the keyboard is given to the blocked window
  // as such a manager gives it, with Enter at once, before the box can have
  // it back; this goes last, as the keyboard is then where no window manager
  // would leave it. GNOME's compositor on Wayland hands a click on a window
  // to the window's modal box, keyboard and all: there the click and Enter
  // go through the compositor, as a player's do. First the keys that opened
  // the box are up on the program's display: that compositor now and then
  // loses the release of the Return that picks the menu item, as the menu
  // lets go of the keyboard, and its Xwayland holds Return down until the
  // keyboard next moves between windows; a press of a key the server holds
  // down is no press.
  if (x11) {
    QVERIFY2(OpenAboutBox(input_, shell, game, name + "-last"),
             "the About box did not open a last time");
    QVERIFY2(centred(), qPrintable(Describe("About box a last time", about->outer)));
    std::vector<int> held;
    QVERIFY2(shell.Until([&] { return (held = shell.x()->KeysDown()).empty(); }, 5000),
             qPrintable(QString("the key of code %1 stays down on the program's display")
                            .arg(held.empty() ? 0 : held.front())));
    if (Gnome() && OnWaylandDesktop()) {
      input_.Click(game.InClient(QPoint(420, 300)));
      input_.Press(Key::kReturn);
    } else {
      shell.x()->GiveKeyboardAndPressReturn(shell.x()->Named(kTitle));
    }
    QVERIFY2(shell.WaitUntilGone(kAboutTitle),
             "Enter at once after a click on the blocked window did not close the About box");
  }
}

void DesktopTest::passBox_data() { paths(); }

// Centred from its first opening, wide enough for the desktop's bar to show
// its title whole, with no maximise; after a click on the blocked window,
// Esc presses its OK.
void DesktopTest::passBox() {
  QFETCH(bool, x11);
  Shell shell(x11);
  QVERIFY(shell.ok());
  QProcess shown;
  shown.setProcessChannelMode(QProcess::ForwardedChannels);
  shown.setProcessEnvironment(GameEnvironment(x11));
  shown.start(selfPath, {"--show-pass-box"});
  QVERIFY(shown.waitForStarted(5000));
  std::optional<Seen> box = shell.WaitFor(kPassTitle);
  QVERIFY2(box.has_value(), "the pass box did not open");
  const Seen first = *box;
  std::optional<Seen> main;
  const bool centred = shell.Until(
      [&] {
        main = shell.Look(kTitle);
        box = shell.Look(kPassTitle);
        return main && box && Near(OffCentre(x11, box->outer, shell.WorkArea(), main->outer));
      },
      5000);
  QVERIFY(box.has_value());
  QVERIFY(main.has_value());
  qInfo("%s", qPrintable(Describe("pass box", box->outer)));
  // The desktop draws the title once the box stands where it stays.
  QImage shot;
  shell.Until(
      [&] {
        shot = test_support::Screenshot();
        return TitleWhole(shot, box->outer, false);
      },
      5000);
  shot.save(Desktop() + (x11 ? "-x11" : "") + "-pass-box.png");
  QVERIFY2(centred, qPrintable(Describe("pass box", box->outer)));
  QCOMPARE(box->inner, first.inner);
  QVERIFY2(TitleWhole(shot, box->outer),
           qPrintable(Describe("the title is cut on the pass box", box->outer)));
  QVERIFY2(!box->maximisable, "the pass box offers to maximise");

  QVERIFY2(shell.ClickBlocked(input_, main->outer.topLeft() + QPoint(420, 400), kPassTitle),
           "after a click on the blocked window the pass box did not get the keyboard back");
  input_.Press(Key::kEscape);
  QVERIFY2(shell.WaitUntilGone(kPassTitle),
           "after a click on the blocked window Esc did not close the pass box");
  // Closing its last windows takes the helper a while on a busy machine.
  // It may have ended while the test's own events ran, before any wait.
  QVERIFY2(shown.state() == QProcess::NotRunning || shown.waitForFinished(20000),
           "the pass box closed, yet the program went on");
  QCOMPARE(shown.exitCode(), 0);
}

void DesktopTest::closing_data() {
  QTest::addColumn<QString>("how");
  QTest::newRow("close box") << "close box";
  QTest::newRow("Alt+F4") << "Alt+F4";
}

void DesktopTest::closing() {
  QFETCH(QString, how);
  Shell shell(true);
  QVERIFY(shell.ok());
  Game game(programPath, {}, GameEnvironment(true));
  QVERIFY2(shell.WaitFor(kTitle).has_value(), "the window did not appear");
  if (!ShowsBoard(shell, game, true)) QFAIL(NoBoard(shell, true));
  QVERIFY(shell.Until(
      [&] {
        const std::optional<Seen> seen = shell.Look(kTitle);
        return seen && seen->active;
      },
      5000));
  if (how == "close box") {
    shell.Close(kTitle);
  } else {
    input_.Press(Key::kF4, {Key::kAlt});
  }
  if (!game.EndsCleanly()) {
    QFAIL(qPrintable(how + " did not end the program with status 0: " + game.HowItEnded()));
  }
}

// At twice the density, on the path the program takes by default and with
// the density the desktop itself gives X11 programs, Xft.dpi 192 (GNOME's
// settings daemon sets it, and Plasma's font settings from the density KWin
// keeps its Xwayland at), the window is its full size and its pictures are
// drawn on the device pixels: each tile's black frame is two device pixels,
// then brown at once, with no blended pixel.
void DesktopTest::crispAtTwiceTheDensity() {
  QVERIFY2(qEnvironmentVariable("KAVELIN_DESKTOP_SCALE") == "2",
           "run under desktop_session.sh at scale 2");
  const QByteArray own = qgetenv("DISPLAY");
  qputenv("DISPLAY", qgetenv("KAVELIN_GAME_DISPLAY"));
  FakeInput settings;
  qputenv("DISPLAY", own);
  settings.SetResources("Xft.dpi:\t192\n");
  Game game(programPath, {}, GameEnvironment(true));
  const bool found = game.WaitForWindow(2);
  settings.SetResources("");
  game.Shot().save(Desktop() + "-at-2x.png");
  QVERIFY2(found, "no window of twice the size appeared");
  QCOMPARE(game.BoardAfter(QString()), test_support::kStartBoard);
  const QImage shot = game.Shot();
  const QPoint board = game.InClient(QPoint(58, 66));
  for (int y = 2 * 3 * 53 + 4; y < 2 * 6 * 53 - 4; ++y) {
    if ((y / 2) % 53 < 2 || (y / 2) % 53 > 50) continue;  // a tile's top or bottom frame
    QCOMPARE(shot.pixel(board + QPoint(0, y)), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(board + QPoint(1, y)), qRgb(0, 0, 0));
    QCOMPARE(shot.pixel(board + QPoint(2, y)), test_support::kBrown);
  }
  game.process.terminate();
  QVERIFY(game.process.waitForFinished(5000));
}

}  // namespace kavelin

int main(int argc, char** argv) {
  if (argc >= 2 && QByteArray(argv[1]) == "--show-pass-box") {
    return kavelin::ShowPassBox(argc, argv);
  }
  // The test itself reads the screen of the X server the desktop draws into.
  qputenv("QT_QPA_PLATFORM", "xcb");
  QApplication application(argc, argv);
  kavelin::selfPath = QCoreApplication::applicationFilePath();
  kavelin::DesktopTest test;
  return kavelin::test_support::RunWithProgram(test, argc, argv, kavelin::programPath);
}

#include "desktop_test.moc"
