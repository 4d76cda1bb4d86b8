#include "tests/ui/fake_input.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <cstring>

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

void FakeInput::SetResources(const char* resources) {
  const Window root = DefaultRootWindow(X(display_));
  if (*resources == '\0') {
    XDeleteProperty(X(display_), root, XA_RESOURCE_MANAGER);
  } else {
    XChangeProperty(X(display_), root, XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources),
                    static_cast<int>(std::strlen(resources)));
  }
  XSync(X(display_), False);
}

}  // namespace kavelin::testing
