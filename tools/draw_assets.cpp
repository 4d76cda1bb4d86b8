// kavelin-draw-assets DIR: draws the game's pictures into DIR as PNG files,
// the 96-dpi ones the window loads and the icon at every size the desktop
// asks for.

#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "assets/artwork.h"
#include "core/board.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: kavelin-draw-assets DIR\n");
    return 2;
  }
  // Drawing needs the font database but no screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  int qtArgc = 1;
  QGuiApplication app(qtArgc, argv);
  const QString dir = QString::fromLocal8Bit(argv[1]);
  const auto save = [&](const QImage& image, const QString& name) {
    if (!image.save(dir + "/" + name, "PNG")) {
      std::fprintf(stderr, "kavelin-draw-assets: cannot write %s\n", qPrintable(dir + "/" + name));
      return false;
    }
    return true;
  };
  bool ok = save(kavelin::art::DrawBoard(), "board.png") &&
            save(kavelin::art::DrawPiece(kavelin::kHuman), "human.png") &&
            save(kavelin::art::DrawPiece(kavelin::kComputer), "computer.png") &&
            save(kavelin::art::DrawIcon(), "icon.png");
  return ok ? 0 : 1;
}
