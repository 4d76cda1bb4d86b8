// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "assets/artwork.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRawFont>
#include <QStringList>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/board.h"

namespace kavelin::art {
namespace {

const QColor kBrown(128, 64, 0);
const QColor kBlack(0, 0, 0);
const QColor kPaleYellow(255, 255, 128);
const QColor kYellow(255, 255, 0);
const QColor kRed(255, 0, 0);

// One stroke of wood grain: a run of pixels along a row, stepping one row
// down part-way, in tile pixels.
struct Stroke {
  int x, y, length, stepAt;
};

// The same grain on every tile, made once from a fixed seed so that every
// build draws the same pictures.
const std::vector<Stroke>& Grain() {
  static const std::vector<Stroke> strokes = [] {
    std::vector<Stroke> result;
    std::uint32_t state = 0x6b61u;
    const auto next = [&state](int n) {
      state = state * 1103515245u + 12345u;
      return static_cast<int>((state >> 16) % static_cast<std::uint32_t>(n));
    };
    for (int y = 4; y < kSquareSize - 5; y += 3 + next(3)) {
      const int length = 4 + next(9);
      const int x = 3 + next(kSquareSize - 7 - length);
      result.push_back({x, y, length, 1 + next(length - 1)});
    }
    return result;
  }();
  return strokes;
}

// Fills tile pixels (x, y, w, h) scaled to device pixels, edges rounded to
// whole device pixels so nothing is blended.
void FillPixels(QPainter& painter, qreal scale, int x, int y, int w, int h, const QColor& color) {
  const int left = static_cast<int>(std::lround(x * scale));
  const int top = static_cast<int>(std::lround(y * scale));
  const int right = static_cast<int>(std::lround((x + w) * scale));
  const int bottom = static_cast<int>(std::lround((y + h) * scale));
  painter.fillRect(left, top, right - left, bottom - top, color);
}

// One framed tile with its grain, its top-left at tile pixel (x, y).
void DrawTile(QPainter& painter, qreal scale, int x, int y) {
  FillPixels(painter, scale, x, y, kSquareSize, kSquareSize, kBlack);
  FillPixels(painter, scale, x + 1, y + 1, kSquareSize - 2, kSquareSize - 2, kBrown);
  for (const Stroke& s : Grain()) {
    FillPixels(painter, scale, x + s.x, y + s.y, s.stepAt, 1, kBlack);
    FillPixels(painter, scale, x + s.x + s.stepAt, y + s.y + 1, s.length - s.stepAt, 1, kBlack);
  }
}

QFont GlyphFont(int pixelSize) {
  QFont font;
  font.setFamilies(
      {"IPAPGothic", "IPAGothic", "ＭＳ Ｐゴシック", "MS PGothic", "Noto Sans CJK JP"});
  font.setPixelSize(pixelSize);
  font.setStyleStrategy(QFont::PreferAntialias);
  return font;
}

// A shogi piece, point up, in a box of the given size; coordinates in that
// box's pixels.
QPolygonF Pentagon(qreal left, qreal top, qreal width, qreal height) {
  return QPolygonF({
      {left + width / 2, top},
      {left + width * 0.86, top + height * 0.17},
      {left + width, top + height},
      {left, top + height},
      {left + width * 0.14, top + height * 0.17},
  });
}

// `smoothEdges` off keeps the outline to whole pixels of pure colour.
void DrawPieceShape(QPainter& painter, const QPolygonF& outline, const QColor& fill,
                    const QString& glyph, const QColor& glyphColor, const QRectF& glyphBox,
                    int glyphPixels, bool smoothEdges = true) {
  painter.setRenderHint(QPainter::Antialiasing, smoothEdges);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.setPen(QPen(kBlack, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(fill);
  painter.drawPolygon(outline);
  painter.setFont(GlyphFont(glyphPixels));
  painter.setPen(glyphColor);
  painter.drawText(glyphBox, Qt::AlignCenter, glyph);
}

QImage NewImage(int width, int height, qreal scale, QImage::Format format) {
  QImage image(static_cast<int>(std::lround(width * scale)),
               static_cast<int>(std::lround(height * scale)), format);
  image.fill(Qt::transparent);
  return image;
}

// The 16 colours of the classic palette.
constexpr std::array<QRgb, 16> kSixteenColours = {
    0xff000000, 0xff800000, 0xff008000, 0xff808000, 0xff000080, 0xff800080, 0xff008080, 0xffc0c0c0,
    0xff808080, 0xffff0000, 0xff00ff00, 0xffffff00, 0xff0000ff, 0xffff00ff, 0xff00ffff, 0xffffffff,
};

// Nearest of the 16 colours for each pixel, and a hard mask for the rest.
QImage ToSixteenColours(const QImage& image) {
  QImage result(image.size(), QImage::Format_Indexed8);
  QList<QRgb> table(kSixteenColours.begin(), kSixteenColours.end());
  table.append(qRgba(0, 0, 0, 0));
  result.setColorTable(table);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb pixel = image.pixel(x, y);
      int best = 16;
      if (qAlpha(pixel) >= 128) {
        // Blend over white first, as the edge would look on a light ground.
        const int alpha = qAlpha(pixel);
        const auto over = [alpha](int c) { return (c * 255 + 255 * (255 - alpha)) / 255; };
        const int r = over(qRed(pixel) * 255 / std::max(alpha, 1));
        const int g = over(qGreen(pixel) * 255 / std::max(alpha, 1));
        const int b = over(qBlue(pixel) * 255 / std::max(alpha, 1));
        int bestDistance = 1 << 30;
        for (int i = 0; i < 16; ++i) {
          const QRgb c = kSixteenColours[i];
          const int d = (r - qRed(c)) * (r - qRed(c)) + (g - qGreen(c)) * (g - qGreen(c)) +
                        (b - qBlue(c)) * (b - qBlue(c));
          if (d < bestDistance) {
            bestDistance = d;
            best = i;
          }
        }
      }
      result.setPixel(x, y, static_cast<uint>(best));
    }
  }
  return result;
}

// The theme icon's piece and its と, in the 32-unit square of the icon.
QPolygonF ThemeIconOutline() { return Pentagon(2.5, 1.5, 27, 29); }

// と as the game's face outlines it, centred in the piece as the window's
// icon centres its text; empty when the face found has no と. The outline
// is taken unhinted at ten times its size, so that it is the same whatever
// text this process drew before in that face.
QPainterPath ThemeIconGlyph() {
  const QString glyph = "と";
  constexpr qreal kMagnified = 10;
  QFont font = GlyphFont(static_cast<int>(19 * kMagnified));
  font.setHintingPreference(QFont::PreferNoHinting);
  if (!QRawFont::fromFont(font).supportsCharacter(glyph.at(0))) return {};
  const QFontMetricsF metrics(font);
  const QRectF box(2.5, 8, 27, 22);
  const QPointF baseline(
      box.left() + (box.width() - metrics.horizontalAdvance(glyph) / kMagnified) / 2,
      box.top() + (box.height() - metrics.height() / kMagnified) / 2 +
          metrics.ascent() / kMagnified);
  QPainterPath path;
  path.addText(QPointF(0, 0), font, glyph);
  return QTransform::fromTranslate(baseline.x(), baseline.y())
      .scale(1 / kMagnified, 1 / kMagnified)
      .map(path);
}

// A coordinate for the SVG file: three decimals at most, no trailing zeros.
QString SvgNumber(qreal value) {
  QString text = QString::number(value, 'f', 3);
  while (text.endsWith('0')) text.chop(1);
  if (text.endsWith('.')) text.chop(1);
  return text == "-0" ? "0" : text;
}

QString SvgPoint(const QPointF& point) { return SvgNumber(point.x()) + " " + SvgNumber(point.y()); }

QString SvgPathData(const QPainterPath& path) {
  QStringList parts;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element element = path.elementAt(i);
    if (element.isMoveTo()) {
      if (!parts.isEmpty()) parts << "Z";
      parts << "M" + SvgPoint(element);
    } else if (element.isLineTo()) {
      parts << "L" + SvgPoint(element);
    } else if (element.isCurveTo() && i + 2 < path.elementCount()) {
      parts << "C" + SvgPoint(element) + " " + SvgPoint(path.elementAt(i + 1)) + " " +
                   SvgPoint(path.elementAt(i + 2));
      i += 2;
    }
  }
  if (!parts.isEmpty()) parts << "Z";
  return parts.join(' ');
}

}  // namespace

