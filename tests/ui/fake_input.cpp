// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/ui/fake_input.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstring>

namespace kavelin::test_support {
namespace {

// Queues pointer and key events for the X server on a connection that the constructor opens and
// the destructor closes. A key becomes a keysym in Sym, then a keycode under the server's mapping
// at that call. Each action ends with XSync, so the server has handled it on return, though the
// program under it may not have answered yet. These calls hand display_ to Xlib unchecked, so ok()
// must be true first.
Display* X(void* display) { return static_cast<Display*>(display); }

KeySym Sym(FakeInput::Key key) {
  switch (key) {
    case FakeInput::Key::kReturn: return XK_Return;
    case FakeInput::Key::kEscape: return XK_Escape;
    case FakeInput::Key::kSpace: return XK_space;
    case FakeInput::Key::kUp: return XK_Up;
    case FakeInput::Key::kDown: return XK_Down;
    case FakeInput::Key::kRight: return XK_Right;
    case FakeInput::Key::kAlt: return XK_Alt_L;
    case FakeInput::Key::kF4: return XK_F4;
    case FakeInput::Key::kC: return XK_c;
  }
  return NoSymbol;
}

}  // namespace

FakeInput::FakeInput() : display_(XOpenDisplay(nullptr)) {}

FakeInput::~FakeInput() {
  if (display_ != nullptr) XCloseDisplay(X(display_));
}

void FakeInput::MoveTo(QPoint at) {
  // Screen -1 is the one the pointer is already on. The last argument is a delay in milliseconds,
  // and CurrentTime is 0, so nothing is held back.
  XTestFakeMotionEvent(X(display_), -1, at.x(), at.y(), CurrentTime);
  XSync(X(display_), False);
}

void FakeInput::Click(QPoint at, int times) {
  MoveTo(at);
  for (int i = 0; i < times; ++i) {
    XTestFakeButtonEvent(X(display_), 1, True, CurrentTime);
    XTestFakeButtonEvent(X(display_), 1, False, CurrentTime);
  }
  XSync(X(display_), False);
}

void FakeInput::ButtonDown(QPoint at) {
  MoveTo(at);
  XTestFakeButtonEvent(X(display_), 1, True, CurrentTime);
  XSync(X(display_), False);
}

void FakeInput::ButtonUp() {
  XTestFakeButtonEvent(X(display_), 1, False, CurrentTime);
  XSync(X(display_), False);
}

void FakeInput::Press(Key key, std::initializer_list<Key> held) {
  const auto code = [this](Key k) { return XKeysymToKeycode(X(display_), Sym(k)); };
  // A key is let go a moment after it went down, as a finger does: a
  // compositor that reads the X server's keys takes a press and a release
  // of the same instant for the key's own repeat.
  constexpr unsigned long kHeldMs = 15;
  for (Key k : held) XTestFakeKeyEvent(X(display_), code(k), True, CurrentTime);
  XTestFakeKeyEvent(X(display_), code(key), True, CurrentTime);
  XTestFakeKeyEvent(X(display_), code(key), False, kHeldMs);
  // The server takes the requests in order, so the delays add up: for F4 with Alt held, F4 goes up
  // after 15 ms and Alt 15 ms later.
  for (Key k : held) XTestFakeKeyEvent(X(display_), code(k), False, kHeldMs);
  XSync(X(display_), False);
}

void FakeInput::Send(Key key, bool down) {
  XTestFakeKeyEvent(X(display_), XKeysymToKeycode(X(display_), Sym(key)), down, CurrentTime);
  XSync(X(display_), False);
}

void FakeInput::SetRepeats(Key key, bool repeats) {
  XKeyboardControl control;
  control.key = XKeysymToKeycode(X(display_), Sym(key));
  control.auto_repeat_mode = repeats ? AutoRepeatModeOn : AutoRepeatModeOff;
  // KBKey limits the change to this one key; without it the mode would apply to the whole
  // keyboard.
  XChangeKeyboardControl(X(display_), KBKey | KBAutoRepeatMode, &control);
  XSync(X(display_), False);
}

void FakeInput::SetResources(const char* resources) {
  const Window root = DefaultRootWindow(X(display_));
  if (*resources == '\0') {
    XDeleteProperty(X(display_), root, XA_RESOURCE_MANAGER);
  } else {
    // Format 8 counts the length in bytes, and strlen leaves the terminating zero out of the
    // property.
    XChangeProperty(X(display_), root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources),
                    static_cast<int>(std::strlen(resources)));
  }
  XSync(X(display_), False);
}

}  // namespace kavelin::test_support
