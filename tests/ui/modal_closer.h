// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Closes every modal box as soon as it is shown, the way a user would press
// its OK button, and keeps what each one said and what the window showed
// behind it at that moment.

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace kavelin::test_support {

class ModalCloser : public QObject {
  Q_OBJECT

 public:
  ModalCloser();
  ~ModalCloser() override;

  // Runs while a box is open, before it is closed.
  std::function<void(QWidget* box)> whileOpen;
  // False leaves the boxes open for the test to handle.
  bool closeBoxes = true;

  QStringList texts;  // the message boxes' texts, in order
  int boxes = 0;      // every modal dialog seen, message boxes included

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// The offscreen platform warns about every window feature it lacks; those
// warnings say nothing about the program. Call it once the test runs, so the
// filter stands in front of the test library's own handler.
void QuietenOffscreenWarnings();

}  // namespace kavelin::test_support
