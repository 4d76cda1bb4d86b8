// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The pictures: their sizes and colours, and that the committed files are
// exactly what the drawing code makes.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QTest>

#include "assets/artwork.h"
#include "assets/board_geometry.h"
#include "core/board.h"

namespace kavelin {
namespace {

QImage Rgb(const QImage& image) { return image.convertToFormat(QImage::Format_ARGB32); }

QSet<QRgb> Colours(const QImage& image) {
  QSet<QRgb> colours;
  const QImage argb = Rgb(image);
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) colours.insert(argb.pixel(x, y));
  }
  return colours;
}

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kBrown = qRgb(128, 64, 0);

}  // namespace

class PicturesTest : public QObject {
  Q_OBJECT

 private slots:
  void committedFilesAreWhatTheCodeDraws();
  void board();
  void pieces();
  void icon();
  void themeIcons();
};

void PicturesTest::committedFilesAreWhatTheCodeDraws() {
  QCOMPARE(Rgb(art::DrawBoard()), Rgb(QImage(":/board.png")));
  QCOMPARE(Rgb(art::DrawPiece(kHuman)), Rgb(QImage(":/human.png")));
  QCOMPARE(Rgb(art::DrawPiece(kComputer)), Rgb(QImage(":/computer.png")));
  QCOMPARE(Rgb(art::DrawIcon()), Rgb(QImage(":/icon.png")));
}

void PicturesTest::board() {
  const QImage board(":/board.png");
  QCOMPARE(board.size(), QSize(159, 477));
  QCOMPARE(board.depth(), 32);  // 24-bit colour with no alpha
  QVERIFY(!board.hasAlphaChannel());
  QCOMPARE(Colours(board), (QSet<QRgb>{qRgb(0, 0, 0), kBrown}));
  // 27 identical tiles, each framed by one black pixel.
  const QImage tile = board.copy(0, 0, kSquareSize, kSquareSize);
  for (int row = 0; row < 9; ++row) {
    for (int column = 0; column < 3; ++column) {
      QCOMPARE(board.copy(column * kSquareSize, row * kSquareSize, kSquareSize, kSquareSize), tile);
    }
  }
  for (int i = 0; i < kSquareSize; ++i) {
    for (QPoint edge : {QPoint(i, 0), QPoint(i, 52), QPoint(0, i), QPoint(52, i)}) {
      QCOMPARE(tile.pixel(edge), kBlack);
    }
  }
  for (int i = 1; i < 52; ++i) {
    QCOMPARE(tile.pixel(i, 1), kBrown);
    QCOMPARE(tile.pixel(1, i), kBrown);
  }
  // There is grain on the field.
  int grain = 0;
  for (int y = 2; y < 51; ++y) {
    for (int x = 2; x < 51; ++x) grain += tile.pixel(x, y) == kBlack;
  }
  QVERIFY(grain > 40);
}

void PicturesTest::pieces() {
  const QImage human(":/human.png");
  const QImage computer(":/computer.png");
  for (const QImage& piece : {human, computer}) {
    QCOMPARE(piece.size(), QSize(kSquareSize, kSquareSize));
    QVERIFY(!piece.hasAlphaChannel());
    QVERIFY(Colours(piece).contains(qRgb(255, 255, 128)));
    // The same framed tile as the board's.
    for (int i = 0; i < kSquareSize; ++i) QCOMPARE(piece.pixel(i, 0), kBlack);
  }
  QVERIFY(!Colours(human).contains(qRgb(255, 0, 0)));
  QVERIFY(Colours(computer).contains(qRgb(255, 0, 0)));
  // The computer's piece is the human's tile and pentagon turned half a turn:
  // where neither picture has its character, one is the other upside down.
  const QImage turned = human.mirrored(true, true);
  int differ = 0;
  for (int y = 0; y < kSquareSize; ++y) {
    for (int x = 0; x < kSquareSize; ++x) differ += turned.pixel(x, y) != computer.pixel(x, y);
  }
  QVERIFY2(differ < kSquareSize * kSquareSize / 6,
           qPrintable(QString("%1 pixels differ").arg(differ)));
  // Point up for the human: the top middle is piece, the bottom corners field.
  QCOMPARE(human.pixel(26, 8), qRgb(255, 255, 128));
  QCOMPARE(computer.pixel(26, 44), qRgb(255, 255, 128));
}

void PicturesTest::icon() {
  const QImage icon(":/icon.png");
  QCOMPARE(icon.size(), QSize(32, 32));
  QSet<QRgb> opaque;
  for (QRgb colour : Colours(icon)) {
    if (qAlpha(colour) == 255) {
      opaque.insert(colour);
    } else {
      QCOMPARE(qAlpha(colour), 0);  // a mask: fully clear or fully drawn
    }
  }
  QVERIFY(opaque.size() <= 16);
  QVERIFY(opaque.contains(qRgb(255, 255, 0)));
  QVERIFY(opaque.contains(qRgb(255, 0, 0)));
  QVERIFY(opaque.contains(qRgb(0, 0, 0)));
  // Transparent outside the piece, whose point is up.
  const QImage argb = Rgb(icon);
  QCOMPARE(qAlpha(argb.pixel(0, 0)), 0);
  QCOMPARE(qAlpha(argb.pixel(31, 0)), 0);
  QCOMPARE(qAlpha(argb.pixel(16, 20)), 255);
  QCOMPARE(qAlpha(argb.pixel(16, 3)), 255);
  QCOMPARE(qAlpha(argb.pixel(1, 3)), 0);
}

// The committed icon theme is what the code draws, at every size, and the
// piece bears its と: red, inside the piece, apart from the outline.
void PicturesTest::themeIcons() {
  const QString theme = KAVELIN_ICON_THEME_DIR;
  const QString name = "org.kavelin.Kavelin";
  QFile svg(QString("%1/scalable/apps/%2.svg").arg(theme, name));
  QVERIFY(svg.open(QIODevice::ReadOnly));
  QCOMPARE(svg.readAll(), art::ThemeIconSvg());
  for (int size : art::kIconThemeSizes) {
    const QImage committed(QString("%1/%2x%2/apps/%3.png").arg(theme).arg(size).arg(name));
    QCOMPARE(committed.size(), QSize(size, size));
    QCOMPARE(Rgb(committed), art::DrawThemeIcon(size));
    int red = 0;
    for (QRgb colour : Colours(committed)) {
      if (qRed(colour) > 200 && qGreen(colour) < 60 && qAlpha(colour) == 255) ++red;
    }
    QVERIFY2(red > 0, qPrintable(QString("no red と at %1").arg(size)));
    QCOMPARE(qAlpha(Rgb(committed).pixel(0, 0)), 0);
  }
}

}  // namespace kavelin

QTEST_MAIN(kavelin::PicturesTest)
#include "pictures_test.moc"
