// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/window_frame.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QSpacerItem>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <thread>

namespace kavelin {
namespace {

// How long a window manager that says it answers frame requests is given to
// answer one, before the window is shown as if it had no frame. One answers
// in a few milliseconds; a busy machine may take many times that.
constexpr auto kFrameAnswerTime = std::chrono::milliseconds(500);

bool OnWayland() { return QGuiApplication::platformName().startsWith("wayland"); }

// ---- X11 ----

enum Atom { kFrameExtents, kRequestFrameExtents, kSupported, kSupportingWmCheck, kAtomCount };

struct X11Window {
  xcb_connection_t* connection = nullptr;
  xcb_window_t window = 0;
  xcb_window_t root = 0;
  std::array<xcb_atom_t, kAtomCount> atoms{};
};

template <typename Reply>
struct Freed {
  explicit Freed(Reply* owned) : reply(owned) {}
  ~Freed() { std::free(reply); }
  Freed(const Freed&) = delete;
  Freed& operator=(const Freed&) = delete;
  Reply* operator->() const { return reply; }
  explicit operator bool() const { return reply != nullptr; }
  Reply* reply;
};

// The native window of `widget` on the X server, with what it takes to talk
// about its frame; nothing when the toolkit does not run on X11.
std::optional<X11Window> OnX11(QWidget& widget) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return std::nullopt;
  X11Window x;
  x.connection = x11->connection();
  x.window = static_cast<xcb_window_t>(widget.winId());
  // All questions first, then all answers: one trip to the server.
  static constexpr std::array<const char*, kAtomCount> names = {
      "_NET_FRAME_EXTENTS", "_NET_REQUEST_FRAME_EXTENTS", "_NET_SUPPORTED",
      "_NET_SUPPORTING_WM_CHECK"};
  std::array<xcb_intern_atom_cookie_t, kAtomCount> cookies{};
  for (int i = 0; i < kAtomCount; ++i) {
    cookies[i] =
        xcb_intern_atom(x.connection, 0, static_cast<uint16_t>(std::strlen(names[i])), names[i]);
  }
  const xcb_query_tree_cookie_t tree = xcb_query_tree(x.connection, x.window);
  for (int i = 0; i < kAtomCount; ++i) {
    Freed reply(xcb_intern_atom_reply(x.connection, cookies[i], nullptr));
    if (!reply) return std::nullopt;
    x.atoms[i] = reply->atom;
  }
  Freed treeReply(xcb_query_tree_reply(x.connection, tree, nullptr));
  if (!treeReply) return std::nullopt;
  x.root = treeReply->root;
  return x;
}

xcb_get_property_cookie_t AskProperty(const X11Window& x, xcb_window_t window, Atom property,
                                      xcb_atom_t type, uint32_t length) {
  return xcb_get_property(x.connection, 0, window, x.atoms[property], type, 0, length);
}

// _NET_FRAME_EXTENTS (left, right, top, bottom), in device pixels.
std::optional<QMargins> FrameExtents(const X11Window& x, xcb_get_property_cookie_t cookie) {
  Freed reply(xcb_get_property_reply(x.connection, cookie, nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.reply) != 16) {
    return std::nullopt;
  }
  const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.reply));
  return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]),
                  static_cast<int>(value[1]), static_cast<int>(value[3]));
}

std::optional<xcb_window_t> WindowProperty(const X11Window& x, xcb_get_property_cookie_t cookie) {
  Freed reply(xcb_get_property_reply(x.connection, cookie, nullptr));
  if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.reply) != 4) {
    return std::nullopt;
  }
  return *static_cast<const xcb_window_t*>(xcb_get_property_value(reply.reply));
}

// Whether a window manager runs: a manager that has gone leaves its check
// window named on the root, so that window must still name itself.
bool ManagerRuns(const X11Window& x, xcb_get_property_cookie_t check) {
  const std::optional<xcb_window_t> manager = WindowProperty(x, check);
  if (!manager) return false;
  return WindowProperty(x, AskProperty(x, *manager, kSupportingWmCheck, XCB_ATOM_WINDOW, 1)) ==
         manager;
}