QImage DrawBoard(qreal scale) {
  QImage image = NewImage(kBoardWidth, kBoardHeight, scale, QImage::Format_RGB32);
  QPainter painter(&image);
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column)
      DrawTile(painter, scale, column * kSquareSize, row * kSquareSize);
  }
  return image;
}

QImage DrawPiece(int side, qreal scale) {
  QImage image = NewImage(kSquareSize, kSquareSize, scale, QImage::Format_RGB32);
  QPainter painter(&image);
  if (side == kComputer) {
    // Half a turn about the tile's centre: the piece faces the human player.
    painter.translate(image.width(), image.height());
    painter.rotate(180);
  }
  DrawTile(painter, scale, 0, 0);
  painter.scale(scale, scale);
  const bool human = side == kHuman;
  DrawPieceShape(painter, Pentagon(8.5, 4.5, 36, 44), kPaleYellow, human ? "歩" : "と",
                 human ? kBlack : kRed, QRectF(8.5, 14, 36, 32), 24);
  return image;
}

QImage DrawIcon(int size) {
  QImage image = NewImage(size, size, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  const qreal unit = size / 32.0;
  painter.scale(unit, unit);
  const bool sixteenColours = size == kIconSize;
  if (sixteenColours) {
    DrawPieceShape(painter, Pentagon(2, 1, 27, 29), kYellow, "と", kRed, QRectF(2, 8, 27, 22), 19,
                   false);
  } else {
    DrawPieceShape(painter, Pentagon(2.5, 1.5, 27, 29), kYellow, "と", kRed, QRectF(2.5, 8, 27, 22),
                   19);
  }
  painter.end();
  return sixteenColours ? ToSixteenColours(image) : image.convertToFormat(QImage::Format_ARGB32);
}

QImage DrawThemeIcon(int size) {
  const QPainterPath glyph = ThemeIconGlyph();
  if (glyph.isEmpty()) return {};
  QImage image = NewImage(size, size, 1, QImage::Format_ARGB32_Premultiplied);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  const qreal unit = size / 32.0;
  painter.scale(unit, unit);
  // The outline stays at least one pixel wide on the smallest icons.
  painter.setPen(
      QPen(kBlack, std::max(1.0, 1 / unit), Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
  painter.setBrush(kYellow);
  painter.drawPolygon(ThemeIconOutline());
  painter.fillPath(glyph, kRed);
  painter.end();
  return image.convertToFormat(QImage::Format_ARGB32);
}

QByteArray ThemeIconSvg() {
  const QPainterPath glyph = ThemeIconGlyph();
  if (glyph.isEmpty()) return {};
  QPainterPath outline;
  outline.addPolygon(ThemeIconOutline());
  const QString fillRule = glyph.fillRule() == Qt::WindingFill ? "nonzero" : "evenodd";
  return QString(
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
             "<!--\n"
             // Split, so that the licence tools read this file's own notice only.
             "SPDX-File"
             "CopyrightText: 2026 The Kavelin developers\n"
             "SPDX-License-"
             "Identifier: GPL-3.0-or-later\n"
             "-->\n"
             "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" "
             "viewBox=\"0 0 32 32\">\n"
             "  <path d=\"%1\" fill=\"%2\" stroke=\"%3\" stroke-width=\"1\" "
             "stroke-linejoin=\"miter\"/>\n"
             "  <path d=\"%4\" fill=\"%5\" fill-rule=\"%6\"/>\n"
             "</svg>\n")
      .arg(SvgPathData(outline), kYellow.name(), kBlack.name(), SvgPathData(glyph), kRed.name(),
           fillRule)
      .toUtf8();
}

}  // namespace kavelin::art
