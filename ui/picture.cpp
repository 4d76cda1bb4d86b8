// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/picture.h"

#include <QMouseEvent>
#include <QPainter>

namespace kavelin {

// Paints a stored pixmap and turns a left press, remembered in pressed_, and a release inside the
// widget into clicked(), the signal Press() emits directly.
Picture::Picture(QSize size, bool clickable, QWidget* parent)
    : QWidget(parent), clickable_(clickable) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  resize(size);
}

bool Picture::Press() {
  if (!clickable_ || !isVisible()) return false;
  emit clicked();
  return true;
}

void Picture::setPixmap(const QPixmap& pixmap) {
  pixmap_ = pixmap;
  update();
}

void Picture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawPixmap(0, 0, pixmap_);
}

void Picture::mousePressEvent(QMouseEvent* event) {
  if (!clickable_) {
    // Ignored, the event goes on to the parent widget.
    event->ignore();
    return;
  }
  pressed_ = event->button() == Qt::LeftButton;
}

void Picture::mouseReleaseEvent(QMouseEvent* event) {
  if (!clickable_) {
    event->ignore();
    return;
  }
  // The pressed widget holds the mouse, so a release can come from outside its rect; that one
  // cancels the click.
  const bool click =
      pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) emit clicked();
}

// The second press of a double click starts no click of its own.
void Picture::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!clickable_) {
    event->ignore();
    return;
  }
  // Qt sends press, release, double click, release: with this false, the last release emits
  // nothing.
  pressed_ = false;
}

}  // namespace kavelin