bool ManagerRuns(const X11Window& x) {
  return ManagerRuns(x, AskProperty(x, x.root, kSupportingWmCheck, XCB_ATOM_WINDOW, 1));
}

// Whether a window manager runs that says it answers frame requests.
bool ManagerAnswersFrameRequests(const X11Window& x, xcb_get_property_cookie_t supported,
                                 xcb_get_property_cookie_t check) {
  bool listed = false;
  {
    Freed reply(xcb_get_property_reply(x.connection, supported, nullptr));
    if (reply && reply->format == 32) {
      const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.reply));
      const int count = xcb_get_property_value_length(reply.reply) / 4;
      for (int i = 0; i < count && !listed; ++i) listed = atoms[i] == x.atoms[kRequestFrameExtents];
    }
  }
  return ManagerRuns(x, check) && listed;
}

// The frame the window manager puts, or will put, around the window, in
// device pixels. A window not yet mapped has none until the manager is asked
// for it; zero where nobody says.
QMargins X11Frame(const X11Window& x) {
  const xcb_get_property_cookie_t own =
      AskProperty(x, x.window, kFrameExtents, XCB_ATOM_CARDINAL, 4);
  const xcb_get_property_cookie_t supported =
      AskProperty(x, x.root, kSupported, XCB_ATOM_ATOM, 1024);
  const xcb_get_property_cookie_t check =
      AskProperty(x, x.root, kSupportingWmCheck, XCB_ATOM_WINDOW, 1);
  const std::optional<QMargins> known = FrameExtents(x, own);
  if (!ManagerAnswersFrameRequests(x, supported, check)) return known.value_or(QMargins());
  if (known) return *known;

  xcb_client_message_event_t request{};
  request.response_type = XCB_CLIENT_MESSAGE;
  request.format = 32;
  request.window = x.window;
  request.type = x.atoms[kRequestFrameExtents];
  xcb_send_event(x.connection, 0, x.root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                 reinterpret_cast<const char*>(&request));
  xcb_flush(x.connection);
  // The answer is a property change; the toolkit reads the events, so the
  // property itself is asked after until it is there.
  const auto deadline = std::chrono::steady_clock::now() + kFrameAnswerTime;
  do {
    std::this_thread::sleep_for(std::chrono::microseconds(500));
    if (const std::optional<QMargins> frame =
            FrameExtents(x, AskProperty(x, x.window, kFrameExtents, XCB_ATOM_CARDINAL, 4))) {
      return *frame;
    }
  } while (std::chrono::steady_clock::now() < deadline);
  return QMargins();
}

// The frame the toolkit knows of, in the window's own units: the title bar
// it draws itself on Wayland, the frame a window manager has put around a
// mapped X11 window.
QMargins KnownFrame(const QWidget& window) {
  const QRect outer = window.frameGeometry();
  const QRect inner = window.geometry();
  return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                  outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// The frame around `window` in its own units, asked for before an X11
// window is mapped where need be.
QMargins ExpectedFrame(QWidget& window) {
  const std::optional<X11Window> x = OnX11(window);
  if (!x) return KnownFrame(window);
  const QMargins device = X11Frame(*x);
  const qreal ratio = window.devicePixelRatioF();
  const auto scaled = [ratio](int pixels) { return static_cast<int>(std::lround(pixels / ratio)); };
  return QMargins(scaled(device.left()), scaled(device.top()), scaled(device.right()),
                  scaled(device.bottom()));
}

QSize Grown(QSize size, QMargins frame) {
  return size + QSize(frame.left() + frame.right(), frame.top() + frame.bottom());
}

// ---- The main window's outer size ----

class OuterSize final : public QObject {
 public:
  OuterSize(QWidget& window, QSize outer) : QObject(&window), window_(window), outer_(outer) {
    window.installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_ || settled_) return false;
    if (event->type() == QEvent::Show) {
      FitBeforeMapping();
    } else if (event->type() == QEvent::Move || event->type() == QEvent::Resize) {
      FollowFrame();
    }
    return false;
  }

 private:
  // Still unmapped, the window is sized and placed for the frame it will
  // get, so its first frame is already right. It is placed by its inner
  // corner, which the window manager leaves where it is asked to be, so
  // that the frame's corner lands where the window was put.
  void FitBeforeMapping() {
    fitted_ = ExpectedFrame(window_);
    const QSize inner = outer_ - Grown(QSize(0, 0), fitted_);
    if (window_.testAttribute(Qt::WA_Moved)) {
      window_.setGeometry(QRect(window_.pos() + QPoint(fitted_.left(), fitted_.top()), inner));
    } else {
      window_.resize(inner);
    }
  }

  // A frame that turns up only after mapping, from a window manager that
  // tells it late, is fitted once. Once the frame is known, or the window
  // is maximised or full-screen, the size is the user's.
  void FollowFrame() {
    if (window_.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) {
      settled_ = true;
      return;
    }
    const QMargins frame = KnownFrame(window_);
    if (frame.isNull()) return;
    settled_ = true;
    if (frame != fitted_) {
      fitted_ = frame;
      window_.resize(outer_ - Grown(QSize(0, 0), frame));
    }
  }

  QWidget& window_;
  const QSize outer_;
  QMargins fitted_;
  bool settled_ = false;
};

