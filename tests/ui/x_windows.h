// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The top-level windows of the X display as a window manager and a pager see
// them: which appear and with what title, their size when first mapped and
// every change after it, the frame around them, and the requests a pager or
// a task bar sends about them.

#include <QMargins>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <vector>

namespace kavelin::test_support {

class XWindows {
 public:
  // What happened to one client window since it was created.
  struct History {
    QSize size;           // as the server has it now
    bool mapped = false;  // now
    bool everMapped = false;
    // Whether the first map was seen, or the window was already on show
    // when the watch took it in; the two below are from then.
    bool watchedFromItsFirstMap = false;
    QSize sizeAtMap;          // at its first map
    QPoint placeAtMap;        // its inner corner on the screen then
    int resizesAfterMap = 0;  // size changes after the first map
    int unmaps = 0;           // times it was taken off the screen
  };

  // Watches the display named by DISPLAY.
  XWindows();
  ~XWindows();
  XWindows(const XWindows&) = delete;
  XWindows& operator=(const XWindows&) = delete;
  bool ok() const { return display_ != nullptr; }

  // Takes in the events that have arrived.
  void Pump();
  // Pumps, a millisecond at a time, until `done` holds or `ms` have passed.
  bool PumpUntil(const std::function<bool()>& done, int ms);
  // The mapped client window with this title, waiting up to `ms`; 0 if none.
  unsigned long WaitForMapped(const QString& title, int ms = 10000);
  bool WaitForUnmapped(unsigned long window, int ms = 5000);
  // A watched client window with this title, mapped or not; 0 if none.
  unsigned long Named(const QString& title);
  // Whether the window is on show now, whether or not it was watched.
  bool Viewable(unsigned long window);
  // The window's history, empty for a window created before the watch.
  History Of(unsigned long window) const;

  QString Title(unsigned long window);
  QStringList Class(unsigned long window);
  // _NET_FRAME_EXTENTS: what the window manager says its frame is.
  QMargins Frame(unsigned long window);
  // The window itself, on the screen.
  QRect Inner(unsigned long window);
  QRect Outer(unsigned long window) { return Inner(window).marginsAdded(Frame(window)); }
  // _NET_WM_USER_TIME: when the window last took a key or a click, as the
  // toolkit tells the window manager, on the window itself or on the one
  // it names in _NET_WM_USER_TIME_WINDOW; 0 where it tells none.
  unsigned long UserTime(unsigned long window);
  // The watched window that has the X server's input focus, itself or in a
  // window inside it; 0 if none has.
  unsigned long Focused();
  // Gives the window the keyboard, as a window manager does on a click, and
  // presses and releases Return at once, before any client has heard of the
  // change: the server takes both in their order.
  void GiveKeyboardAndPressReturn(unsigned long window);
  // The keys the X server holds down now, from any of its keyboards, by
  // key code: a key pressed there again before it is up is no new press.
  std::vector<int> KeysDown();
  // Whether the window holds a pixel of the colour `rgb` (0xRRGGBB): what
  // the program has drawn into it, read from the window itself, whether or
  // not a compositor has put it on the screen.
  bool Holds(unsigned long window, unsigned long rgb);
  // Copies what the window holds onto itself: no pixel changes, but a
  // compositor hears that the whole window has been drawn.
  void DrawnAgain(unsigned long window);
  // The names in an atom-list property, such as _NET_WM_STATE.
  QStringList Atoms(unsigned long window, const char* property);
  // The numbers in a 32-bit property, such as _MOTIF_WM_HINTS.
  std::vector<unsigned long> Numbers(unsigned long window, const char* property);
  // Whether a window manager runs that answers for the screen, and has got
  // far enough in its start to put a new window where it asks to be.
  bool ManagerRuns();
  bool ManagerPlacesAsAsked();

  // As a pager asks the window manager to.
  void SetMaximised(unsigned long window, bool maximised);
  void Minimise(unsigned long window);
  void Activate(unsigned long window);
  void Close(unsigned long window);
  unsigned long Root() const { return root_; }
  // _NET_WORKAREA of the first desktop: the screen less the desktop's bars.
  QRect WorkArea();

 private:
  unsigned long AtomNamed(const char* name);
  void Message(unsigned long window, const char* type, std::vector<long> data);

  void* display_;  // the Xlib Display, kept out of this header
  unsigned long root_ = 0;
  std::map<unsigned long, History> windows_;
};

}  // namespace kavelin::test_support
