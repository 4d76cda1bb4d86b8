// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/window_style.h"

#include <QIconEngine>
#include <QPainter>
#include <QPointer>
#include <QWidget>

#include "ui/close_glyph.h"

namespace kavelin {
namespace {

// An icon of the style's that is asked of the style only once it is needed.
class DeferredIcon final : public QIconEngine {
 public:
  DeferredIcon(QStyle* style, QStyle::StandardPixmap which) : style_(style), which_(which) {}

  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    Icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
    return Icon().pixmap(size, mode, state);
  }
  QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                       qreal scale) override {
    return Icon().pixmap(size, scale, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
    return Icon().availableSizes(mode, state);
  }
  // Not null, as the style's own icon is not: the button sizes itself the same.
  bool isNull() override { return false; }
  QString key() const override { return QStringLiteral("kavelin-deferred"); }
  QIconEngine* clone() const override { return new DeferredIcon(*this); }

 private:
  const QIcon& Icon() {
    if (!made_ && style_ != nullptr) icon_ = style_->standardIcon(which_);
    made_ = true;
    return icon_;
  }

  QPointer<QStyle> style_;
  QStyle::StandardPixmap which_;
  QIcon icon_;
  bool made_ = false;
};

}  // namespace

WindowStyle::WindowStyle() : QProxyStyle(nullptr) {}

QIcon WindowStyle::standardIcon(StandardPixmap icon, const QStyleOption* option,
                                const QWidget* widget) const {
  switch (icon) {
    case SP_DialogCloseButton:
      if (option == nullptr) return CloseGlyph(*baseStyle());
      break;
    case SP_ToolBarHorizontalExtensionButton:
    case SP_ToolBarVerticalExtensionButton:
      // The button's own layout direction picks the picture, as it would.
      if (option == nullptr && (widget == nullptr || widget->isLeftToRight())) {
        return QIcon(new DeferredIcon(baseStyle(), icon));
      }
      break;
    default: break;
  }
  return QProxyStyle::standardIcon(icon, option, widget);
}

}  // namespace kavelin
