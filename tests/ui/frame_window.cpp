// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/ui/frame_window.h"

#include <X11/Xlib.h>

namespace kavelin::test_support {

unsigned long FrameWindow(unsigned long window) {
  // One connection for the test's whole run, closed with the process.
  static Display* const display = XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  const Window root = DefaultRootWindow(display);
  for (Window at = window; at != None;) {
    Window itsRoot = None;
    Window parent = None;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, at, &itsRoot, &parent, &children, &count) == 0) return 0;
    if (children != nullptr) XFree(children);
    if (parent == root) return at;
    at = parent;
  }
  return 0;
}

}  // namespace kavelin::test_support
