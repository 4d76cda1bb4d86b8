// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/alt_with_screen_reader.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>

namespace kavelin {
namespace {

class AltOnce final : public QObject {
 public:
  using QObject::QObject;

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The window system hands its keys to the window spontaneously, and the
    // bridge holds them there; its copy comes to the same window later, not
    // spontaneously. Nothing else sends keys to a window rather than to a
    // widget. The widgets make nothing of a press of Alt; the menu bar has
    // taken it from the real one already.
    return event->type() == QEvent::KeyPress && !event->spontaneous() && !watched->isWidgetType() &&
           static_cast<QKeyEvent*>(event)->key() == Qt::Key_Alt;
  }
};

}  // namespace

void KeepAltForTheMenuBar() {
  QCoreApplication* application = QCoreApplication::instance();
  application->installEventFilter(new AltOnce(application));
}

}  // namespace kavelin
