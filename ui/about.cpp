// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/about.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "ui/game_font.h"
#include "ui/pictures.h"
#include "ui/window_frame.h"

namespace kavelin {
namespace {

QLabel* NewLabel(QWidget* parent, const char* name, const QString& text, int pixels) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setFont(GameFont(pixels));
  return label;
}

}  // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
  setObjectName("AboutBox");
  setWindowTitle("ﾊﾞｰｼﾞｮﾝ情報");
  setFixedSize(309, 213);
  setFont(GameFont(12));
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  white.setColor(QPalette::Light, Qt::white);
  white.setColor(QPalette::Dark, QColor(128, 128, 128));
  setPalette(white);
  setAutoFillBackground(true);

  // An etched edge: a sunken outer bevel inside which a raised one stands.
  Panel1 = new QFrame(this);
  Panel1->setObjectName("Panel1");
  Panel1->setGeometry(8, 8, 297, 161);
  Panel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
  Panel1->setLineWidth(1);
  Panel1->setMidLineWidth(0);

  ProgramIcon = new QLabel(Panel1);
  ProgramIcon->setObjectName("ProgramIcon");
  ProgramIcon->setGeometry(8, 8, 65, 57);
  ProgramIcon->setScaledContents(true);

  ProductName = NewLabel(Panel1, "ProductName", "Kavelin", 27);
  ProductName->setGeometry(88, 16, 161, 25);

  // These two are sized to their text when the box first opens: measuring
  // them now would load two font engines for a box that may never be shown.
  Version = NewLabel(Panel1, "Version", "Version 2.3", 16);
  Version->move(96, 48);

  Copyright = NewLabel(Panel1, "Copyright", "© 2026 Kavelin の作者たち", 21);
  Copyright->move(8, 80);

  // A screen reader reads a dialog's title and only its longer texts; the
  // description gives it all of them, in the order they stand.
  setAccessibleDescription(ProductName->text() + "、" + Version->text() + "、" + Copyright->text());

  OKButton = new QPushButton("OK", this);
  OKButton->setObjectName("OKButton");
  OKButton->setGeometry(111, 180, 75, 25);
  OKButton->setDefault(true);
  connect(OKButton, &QPushButton::clicked, this, [this] { done(1); });
}

void TAboutBox::showEvent(QShowEvent* event) {
  Version->adjustSize();
  Copyright->adjustSize();
  // The screen it opens on may differ in pixel density from the last one.
  ProgramIcon->setPixmap(ProgramIconPixmap(devicePixelRatioF()));
  QDialog::showEvent(event);
  KeepFixedBoxOpen(*this);
  CentreOnScreen(*this);
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
  // A dialog takes Esc for Cancel, which this box does not have.
  if (event->matches(QKeySequence::Cancel)) {
    event->accept();
    return;
  }
  QDialog::keyPressEvent(event);
}

}  // namespace kavelin
