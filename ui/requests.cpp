// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/requests.h"

#include <QAction>
#include <QApplication>

namespace kavelin {

// Asks the toolkit for a modal widget at each call, so no open-box state is kept here.
bool RequestGate::Pass(const std::function<void()>& action) {
  if (QApplication::activeModalWidget() != nullptr) {
    items_.level1->setChecked(settings_.Level != 2);
    items_.level2->setChecked(settings_.Level == 2);
    items_.youFirst->setChecked(settings_.YouFirst == 1);
    items_.youSecond->setChecked(settings_.YouFirst != 1);
    return false;
  }
  // Emptied before the action runs, so a box the action itself keeps lasts until the next request.
  for (QWidget* box : closedBoxes_) delete box;
  closedBoxes_.clear();
  action();
  return true;
}

}  // namespace kavelin
