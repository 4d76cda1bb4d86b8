// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/ui/x_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <chrono>
#include <thread>

namespace kavelin::test_support {
namespace {

// Keeps a history of each client window that appears on an X display, and lets a test wait on
// those windows, measure them and send requests about them. Pump alone writes windows_, from the
// events queued on this connection, so what is read there is as fresh as the last Pump. Titles,
// frames and other properties are asked of the server each time instead, through Property and
// Numbers. Requests to the window manager leave through Message as client messages to the root
// window. The methods that talk to the server use display_ unchecked, so ok() must hold first.
Display* X(void* display) { return static_cast<Display*>(display); }

// A property's raw value, freed when done.
struct Property {
  // Reads at most 4096 units of 32 bits, which is 16384 bytes, and leaves the property in place. A
  // property of another type than `type` comes back with no items.
  Property(Display* display, Window window, Atom name, Atom type) {
    if (XGetWindowProperty(display, window, name, 0, 4096, False, type, &actualType, &format,
                           &count, &remaining, &data) != Success) {
      // Back to the empty state that the destructor and the readers test for.
      data = nullptr;
      count = 0;
    }
  }
  ~Property() {
    if (data != nullptr) XFree(data);
  }
  // A copy would free the same data twice.
  Property(const Property&) = delete;
  Property& operator=(const Property&) = delete;

