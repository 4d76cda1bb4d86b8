// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A notice for screen readers only: it takes no room and draws nothing, and
// each Say() is read out as a notification, the one kind of news a reader
// speaks from anywhere in a window, whatever has the focus.

#include <QWidget>

namespace kavelin {

class ScreenReaderNotice final : public QWidget {
  Q_OBJECT

 public:
  explicit ScreenReaderNotice(QWidget* parent);

  // Has `text` read out when a screen reader listens; nothing for the
  // empty text.
  void Say(const QString& text);
  // The last text said.
  QString Said() const { return accessibleName(); }
};

}  // namespace kavelin
