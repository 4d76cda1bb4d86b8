// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A picture shown at its natural size with no frame of its own. A clickable
// one reports a left click (press and release on it); a double click counts
// as one click, and a hidden picture gets none.

#include <QPixmap>
#include <QWidget>

namespace kavelin {

class Picture : public QWidget {
  Q_OBJECT

 public:
  // `size` is the picture's natural size at 96 dpi; the pixmap comes later.
  Picture(QSize size, bool clickable, QWidget* parent);

  const QPixmap& pixmap() const { return pixmap_; }
  void setPixmap(const QPixmap& pixmap);
  bool clickable() const { return clickable_; }

  // The request a click makes, for the keyboard and screen readers: only a
  // clickable picture on show takes it. False when it was not taken.
  bool Press();

 signals:
  void clicked();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  QPixmap pixmap_;
  bool clickable_;
  bool pressed_ = false;
};

}  // namespace kavelin