  Atom actualType = None;
  int format = 0;
  // Counts items of `format` bits, not bytes.
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
};

// Windows vanish while they are asked about; that is no error to a watcher.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

XWindows::XWindows() : display_(XOpenDisplay(nullptr)) {
  if (display_ == nullptr) return;
  // The handler holds for the whole process, not for this connection alone. Xlib's default one
  // would end the program at the first request about a window already gone.
  XSetErrorHandler(IgnoreErrors);
  root_ = DefaultRootWindow(X(display_));
  // Reports what happens to direct children of the root from here on; windows that exist already
  // send no CreateNotify and so stay unwatched.
  XSelectInput(X(display_), root_, SubstructureNotifyMask);
  // Once this returns the server has the selection, so no window created later is missed.
  XSync(X(display_), False);
}

XWindows::~XWindows() {
  if (display_ != nullptr) XCloseDisplay(X(display_));
}

// Never blocks: XPending sends what is buffered and counts what has arrived, and XNextEvent is
// called only when there is an event to take.
void XWindows::Pump() {
  Display* display = X(display_);
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
    switch (event.type) {
      case CreateNotify: {
        const XCreateWindowEvent& created = event.xcreatewindow;
        // Windows with override_redirect, such as menus and tooltips, bypass the window manager
        // and are not clients to watch.
        if (created.parent != root_ || created.override_redirect) break;
        // Selected on the window itself, because the root's selection no longer covers it once a
        // manager has put it into a frame.
        XSelectInput(display, created.window, StructureNotifyMask | PropertyChangeMask);
        History& history = windows_[created.window];
        history.size = QSize(created.width, created.height);
        // A window mapped before its creation was taken in sends no map
        // that the watch would see.
        XWindowAttributes attributes;
        // Asked after the selection above, so no map is lost: an earlier one shows in the
        // attributes, a later one sends MapNotify. If both happen, everMapped keeps the second
        // from overwriting the first map's values.
        if (XGetWindowAttributes(display, created.window, &attributes) != 0 &&
            attributes.map_state == IsViewable) {
          history.mapped = history.everMapped = true;
          history.size = history.sizeAtMap = QSize(attributes.width, attributes.height);
          history.placeAtMap = Inner(created.window).topLeft();
        } else {
          history.watchedFromItsFirstMap = true;
        }
        break;
      }
      case ConfigureNotify: {
        // Those a window manager sends itself tell where a window stands,
        // not a change of its size.
        const XConfigureEvent& configured = event.xconfigure;
        auto found = windows_.find(configured.window);
        // The server reports one change through the root's selection and again through the
        // window's own. Taking only the latter keeps a resize from counting twice.
        if (found == windows_.end() || configured.event != configured.window ||
            configured.send_event) {
          break;
        }
        const QSize size(configured.width, configured.height);
        // A move alone does not count. A window mapped at 300x200, moved, then made 320x200 and
        // 300x200 again has two resizes.
        if (found->second.everMapped && size != found->second.size) {
          ++found->second.resizesAfterMap;
        }
        found->second.size = size;
        break;
      }
      case MapNotify: {
        auto found = windows_.find(event.xmap.window);
        if (found == windows_.end() || event.xmap.event != event.xmap.window) break;
        History& history = found->second;
        history.mapped = true;
        // Later maps, such as a return from the minimised state, set `mapped` and leave the first
        // map's values alone.
        if (!history.everMapped) {
          history.everMapped = true;
          // The size comes from events queued before this one, but the place is asked of the
          // server now, so it is where the window stands when Pump gets here.
          history.sizeAtMap = history.size;
          history.placeAtMap = Inner(event.xmap.window).topLeft();
        }
        break;
      }
      case UnmapNotify: {
        auto found = windows_.find(event.xunmap.window);
        // The server also unmaps a mapped window while reparenting it, so `unmaps` can rise
        // without anyone hiding the window.
        if (found != windows_.end() && event.xunmap.event == event.xunmap.window) {
          found->second.mapped = false;
          ++found->second.unmaps;
        }
        break;
      }
      case ReparentNotify: {
        // Some window managers draw a frame as a top-level window of a
        // client of their own, under the title of the window it holds
        // (GNOME's on X11 and on its Xwayland, since release 44): the
        // window a client's window is put into is a frame, not a client.
        const XReparentEvent& reparented = event.xreparent;
        // The frame was taken in by CreateNotify like any other child of the root. Erasing a
        // parent that is not in the map, the root included, does nothing.
        if (windows_.count(reparented.window) != 0) windows_.erase(reparented.parent);
        break;
      }
      case DestroyNotify: windows_.erase(event.xdestroywindow.window); break;
      default: break;
    }
  }
}

// Tests `done` at least once, even with `ms` at 0, and once more after the last sleep before
// giving up.
bool XWindows::PumpUntil(const std::function<bool()>& done, int ms) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  for (;;) {
    Pump();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// Titles are read afresh on each round, so a window renamed after its map is still found. Of
// several that match, the lowest window id wins, as the map is sorted by it.
unsigned long XWindows::WaitForMapped(const QString& title, int ms) {
  unsigned long found = 0;
  PumpUntil(
      [&] {
        for (const auto& [window, history] : windows_) {
          if (history.mapped && Title(window) == title) {
            found = window;
            return true;
          }
        }
        return false;
      },
      ms);
  return found;
}

// A window that is not in the map counts as unmapped: one destroyed meanwhile, but also one never
// watched, for which this returns true at once.
bool XWindows::WaitForUnmapped(unsigned long window, int ms) {
  return PumpUntil(
      [&] {
        const auto found = windows_.find(window);
        return found == windows_.end() || !found->second.mapped;
      },
      ms);
}

unsigned long XWindows::Named(const QString& title) {
  Pump();
  for (const auto& [window, history] : windows_) {
    if (Title(window) == title) return window;
  }
  return 0;
}

// IsViewable needs every ancestor mapped too, so a window inside an unmapped frame is not
// viewable.
bool XWindows::Viewable(unsigned long window) {
  XWindowAttributes attributes;
  return XGetWindowAttributes(X(display_), window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

// Returns a copy and does not pump. A destroyed window has an empty history again.
XWindows::History XWindows::Of(unsigned long window) const {
  const auto found = windows_.find(window);
  return found == windows_.end() ? History() : found->second;
}

unsigned long XWindows::AtomNamed(const char* name) {
  // False creates an atom that does not exist yet, so a property nobody has set simply reads as
  // absent.
  return XInternAtom(X(display_), name, False);
}

// Only _NET_WM_NAME is read; a window that sets just the older WM_NAME has an empty title here.
QString XWindows::Title(unsigned long window) {
  const Property name(X(display_), window, AtomNamed("_NET_WM_NAME"), AtomNamed("UTF8_STRING"));
  if (name.data == nullptr) return QString();
  return QString::fromUtf8(reinterpret_cast<const char*>(name.data),
                           static_cast<qsizetype>(name.count));
}

// The property holds the instance name and then the class name, each ended by a zero byte:
// "one\0Two\0" gives "one" and "Two", and the empty part after the last zero is dropped.
QStringList XWindows::Class(unsigned long window) {
  const Property wmClass(X(display_), window, XA_WM_CLASS, XA_STRING);
  if (wmClass.data == nullptr) return {};
  return QString::fromLatin1(reinterpret_cast<const char*>(wmClass.data),
                             static_cast<qsizetype>(wmClass.count))
      .split(QChar('\0'), Qt::SkipEmptyParts);
}

// An empty result stands for a missing property, one of another format or one without items, so
// callers check the size before they index.
std::vector<unsigned long> XWindows::Numbers(unsigned long window, const char* property) {
  const Property value(X(display_), window, AtomNamed(property), AnyPropertyType);
  if (value.data == nullptr || value.format != 32) return {};
  // Xlib hands 32-bit items over as longs.
  const auto* items = reinterpret_cast<const unsigned long*>(value.data);
  return std::vector<unsigned long>(items, items + value.count);
}

// If the window names another one for its user time, only that one is asked; there is no falling
// back to the window itself.
unsigned long XWindows::UserTime(unsigned long window) {
  const std::vector<unsigned long> elsewhere = Numbers(window, "_NET_WM_USER_TIME_WINDOW");
  const std::vector<unsigned long> time =
      Numbers(elsewhere.size() == 1 ? elsewhere[0] : window, "_NET_WM_USER_TIME");
  return time.size() == 1 ? time[0] : 0;
}

// The focus often lies in a child window of the toolkit, so this climbs from parent to parent
// until it meets a watched window.
unsigned long XWindows::Focused() {
  Display* display = X(display_);
  Window focus = None;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  // None and PointerRoot are special answers, not windows that could be queried.
  while (focus != None && focus != PointerRoot && focus != root_) {
    if (windows_.count(focus) != 0) return focus;
    Window root = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, focus, &root, &parent, &children, &count) == 0) return 0;
    if (children != nullptr) XFree(children);
    focus = parent;
  }
  return 0;
}

// The window must be viewable: the server refuses the focus otherwise, IgnoreErrors hides that,
// and Return goes to whichever window had the keyboard.
void XWindows::GiveKeyboardAndPressReturn(unsigned long window) {
  Display* display = X(display_);
  const KeyCode code = XKeysymToKeycode(display, XK_Return);
  XSetInputFocus(display, window, RevertToParent, CurrentTime);
  XTestFakeKeyEvent(display, code, True, CurrentTime);
  XTestFakeKeyEvent(display, code, False, CurrentTime);
  XSync(display, False);
}

std::vector<int> XWindows::KeysDown() {
  char keys[32];
  XQueryKeymap(X(display_), keys);
  std::vector<int> down;
  for (int code = 0; code < 256; ++code) {
    // One bit for each key code, lowest bit first: code 36 is bit 4 of byte 4.
    if ((keys[code / 8] >> (code % 8)) & 1) down.push_back(code);
  }
  return down;
}

bool XWindows::Holds(unsigned long window, unsigned long rgb) {
  Display* display = X(display_);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  // Fails, and so gives false, for a window that is not viewable or lies partly off the screen.
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(attributes.width),
                            static_cast<unsigned>(attributes.height), AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool held = false;
  // Looks at every second pixel of every second row, so a patch of 2x2 is sure to be met but a
  // single pixel or a thin line may be missed.
  for (int y = 0; y < image->height && !held; y += 2) {
    for (int x = 0; x < image->width && !held; x += 2) {
      // The mask drops the byte above the colour, which may hold alpha.
      held = (XGetPixel(image, x, y) & 0xffffffUL) == rgb;
    }
  }
  XDestroyImage(image);
  return held;
}

void XWindows::DrawnAgain(unsigned long window) {
  Display* display = X(display_);
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return;
  XGCValues values{};
  // Otherwise the copy would send this connection an exposure event.
  values.graphics_exposures = False;
  GC gc = XCreateGC(display, window, GCGraphicsExposures, &values);
  XCopyArea(display, window, window, gc, 0, 0, static_cast<unsigned>(attributes.width),
            static_cast<unsigned>(attributes.height), 0, 0);
  XFreeGC(display, gc);
  XSync(display, False);
}

// No margins where the property is unset, so Outer then equals Inner.
QMargins XWindows::Frame(unsigned long window) {
  const std::vector<unsigned long> extents = Numbers(window, "_NET_FRAME_EXTENTS");
  if (extents.size() != 4) return QMargins();
  // Left, right, top, bottom.
  return QMargins(static_cast<int>(extents[0]), static_cast<int>(extents[2]),
                  static_cast<int>(extents[1]), static_cast<int>(extents[3]));
}

QRect XWindows::Inner(unsigned long window) {
  Display* display = X(display_);
  Window rootReturn = 0;
  Window child = 0;
  int x = 0, y = 0, screenX = 0, screenY = 0;
  unsigned int width = 0, height = 0, border = 0, depth = 0;
  if (XGetGeometry(display, window, &rootReturn, &x, &y, &width, &height, &border, &depth) == 0 ||
      XTranslateCoordinates(display, window, root_, 0, 0, &screenX, &screenY, &child) == 0) {
    return QRect();
  }
  return QRect(screenX, screenY, static_cast<int>(width), static_cast<int>(height));
}

QStringList XWindows::Atoms(unsigned long window, const char* property) {
  QStringList names;
  for (unsigned long atom : Numbers(window, property)) {
    char* name = XGetAtomName(X(display_), atom);
    // A number that names no atom is skipped.
    if (name == nullptr) continue;
    names.append(QString::fromLatin1(name));
    XFree(name);
  }
  return names;
}

// The root names a window that must name itself in turn. A property left by a manager that has
// ended points to a window that is gone, so the second read comes back empty.
bool XWindows::ManagerRuns() {
  const std::vector<unsigned long> check = Numbers(root_, "_NET_SUPPORTING_WM_CHECK");
  return check.size() == 1 && Numbers(check[0], "_NET_SUPPORTING_WM_CHECK") == check;
}

bool XWindows::ManagerPlacesAsAsked() {
  Display* display = X(display_);
  const QPoint asked(200, 150);
  const Window probe = XCreateSimpleWindow(display, root_, asked.x(), asked.y(), 100, 80, 0, 0, 0);
  XSizeHints hints{};
  // Marks place and size as the user's choice. The hints are set before the map, since a manager
  // reads them when it places the window.
  hints.flags = USPosition | USSize;
  hints.x = asked.x();
  hints.y = asked.y();
  hints.width = 100;
  hints.height = 80;
  XSetWMNormalHints(display, probe, &hints);
  XMapWindow(display, probe);
  XSync(display, False);
  // Framed where it asked: the frame's corner at the place asked for.
  const bool placed =
      PumpUntil([&] { return !Frame(probe).isNull() && Outer(probe).topLeft() == asked; }, 2000);
  // Reached on success and on timeout alike. The probe can stay in windows_ until the next Pump
  // takes in its DestroyNotify.
  XDestroyWindow(display, probe);
  XSync(display, False);
  return placed;
}

void XWindows::Message(unsigned long window, const char* type, std::vector<long> data) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = AtomNamed(type);
  event.xclient.format = 32;
  // A message of format 32 has room for five items; further ones are dropped and unset ones stay
  // 0.
  for (std::size_t i = 0; i < data.size() && i < 5; ++i) event.xclient.data.l[i] = data[i];
  // Goes to whoever manages the root's children, with the window concerned named inside the event.
  XSendEvent(X(display_), root_, False, SubstructureRedirectMask | SubstructureNotifyMask, &event);
  // Sends without waiting for an effect; callers poll for that, for example with PumpUntil.
  XFlush(X(display_));
}

// The first item is 1 to add and 0 to remove, so repeating a call does not toggle the state back.
void XWindows::SetMaximised(unsigned long window, bool maximised) {
  // Add or remove both directions; the source is a pager.
  Message(window, "_NET_WM_STATE",
          {maximised ? 1 : 0, static_cast<long>(AtomNamed("_NET_WM_STATE_MAXIMIZED_HORZ")),
           static_cast<long>(AtomNamed("_NET_WM_STATE_MAXIMIZED_VERT")), 2});
}

void XWindows::Minimise(unsigned long window) {
  // WM_CHANGE_STATE to IconicState, as ICCCM has a client or a pager ask.
  Message(window, "WM_CHANGE_STATE", {3});
}

void XWindows::Activate(unsigned long window) {
  // Source 2, a pager; the time; and no active window of the sender's own.
  Message(window, "_NET_ACTIVE_WINDOW", {2, CurrentTime, 0});
}

QRect XWindows::WorkArea() {
  const std::vector<unsigned long> area = Numbers(root_, "_NET_WORKAREA");
  // A manager that sets none leaves windows the whole screen.
  if (area.size() < 4) {
    const int screen = DefaultScreen(X(display_));
    return QRect(0, 0, DisplayWidth(X(display_), screen), DisplayHeight(X(display_), screen));
  }
  return QRect(static_cast<int>(area[0]), static_cast<int>(area[1]), static_cast<int>(area[2]),
               static_cast<int>(area[3]));
}

void XWindows::Close(unsigned long window) {
  // Here the time comes before the source, the other way round from Activate.
  Message(window, "_NET_CLOSE_WINDOW", {CurrentTime, 2});
}

}  // namespace kavelin::test_support
