// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/ui/modal_closer.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace kavelin::test_support {

void QuietenOffscreenWarnings() {
  static const QtMessageHandler previous = qInstallMessageHandler(
      [](QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (message.startsWith("This plugin does not support")) return;
        previous(type, context, message);
      });
}

ModalCloser::ModalCloser() { qApp->installEventFilter(this); }

ModalCloser::~ModalCloser() { qApp->removeEventFilter(this); }

bool ModalCloser::eventFilter(QObject* watched, QEvent* event) {
  // A box the window system hides and shows again is the box already seen:
  // GNOME's window manager, for one, holds a new window iconic until it
  // has made its frame, and the toolkit takes that for a minimise.
  if (event->type() != QEvent::Show || event->spontaneous()) return false;
  auto* dialog = qobject_cast<QDialog*>(watched);
  if (dialog == nullptr || !dialog->isModal()) return false;
  ++boxes;
  if (auto* box = qobject_cast<QMessageBox*>(dialog)) texts.append(box->text());
  QPointer<QDialog> open(dialog);
  // Once the box's own event loop runs, press its default button.
  QTimer::singleShot(0, this, [this, open] {
    if (!open || !open->isVisible()) return;
    if (whileOpen) whileOpen(open);
    if (!closeBoxes || !open) return;
    if (auto* box = qobject_cast<QMessageBox*>(open.data())) {
      QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    } else if (auto* ok = open->findChild<QPushButton*>("OKButton")) {
      QTest::mouseClick(ok, Qt::LeftButton);
    } else {
      open->accept();
    }
  });
  return false;
}

}  // namespace kavelin::test_support
