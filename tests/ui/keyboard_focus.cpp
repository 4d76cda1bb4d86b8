// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/ui/keyboard_focus.h"

#include <X11/Xlib.h>

namespace kavelin::test_support {

unsigned long KeyboardFocus() {
  // One connection for the test's whole run, closed with the process.
  static Display* const display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  Window focus = 0;
  int revert = 0;
  XGetInputFocus(display, &focus, &revert);
  return focus;
}

}  // namespace kavelin::test_support
