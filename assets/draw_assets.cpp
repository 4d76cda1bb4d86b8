// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// kavelin-draw-assets DIR: draws the window's pictures into DIR as the PNG
// files the program carries.
// kavelin-draw-assets --icon-theme DIR NAME: draws the program icon at every
// size of an icon theme, as DIR/NxN/apps/NAME.png, and as a scalable
// DIR/scalable/apps/NAME.svg.
// kavelin-draw-assets --unpacked DIR: writes the pictures the window shows
// at start-up as it holds them, row after row of 32-bit words in this
// machine's byte order: the carried board and pieces as 0xffRRGGBB
// (DIR/NAME.xrgb), the icon as 0xAARRGGBB (DIR/icon.argb), and the style's
// own Close glyph at each size as 0xAARRGGBB beside a copy of the style's
// file it came from (DIR/close-N.argb, DIR/close-N.png).

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QResource>

#include <cstdio>
#include <cstring>

#include "assets/artwork.h"
#include "assets/style_close_glyph.h"
#include "core/board.h"

namespace {

bool Save(const QImage& image, const QString& path) {
  if (!QDir().mkpath(QFileInfo(path).path()) || !image.save(path, "PNG")) {
    std::fprintf(stderr, "kavelin-draw-assets: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

bool Write(const QString& path, const char* bytes, qint64 size) {
  QFile file(path);
  if (!QDir().mkpath(QFileInfo(path).path()) || !file.open(QIODevice::WriteOnly) ||
      file.write(bytes, size) != size) {
    std::fprintf(stderr, "kavelin-draw-assets: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

bool Unpack(const QString& picture, QImage::Format format, const QString& path) {
  const QImage image = QImage(picture).convertToFormat(format);
  if (image.isNull()) {
    std::fprintf(stderr, "kavelin-draw-assets: cannot read %s\n", qPrintable(picture));
    return false;
  }
  return Write(path, reinterpret_cast<const char*>(image.constBits()), qint64(image.sizeInBytes()));
}

bool UnpackAll(const QString& dir) {
  for (const char* name : {"board", "human", "computer"}) {
    if (!Unpack(QString(":/%1.png").arg(name), QImage::Format_RGB32, dir + name + ".xrgb"))
      return false;
  }
  if (!Unpack(":/icon.png", QImage::Format_ARGB32, dir + "icon.argb")) return false;
  for (int size : kavelin::kStyleCloseGlyphSizes) {
    const QString file = kavelin::StyleCloseGlyphFile(size);
    const QByteArray bytes = QResource(file).uncompressedData();
    const QString unpacked = QString("%1close-%2").arg(dir).arg(size);
    // A toolkit that keeps its glyph elsewhere gets empty files: the window
    // then asks the style, and the glyph test says the files moved.
    if (bytes.isEmpty()) {
      if (!Write(unpacked + ".png", "", 0) || !Write(unpacked + ".argb", "", 0)) return false;
      continue;
    }
    if (!Write(unpacked + ".png", bytes.constData(), bytes.size()) ||
        !Unpack(file, QImage::Format_ARGB32, unpacked + ".argb")) {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool iconTheme = argc == 4 && std::strcmp(argv[1], "--icon-theme") == 0;
  const bool unpacked = argc == 3 && std::strcmp(argv[1], "--unpacked") == 0;
  if (argc != 2 && !iconTheme && !unpacked) {
    std::fprintf(stderr,
                 "usage: kavelin-draw-assets DIR\n"
                 "       kavelin-draw-assets --icon-theme DIR NAME\n"
                 "       kavelin-draw-assets --unpacked DIR\n");
    return 2;
  }
  // Drawing needs the font database but no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  // A widget application: the style's pictures come with the widgets.
  QApplication app(qtArgc, argv);
  using namespace kavelin;
  if (iconTheme) {
    const QString dir = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    const QByteArray svg = art::ThemeIconSvg();
    if (svg.isEmpty()) {
      std::fprintf(stderr,
                   "kavelin-draw-assets: no installed face has と (fonts-ipafont-gothic)\n");
      return 1;
    }
    for (int size : art::kIconThemeSizes) {
      if (!Save(art::DrawThemeIcon(size),
                QString("%1/%2x%2/apps/%3.png").arg(dir).arg(size).arg(name))) {
        return 1;
      }
    }
    const QString scalable = QString("%1/scalable/apps/%2.svg").arg(dir, name);
    return Write(scalable, svg.constData(), svg.size()) ? 0 : 1;
  }
  if (unpacked) return UnpackAll(QString::fromLocal8Bit(argv[2]) + "/") ? 0 : 1;
  const QString dir = QString::fromLocal8Bit(argv[1]) + "/";
  const bool ok = Save(art::DrawBoard(), dir + "board.png") &&
                  Save(art::DrawPiece(kHuman), dir + "human.png") &&
                  Save(art::DrawPiece(kComputer), dir + "computer.png") &&
                  Save(art::DrawIcon(), dir + "icon.png");
  return ok ? 0 : 1;
}
