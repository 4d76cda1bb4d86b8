// kavelin-draw-assets DIR: draws the window's pictures into DIR as the PNG
// files the program carries.
// kavelin-draw-assets --icon-theme DIR NAME: draws the program icon at every
// size of an icon theme, as DIR/NxN/apps/NAME.png.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <cstring>

#include "assets/artwork.h"
#include "core/board.h"

namespace {

bool Save(const QImage& image, const QString& path) {
  if (!QDir().mkpath(QFileInfo(path).path()) || !image.save(path, "PNG")) {
    std::fprintf(stderr, "kavelin-draw-assets: cannot write %s\n", qPrintable(path));
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const bool iconTheme = argc == 4 && std::strcmp(argv[1], "--icon-theme") == 0;
  if (argc != 2 && !iconTheme) {
    std::fprintf(stderr,
                 "usage: kavelin-draw-assets DIR\n"
                 "       kavelin-draw-assets --icon-theme DIR NAME\n");
    return 2;
  }
  // Drawing needs the font database but no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  using namespace kavelin;
  if (iconTheme) {
    const QString dir = QString::fromLocal8Bit(argv[2]);
    const QString name = QString::fromLocal8Bit(argv[3]);
    for (int size : {16, 32, 48, 64, 128, 256}) {
      if (!Save(art::DrawIcon(size), QString("%1/%2x%2/apps/%3.png").arg(dir).arg(size).arg(name))) {
        return 1;
      }
    }
    return 0;
  }
  const QString dir = QString::fromLocal8Bit(argv[1]) + "/";
  const bool ok = Save(art::DrawBoard(), dir + "board.png") &&
                  Save(art::DrawPiece(kHuman), dir + "human.png") &&
                  Save(art::DrawPiece(kComputer), dir + "computer.png") &&
                  Save(art::DrawIcon(), dir + "icon.png");
  return ok ? 0 : 1;
}
