// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quit_with_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QObject>
#include <QWidget>

namespace kavelin {
namespace {

// Lets the window decide on its close first, and quits only when it agreed.
class QuitOnClose final : public QObject {
 public:
  explicit QuitOnClose(QWidget& window) : QObject(&window), window_(window) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched != &window_ || event->type() != QEvent::Close) return false;
    static_cast<QObject&>(window_).event(event);
    // exit rather than quit: quit asks every window first, and exit also
    // ends the loops nested in this one and those not yet started.
    if (event->isAccepted()) QCoreApplication::exit(0);
    return true;
  }

 private:
  QWidget& window_;
};

}  // namespace

void QuitWhenClosed(QWidget& window) {
  QApplication::setQuitOnLastWindowClosed(false);
  window.installEventFilter(new QuitOnClose(window));
}

}  // namespace kavelin
