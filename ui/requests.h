// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The gate every request of the player passes, whether it comes from the
// pointer, the keys or a screen reader's press actions. While a modal box is
// open it lets none through: the box holds the window, and a press action
// would otherwise reach past it into a game, a setting or the close.

#include <QPointer>
#include <QWidget>

#include <functional>
#include <vector>

#include "core/game_state.h"

class QAction;

namespace kavelin {

// The menu items of the two settings, whose check marks show them.
struct SettingItems {
  QAction* level1;
  QAction* level2;
  QAction* youFirst;
  QAction* youSecond;
};

class RequestGate {
 public:
  // The marks of `items` show the Level and YouFirst of `settings`.
  RequestGate(const GameState& settings, SettingItems items) : settings_(settings), items_(items) {}

  // Runs `action` unless a modal box is open; true when it ran. A setting's
  // item toggles its own check mark as it is triggered, so a refused request
  // puts the marks back as the settings stand.
  bool Pass(const std::function<void()>& action);

  // Keeps `box`, a pass message, until a later request is let through at
  // the latest. A screen reader holds back every key until it has looked at
  // it, then hands it on to the window it came to: the release of the key
  // that closed the box may still be held when the box closes, and the
  // toolkit never frees a key whose window is gone. By the next request every
  // earlier key has been handed on.
  void KeepUntilNextRequest(QWidget* box) { closedBoxes_.emplace_back(box); }

 private:
  const GameState& settings_;
  SettingItems items_;
  std::vector<QPointer<QWidget>> closedBoxes_;
};

}  // namespace kavelin
