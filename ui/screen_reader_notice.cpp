// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/screen_reader_notice.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace kavelin {
namespace {

// Gives the notice widget the Notification role through an accessibility factory, installed once
// by the first constructor, and announces its accessible name by showing it anew.
class AccessibleNotice final : public QAccessibleWidget {
 public:
  explicit AccessibleNotice(QWidget* notice)
      : QAccessibleWidget(notice, QAccessible::Notification) {}
};

QAccessibleInterface* NoticeAccessibility(const QString&, QObject* object) {
  if (auto* notice = qobject_cast<ScreenReaderNotice*>(object)) return new AccessibleNotice(notice);
  // Null leaves the object to Qt's other factories.
  return nullptr;
}

}  // namespace

ScreenReaderNotice::ScreenReaderNotice(QWidget* parent) : QWidget(parent) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(NoticeAccessibility);
    return true;
  }();
  (void)factoryInstalled;
  setObjectName("screenReaderNotice");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  resize(0, 0);
  hide();
}

void ScreenReaderNotice::Say(const QString& text) {
  if (text.isEmpty()) return;
  // Set before the activity check, so Said() returns the text even when no reader listens.
  setAccessibleName(text);
  if (!QAccessible::isActive()) return;
  // A reader speaks a notification as it comes into view.
  hide();
  // After an earlier Say() the widget is still visible, and show() without the hide would change
  // nothing.
  show();
}

}  // namespace kavelin