// ---- Boxes in the middle of the screen ----

// Places `window` so that its outer rectangle, with `frame` around it, is in
// the middle of its screen. It is placed by its inner corner, which the
// window manager leaves where it is asked to be; the frame then sits around
// it.
void PlaceInMiddle(QWidget& window, QMargins frame) {
  const QScreen* screen = window.screen();
  if (screen == nullptr) return;
  QRect outer(QPoint(), Grown(window.size(), frame));
  outer.moveCenter(screen->availableGeometry().center());
  window.setGeometry(QRect(outer.topLeft() + QPoint(frame.left(), frame.top()), window.size()));
}

constexpr char kCentredBox[] = "centredBox";

// Centres the window again, once, when the frame it was centred for turns
// out, after mapping, not to be the frame it got. A window manager that
// frames a window where it stands moves nothing: the frame is seen as it is
// told, in _NET_FRAME_EXTENTS.
class CentredBox final : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit CentredBox(QWidget& window) : QObject(&window), window_(window) {
    setObjectName(kCentredBox);
    qApp->installNativeEventFilter(this);
  }
  ~CentredBox() override { qApp->removeNativeEventFilter(this); }
  CentredBox(const CentredBox&) = delete;
  CentredBox& operator=(const CentredBox&) = delete;

  void CentredFor(QMargins frame, xcb_window_t window, xcb_atom_t frameExtents) {
    assumed_ = frame;
    window_id_ = window;
    frame_extents_ = frameExtents;
    waiting_ = true;
  }

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (!waiting_ || type != "xcb_generic_event_t") return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
    const auto* change = static_cast<const xcb_property_notify_event_t*>(message);
    if (change->window != window_id_ || change->atom != frame_extents_) return false;
    QTimer::singleShot(0, this, [this] {
      if (!waiting_ || !window_.isVisible()) return;
      // A manager that draws its frames in windows of a client of its own
      // answers a request for the frame of a window not yet framed with no
      // frame at all, and tells the frame once it has made it: no frame is
      // none told yet, as when the box was centred.
      const QMargins frame = ExpectedFrame(window_);
      if (frame.isNull()) return;
      waiting_ = false;
      if (frame != assumed_) PlaceInMiddle(window_, frame);
    });
    return false;
  }

 private:
  QWidget& window_;
  QMargins assumed_;
  xcb_window_t window_id_ = 0;
  xcb_atom_t frame_extents_ = 0;
  bool waiting_ = false;
};

// ---- The keyboard of a window a box blocks ----

// Hands the box the keys that the X server gives to a window the box
// blocks. A window manager gives the keyboard to the window clicked, or is
// asked to by the toolkit, and only then hands it on to the window's modal
// box, the toolkit asking it to; the toolkit drops the keys that reach the
// blocked window in between, and a player who clicks and types at once
// would lose them. A key the server tells of is read as it is, for the
// window it names: that window is made the box, whose widgets then take
// the key as if the box had had the keyboard.
class KeysToBox final : public QObject, public QAbstractNativeEventFilter {
 public:
  explicit KeysToBox(QDialog& box) : QObject(&box), box_(box) {
    qApp->installNativeEventFilter(this);
  }
  ~KeysToBox() override { qApp->removeNativeEventFilter(this); }
  KeysToBox(const KeysToBox&) = delete;
  KeysToBox& operator=(const KeysToBox&) = delete;

  bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override {
    if (type != "xcb_generic_event_t") return false;
    const uint8_t kind = static_cast<xcb_generic_event_t*>(message)->response_type & 0x7f;
    if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE) return false;
    // A press and a release share one layout.
    auto* key = static_cast<xcb_key_press_event_t*>(message);
    QWindow* box = box_.windowHandle();
    if (box == nullptr || !box_.isVisible() || QApplication::activeModalWidget() != &box_) {
      return false;
    }
    if (Blocked(key->event, *box)) key->event = static_cast<xcb_window_t>(box->winId());
    return false;
  }

 private:
  // Whether `id` is the native window of one of the program's top-level
  // windows that the box blocks: all but the box and the windows it opens.
  static bool Blocked(xcb_window_t id, const QWindow& box) {
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
      if (window->handle() == nullptr || static_cast<xcb_window_t>(window->winId()) != id) {
        continue;
      }
      for (const QWindow* up = window; up != nullptr; up = up->transientParent()) {
        if (up == &box) return false;
      }
      return window->type() != Qt::Popup;
    }
    return false;
  }

  QDialog& box_;
};

// ---- Fixed boxes and their title bars ----

// A title bar keeps its buttons at the sides and centres the title on the
// whole width. The toolkit's own bar on Wayland keeps three boxes of some 20
// pixels at the right and draws the title in the application's font at 14
// pixels; a desktop's bar keeps its buttons and the window's icon within the
// same room, so the title needs that much room on either side.
constexpr int kTitleBarButtons = 80;
constexpr int kTitlePixels = 14;

constexpr char kBoxStaysOpen[] = "boxStaysOpen";

class BoxStaysOpen final : public QObject {
 public:
  BoxStaysOpen(QDialog& box, QWindow& window) : QObject(&box), box_(box), window_(window) {
    setObjectName(kBoxStaysOpen);
    // Only the window's own state tells what a title bar asked of the
    // compositor. Minimised by the toolkit's bar on Wayland, the box would
    // stay away with its window blocked. An X11 window manager minimises a
    // modal box's window with it and brings both back together, or brings
    // the box back when its window is given the keyboard, below; showing
    // the box afresh there would race it and map the box without its modal
    // state. Maximised, by a bar or a shortcut, a toolkit that obeys the
    // compositor blows a fixed box up to the whole screen. On Wayland the
    // toolkit has by then agreed to the whole screen on the box's behalf
    // while keeping it at its fixed size, which a compositor that holds a
    // client to its word answers by ending the program on the box's next
    // picture: a box that leaves its own size behind is shown afresh there
    // too, as a new surface that has agreed to nothing.
    connect(&window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
      const bool resized = state == Qt::WindowMaximized || state == Qt::WindowFullScreen;
      if ((state == Qt::WindowMinimized || resized) && OnWayland()) {
        QTimer::singleShot(0, this, [this] { ShowAgain(); });
      } else if (resized) {
        // The window is told, not the widget: a title bar of the toolkit's
        // own asks the window alone, and the widget, still unmaximised as it
        // knows itself, would take the request for one already met.
        QTimer::singleShot(0, this, [this] { window_.setWindowStates(Qt::WindowNoState); });
      }
    });
    // A click on the blocked window gives it the keyboard, and a minimise
    // box that the compositor draws itself sends the box away without the
    // toolkit hearing of it; either way the blocked window has the keyboard,
    // and the box asks for it back, which also brings it back in front.
    // The toolkit asks on behalf of the window that has the keyboard, and a
    // menu that has just closed, the one that opened the box, has no
    // surface left to ask with: a menu's keyboard is left alone, and so is
    // a window that is gone from the screen.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
      if (focus != nullptr && focus != &window_ && focus->type() != Qt::Popup &&
          focus->handle() != nullptr && QApplication::activeModalWidget() == &box_) {
        box_.activateWindow();
      }
    });
  }

 private:
  // A minimised surface is the compositor's to bring back, and a modal box
  // that stays away leaves its window blocked: shown afresh, the box is a
  // new surface in front of its window. A toolkit whose hiding of a box
  // ends the box's modal loop would let the caller's wait end while the box
  // is shown again, and then forget, as the wait ends, that the box blocks
  // its window, which stays blocked once the box closes; so the wait goes
  // on here until the box is finished, where it also ends for a toolkit
  // whose loop runs on.
  void ShowAgain() {
    if (!box_.isVisible()) return;
    box_.QWidget::setVisible(false);
    // The new surface would be asked for the state the old one left with.
    window_.setWindowStates(Qt::WindowNoState);
    box_.QWidget::setVisible(true);
    QEventLoop untilFinished;
    connect(&box_, &QDialog::finished, &untilFinished, &QEventLoop::quit);
    untilFinished.exec(QEventLoop::DialogExec);
  }

  QDialog& box_;
  QWindow& window_;
};

