// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Real input on the X display, through the XTest extension: the server
// handles it exactly as it handles a pointer and a keyboard.

#include <QPoint>

#include <initializer_list>

namespace kavelin::test_support {

class FakeInput {
 public:
  enum class Key { kReturn, kEscape, kSpace, kUp, kDown, kRight, kAlt, kF4, kC };

  FakeInput();
  ~FakeInput();
  FakeInput(const FakeInput&) = delete;
  FakeInput& operator=(const FakeInput&) = delete;

  bool ok() const { return display_ != nullptr; }
  void MoveTo(QPoint at);
  // Left-button clicks at `at`; twice in a row makes a double click.
  void Click(QPoint at, int times = 1);
  // The left button held down at `at` until let go, wherever the pointer
  // is by then.
  void ButtonDown(QPoint at);
  void ButtonUp();
  // Presses and releases `key` while the `held` keys are down; the Alt key
  // pressed alone opens the menu bar.
  void Press(Key key, std::initializer_list<Key> held = {});
  // A key held down until let go, as a finger keeps a key down until the
  // program has answered it.
  void KeyDown(Key key) { Send(key, true); }
  void KeyUp(Key key) { Send(key, false); }
  // Whether the X server repeats `key` while it is held, as it repeats
  // every key held past its delay.
  void SetRepeats(Key key, bool repeats);
  // Replaces the X resources that programs read at start-up, such as
  // "Xft.dpi:\t192\n"; empty removes them.
  void SetResources(const char* resources);

 private:
  void Send(Key key, bool down);

  void* display_;  // the Xlib Display, kept out of this header
};

}  // namespace kavelin::test_support
