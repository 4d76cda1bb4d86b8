// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/held_keys.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <functional>
#include <utility>

namespace kavelin {
namespace {

bool IsKey(const QEvent& event) {
  return event.type() == QEvent::KeyPress || event.type() == QEvent::KeyRelease;
}

// A press and its release share the key's scan code; a platform without
// scan codes gives the key alone.
quint32 KeyOf(const QKeyEvent& event) {
  return event.nativeScanCode() != 0 ? event.nativeScanCode() : static_cast<quint32>(event.key());
}

// Counts the keys that get past the application's filters to one window.
class ReachedWindow final : public QObject {
 public:
  ReachedWindow(QObject* parent, std::function<void()> reached)
      : QObject(parent), reached_(std::move(reached)) {}

 protected:
  bool eventFilter(QObject* /*window*/, QEvent* event) override {
    if (IsKey(*event)) reached_();
    return false;
  }

 private:
  std::function<void()> reached_;
};

class HeldKeys final : public QObject {
 public:
  explicit HeldKeys(QWidget& box)
      : QObject(&box), box_(box), reachedWindow_(nullptr, [this] { Reached(); }) {
    // The application's filters are asked last installed first: installed
    // after the bridge's, this one sees a key before the bridge holds it.
    qApp->installEventFilter(this);
  }
  ~HeldKeys() override { qApp->removeEventFilter(this); }
  HeldKeys(const HeldKeys&) = delete;
  HeldKeys& operator=(const HeldKeys&) = delete;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == &box_ && event->type() == QEvent::Show) {
      WatchWindow();
    } else if (watched == &box_ && event->type() == QEvent::Hide) {
      DeleteBoxIfFree();
    } else if (IsKey(*event) && event->spontaneous() && watched->isWindowType()) {
      Came(watched, static_cast<const QKeyEvent&>(*event));
    }
    return false;
  }

 private:
  void WatchWindow() {
    QWindow* window = box_.windowHandle();
    if (window == window_) return;
    if (window_ != nullptr) window_->removeEventFilter(&reachedWindow_);
    window_ = window;
    if (window_ != nullptr) window_->installEventFilter(&reachedWindow_);
  }

  // A key from the window system, before any bridge can hold it.
  void Came(const QObject* window, const QKeyEvent& key) {
    const bool toBox = window == window_;
    if (toBox) ++came_;
    if (key.type() == QEvent::KeyPress && toBox) {
      pressed_.insert(KeyOf(key));
    } else if (key.type() == QEvent::KeyRelease && pressed_.remove(KeyOf(key))) {
      DeleteBoxIfFree();
    }
  }

  void Reached() {
    ++reached_;
    DeleteBoxIfFree();
  }

  void DeleteBoxIfFree() {
    // More keys reaching the window than came to it: a bridge ahead of this
    // filter held some unseen, so nothing can be known.
    if (reached_ > came_) unknown_ = true;
    if (unknown_ || deleting_ || box_.isVisible()) return;
    if (reached_ != came_ || !pressed_.isEmpty()) return;
    deleting_ = true;
    // At the next turn of whichever event loop runs, the next box's as well:
    // a deferred deletion would wait for the loop the box was closed in.
    QTimer::singleShot(0, qApp, [box = QPointer<QWidget>(&box_)] { delete box.data(); });
  }

  QWidget& box_;
  ReachedWindow reachedWindow_;
  QPointer<QWindow> window_;
  int came_ = 0;
  int reached_ = 0;
  QSet<quint32> pressed_;
  bool unknown_ = false;
  bool deleting_ = false;
};

}  // namespace

void DeleteOnceNoKeyIsHeld(QWidget& box) { new HeldKeys(box); }

}  // namespace kavelin
