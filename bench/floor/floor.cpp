// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor: the smallest Qt Widgets program with Kavelin's window and no
// game. A main window of the same size with the same menu bar, as many
// labels, panels and buttons at the same places and in the same faces, the
// board and 54 piece pictures as plain labels, and a hidden About box. What
// it costs to start and to hold is what any such window costs.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>

#include "assets/board_geometry.h"
#include "ui/game_font.h"
#include "ui/window_style.h"

namespace {

// The parent given to the constructor owns the label, so callers may drop the returned pointer.
// They keep it only to add a frame.
QLabel* Label(QWidget* parent, const QRect& box, int pixels, const QString& text) {
  auto* label = new QLabel(text, parent);
  label->setGeometry(box);
  label->setFont(kavelin::GameFont(pixels));
  return label;
}

}  // namespace

int main(int, char** argv) {
  // QApplication holds this count by reference, so it must outlive the application object. Fixed
  // at 1, it hides all command-line arguments from Qt.
  int argc = 1;
  QApplication application(argc, argv);
  // The application takes ownership of the style. It is set before any widget exists, so none is
  // built under another one.
  QApplication::setStyle(new kavelin::WindowStyle);
  QMainWindow window;
  window.setWindowTitle("Kavelin  Ｖｅｒ ２．３");
  QMenu* file = window.menuBar()->addMenu("ファイル");
  QMenu* level = file->addMenu("ゲームレベル");
  level->addAction("レベル　１")->setCheckable(true);
  level->addAction("レベル　２")->setCheckable(true);
  QMenu* side = file->addMenu("先手？後手？");
  side->addAction("あなたが先手")->setCheckable(true);
  side->addAction("あなたが後手")->setCheckable(true);
  file->addAction("終了");
  window.menuBar()->addMenu("ヘルプ")->addAction("バージョン情報");

  auto* client = new QWidget;
  QPalette olive = client->palette();
  olive.setColor(QPalette::Window, QColor(128, 128, 0));
  client->setPalette(olive);
  // A plain child widget does not paint its own background by default; without this the olive
  // palette colour would not be filled in.
  client->setAutoFillBackground(true);
  // Children that set no font of their own inherit this one, as the close button does; the labels
  // with text and the start button override it.
  client->setFont(kavelin::GameFont(12));
  window.setCentralWidget(client);

  Label(client, {80, 24, 17, 33}, 27, "3");
  auto* board = new QLabel(client);
  board->setPixmap(QPixmap(":/board.png"));
  board->setGeometry(
      QRect(kavelin::kBoardCorner, QSize(kavelin::kBoardWidth, kavelin::kBoardHeight)));
  const QPixmap human(":/human.png");
  const QPixmap computer(":/computer.png");
  // Makes 2 x 9 x 3 = 54 labels, one for each side on each square. Side 1 shows on rows 7 to 9 and
  // side 2 on rows 1 to 3, so 18 are visible and 36 stay hidden when the window is shown.
  for (int side = 1; side <= 2; ++side) {
    for (int row = 1; row <= 9; ++row) {
      for (int column = 1; column <= 3; ++column) {
        auto* piece = new QLabel(client);
        piece->setPixmap(side == 1 ? human : computer);
        piece->setGeometry(kavelin::SquareInClient(row, column));
        piece->setVisible(side == 1 ? row >= 7 : row <= 3);
      }
    }
  }
  Label(client, {128, 24, 17, 33}, 27, "2");
  Label(client, {176, 24, 17, 33}, 27, "1");
  // The steps between rows are uneven, 56 or 48 pixels (80, 136, 192, then 240), so the tops are
  // listed rather than computed.
  const int tops[9] = {80, 136, 192, 240, 296, 344, 400, 456, 504};
  const char* numerals[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
  for (int i = 0; i < 9; ++i) Label(client, {224, tops[i], 33, 33}, 27, numerals[i]);
  Label(client, {320, 136, 137, 57}, 24, "");
  Label(client, {264, 376, 185, 33}, 21, "");
  Label(client, {304, 312, 145, 49}, 29, "");
  QLabel* turn = Label(client, {304, 224, 137, 49}, 19, "");
  turn->setFrameStyle(QFrame::Panel | QFrame::Raised);
  auto* close = new QPushButton(window.style()->standardIcon(QStyle::SP_DialogCloseButton),
                                "閉じる(&C)", client);
  close->setGeometry(320, 528, 137, 33);
  auto* start = new QPushButton("新規対局", client);
  start->setGeometry(320, 456, 137, 57);
  start->setFont(kavelin::GameFont(27));
  QLabel* levelPanel = Label(client, {288, 56, 169, 41}, 37, "レベル　１");
  levelPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);

  // Declared after its parent window, so it is destroyed first and leaves the window's child list.
  // In the opposite order the window would delete this stack object.
  QDialog about(&window);
  about.setWindowTitle("ﾊﾞｰｼﾞｮﾝ情報");
  about.setFixedSize(309, 213);
  auto* panel = new QFrame(&about);
  panel->setGeometry(8, 8, 297, 161);
  panel->setFrameStyle(QFrame::Box | QFrame::Sunken);
  // Children of the panel are placed relative to it: (8, 8) here is (16, 16) in the dialog.
  auto* icon = new QLabel(panel);
  icon->setPixmap(QPixmap(":/icon.png"));
  icon->setGeometry(8, 8, 65, 57);
  Label(panel, {88, 16, 161, 25}, 27, "Kavelin");
  Label(panel, {96, 48, 74, 16}, 16, "Version 2.3");
  Label(panel, {8, 80, 269, 21}, 21, "© 2026 Kavelin の作者たち");
  (new QPushButton("OK", &about))->setGeometry(111, 180, 75, 25);

  window.move(110, 5);
  window.resize(477, 630);
  // Shown only after the children exist, because a child added to a visible parent stays hidden
  // until shown itself.
  window.show();
  return application.exec();
}
