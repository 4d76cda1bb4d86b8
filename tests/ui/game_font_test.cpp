// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Every character the window and the About box draw in the game's face is in
// that face, since no other face stands in for a missing one: the texts of
// every control, and those the game and the menu put in them later.

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QTest>

#include "computer/computer.h"
#include "computer/random_source.h"
#include "tests/ui/later_texts.h"
#include "ui/about.h"
#include "ui/main.h"

namespace kavelin {
namespace {

QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

class GameFontTest : public QObject {
  Q_OBJECT

 private slots:
  void everyCharacterIsInTheFace();
};

void GameFontTest::everyCharacterIsInTheFace() {
  ClockRandom random;
  Computer computer(random);
  TForm1 form(computer);
  TAboutBox about(&form);

  QList<std::pair<QWidget*, QString>> shown;
  for (QWidget* box : {static_cast<QWidget*>(form.client), static_cast<QWidget*>(&about)}) {
    for (QLabel* label : box->findChildren<QLabel*>()) shown.append({label, label->text()});
    // The accelerator's mark is drawn as an underline.
    for (QAbstractButton* button : box->findChildren<QAbstractButton*>()) {
      shown.append({button, button->text().remove('&')});
    }
  }
  for (const auto& [name, text] : test_support::kLaterTexts)
    shown.append({form.findChild<QLabel*>(name), Text(text)});

  for (const auto& [control, text] : shown) {
    QVERIFY(control != nullptr);
    QCOMPARE(control->font().styleStrategy() & QFont::NoFontMerging, QFont::NoFontMerging);
    const QFontMetrics metrics(control->font());
    for (char32_t character : text.toUcs4()) {
      QVERIFY2(metrics.inFontUcs4(character),
               qPrintable(QString("%1: U+%2 of \"%3\"")
                              .arg(control->objectName())
                              .arg(uint(character), 4, 16, QChar('0'))
                              .arg(text)));
    }
  }
}

}  // namespace kavelin

QTEST_MAIN(kavelin::GameFontTest)
#include "game_font_test.moc"
