#include "tests/ui/fake_input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

namespace kavelin::testing {
namespace {

Display* X(void* display) { return static_cast<Display*>(display); }

}  // namespace

FakeInput::FakeInput() : display_(XOpenDisplay(nullptr)) {}

FakeInput::~FakeInput() {
  if (display_ != nullptr) XCloseDisplay(X(display_));
}

void FakeInput::MoveTo(QPoint at) {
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

void FakeInput::Press(Key key) {
  const KeyCode code = XKeysymToKeycode(X(display_), key == Key::kReturn ? XK_Return : XK_Escape);
  XTestFakeKeyEvent(X(display_), code, True, CurrentTime);
  XTestFakeKeyEvent(X(display_), code, False, CurrentTime);
  XSync(X(display_), False);
}

}  // namespace kavelin::testing
