#include "ui/picture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QMouseEvent>
#include <QPainter>

namespace kavelin {
namespace {

// A picture as a screen reader meets it: a button with a press action when
// it takes clicks, a graphic otherwise, named by its accessible name.
class AccessiblePicture final : public QAccessibleWidget {
 public:
  explicit AccessiblePicture(Picture* picture)
      : QAccessibleWidget(picture, picture->clickable() ? QAccessible::Button : QAccessible::Graphic) {}

  QStringList actionNames() const override {
    return Shown()->clickable() ? QStringList{pressAction()} : QStringList{};
  }
  void doAction(const QString& action) override {
    if (action == pressAction()) Shown()->Press();
  }
  QStringList keyBindingsForAction(const QString&) const override { return {}; }

 private:
  Picture* Shown() const { return static_cast<Picture*>(widget()); }
};

QAccessibleInterface* PictureAccessibility(const QString&, QObject* object) {
  if (auto* picture = qobject_cast<Picture*>(object)) return new AccessiblePicture(picture);
  return nullptr;
}

}  // namespace

Picture::Picture(QSize size, bool clickable, QWidget* parent)
    : QWidget(parent), clickable_(clickable) {
  static const bool factoryInstalled = [] {
    QAccessible::installFactory(PictureAccessibility);
    return true;
  }();
  (void)factoryInstalled;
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
  const bool click = pressed_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
  pressed_ = false;
  if (click) emit clicked();
}

// The second press of a double click starts no click of its own.
void Picture::mouseDoubleClickEvent(QMouseEvent* event) {
  if (!clickable_) {
    event->ignore();
    return;
  }
  pressed_ = false;
}

}  // namespace kavelin