// Whether a title bar is drawn on the program's windows: the toolkit's own
// or the compositor's on Wayland, a window manager's on X11.
bool TitleBarDrawn(QWidget& window) {
  if (OnWayland()) return true;
  const std::optional<X11Window> x = OnX11(window);
  return x && ManagerRuns(*x);
}

// Widens `box` so that its title fits whole between the buttons of its bar.
void MakeRoomForTitle(QDialog& box) {
  QFont titleFont = QGuiApplication::font();
  titleFont.setPixelSize(kTitlePixels);
  const int needed =
      QFontMetrics(titleFont).horizontalAdvance(box.windowTitle()) + 2 * kTitleBarButtons;
  if (box.width() >= needed) return;
  // A box laid out by its layout takes its width from it again and again,
  // so the room goes into the layout.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
    const QMargins margins = grid->contentsMargins();
    grid->addItem(new QSpacerItem(needed - margins.left() - margins.right(), 0, QSizePolicy::Fixed,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  }
  box.setFixedWidth(needed);
}

}  // namespace

void KeepOuterSize(QWidget& window, QSize outer) { new OuterSize(window, outer); }

void CentreOnScreen(QWidget& window) {
  if (OnWayland()) return;
  QMargins frame = ExpectedFrame(window);
  // A manager that tells a frame only after mapping gives a box the frame it
  // gave the box's window, most likely.
  const QWidget* parent = window.parentWidget();
  if (frame.isNull() && parent != nullptr) frame = KnownFrame(*parent->window());
  PlaceInMiddle(window, frame);
  const std::optional<X11Window> x = OnX11(window);
  if (!x) return;
  // Found by its name: a class without Q_OBJECT cannot be looked up by its type.
  auto* follower =
      static_cast<CentredBox*>(window.findChild<QObject*>(kCentredBox, Qt::FindDirectChildrenOnly));
  if (follower == nullptr) follower = new CentredBox(window);
  follower->CentredFor(frame, x->window, x->atoms[kFrameExtents]);
}

void KeepFixedBoxOpen(QDialog& box) {
  if (box.findChild<QObject*>(kBoxStaysOpen, Qt::FindDirectChildrenOnly) != nullptr) {
    // Maximised at an earlier opening, the box would ask to open maximised,
    // and a compositor ends a client whose window then keeps a fixed size.
    if (OnWayland()) box.setWindowState(box.windowState() & ~Qt::WindowMaximized);
    return;
  }
  QWindow* window = box.windowHandle();
  if (window == nullptr || !TitleBarDrawn(box)) return;
  new BoxStaysOpen(box, *window);
  if (!OnWayland()) new KeysToBox(box);
  MakeRoomForTitle(box);
}

void ChooseWindowSystem() {
  if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
  if (qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qEnvironmentVariableIsEmpty("DISPLAY")) {
    return;
  }
  const QStringList desktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(':');
  for (const char* desktop : {"GNOME", "KDE"}) {
    if (desktops.contains(desktop, Qt::CaseInsensitive)) {
      qputenv("QT_QPA_PLATFORM", "xcb");
      return;
    }
  }
}

}  // namespace kavelin
