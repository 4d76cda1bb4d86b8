// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/main.h"

#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QWindow>

#include "assets/board_geometry.h"
#include "core/board.h"
#include "ui/about.h"
#include "ui/board_accessibility.h"
#include "ui/board_cursor.h"
#include "ui/client_area.h"
#include "ui/game_font.h"
#include "ui/held_keys.h"
#include "ui/picture.h"
#include "ui/pictures.h"
#include "ui/screen_reader_notice.h"
#include "ui/window_frame.h"

namespace kavelin {
namespace {

constexpr int kOuterWidth = 477;
constexpr int kOuterHeight = 630;
constexpr QPoint kDesignedPlace(110, 5);
// The controls reach x 457 and y 561 in the client area.
constexpr QSize kClientExtent(457, 561);

const QColor kOlive(128, 128, 0);
const QColor kAqua(0, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kTeal(0, 128, 128);
const QColor kPurple(128, 0, 128);
const QColor kBevelLight(255, 255, 255);
const QColor kBevelShadow(128, 128, 128);

QString FromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Static text in a box of fixed size: one line at the top left, no wrap.
QLabel* NewLabel(QWidget* parent, const QString& name, const QRect& box, int pixels,
                 const QString& text, const QColor& color = QColor()) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  label->setWordWrap(false);
  label->setIndent(0);
  label->setFont(GameFont(pixels));
  label->setGeometry(box);
  label->setAutoFillBackground(true);
  if (color.isValid()) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
  }
  return label;
}

// A box filled with its own colour behind a raised bevel one pixel wide, its
// text centred vertically. It never takes the keyboard focus.
QLabel* NewPanel(QWidget* parent, const QString& name, const QRect& box, const QColor& fill,
                 const QFont& font, const QColor& textColor, Qt::Alignment horizontal,
                 const QString& text) {
  auto* panel = NewLabel(parent, name, box, 12, text, textColor);
  panel->setFont(font);
  panel->setAlignment(horizontal | Qt::AlignVCenter);
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  panel->setFocusPolicy(Qt::NoFocus);
  QPalette palette = panel->palette();
  palette.setColor(QPalette::Window, fill);
  palette.setColor(QPalette::Light, kBevelLight);
  palette.setColor(QPalette::Dark, kBevelShadow);
  panel->setPalette(palette);
  return panel;
}

QString PieceName(int side, int row, int column) {
  return QString("img%1%2%3").arg(side).arg(row).arg(column);
}

}  // namespace

TForm1::TForm1(ComputerPlayer& computer, QWidget* parent)
    : QMainWindow(parent), core_(*this, computer) {
  setObjectName("Form1");
  setWindowTitle("Kavelin  Ｖｅｒ ２．３");
  CreateMenu();
  CreateControls();
  move(kDesignedPlace);
  resize(kOuterWidth, kOuterHeight);
  KeepOuterSize(*this, QSize(kOuterWidth, kOuterHeight));
  FormCreate();
}

void TForm1::CreateMenu() {
  // Plain items with no shortcuts and no separators.
  const auto item = [this](QMenu* menu, const char* name, const QString& caption,
                           void (TForm1::*handler)()) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(name);
    connect(action, &QAction::triggered, this, handler);
    return action;
  };
  // The check marks are the handlers' to set; none belongs to a group.
  const auto setting = [&item](QMenu* menu, const char* name, const QString& caption, bool checked,
                               void (TForm1::*handler)()) {
    QAction* action = item(menu, name, caption, handler);
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
  };
  const auto submenu = [](QMenu* menu, const char* name, const QString& caption) {
    QMenu* sub = menu->addMenu(caption);
    sub->setObjectName(name);
    sub->menuAction()->setObjectName(name);
    return sub;
  };
  File1 = menuBar()->addMenu("ファイル");
  File1->setObjectName("File1");
  File1->menuAction()->setObjectName("File1");
  NLevel = submenu(File1, "NLevel", "ゲームレベル");
  NLevel1 = setting(NLevel, "NLevel1", "レベル　１", true, &TForm1::NLevel1Click);
  NLevel2 = setting(NLevel, "NLevel2", "レベル　２", false, &TForm1::NLevel2Click);
  NSenteGote = submenu(File1, "NSenteGote", "先手？後手？");
  NSente = setting(NSenteGote, "NSente", "あなたが先手", true, &TForm1::NSenteClick);
  NGote = setting(NSenteGote, "NGote", "あなたが後手", false, &TForm1::NGoteClick);
  Exit1 = item(File1, "Exit1", "終了", &TForm1::Exit1Click);
  Help1 = menuBar()->addMenu("ヘルプ");
  Help1->setObjectName("Help1");
  Help1->menuAction()->setObjectName("Help1");
  About1 = item(Help1, "About1", "バージョン情報", &TForm1::About1Click);
  requests_ =
      std::make_unique<RequestGate>(core_.State(), SettingItems{NLevel1, NLevel2, NSente, NGote});
}

void TForm1::CreateControls() {
  // The client area scrolls when the window is smaller than the controls
  // need; nothing in it moves or scales on a resize.
  auto* scroller = new QScrollArea(this);
  scroller->setObjectName("clientScroller");
  scroller->setFrameShape(QFrame::NoFrame);
  scroller->setWidgetResizable(false);
  scroller->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  scroller->setFocusPolicy(Qt::NoFocus);
  // The scroll bars' own menu would speak the toolkit's English; they
  // scroll by the pointer and the wheel alone.
  scroller->horizontalScrollBar()->setContextMenuPolicy(Qt::PreventContextMenu);
  scroller->verticalScrollBar()->setContextMenuPolicy(Qt::PreventContextMenu);
  QPalette olive = scroller->palette();
  olive.setColor(QPalette::Window, kOlive);
  scroller->setPalette(olive);
  scroller->viewport()->setPalette(olive);
  scroller->viewport()->setAutoFillBackground(true);
  client = new ClientArea;
  client->setObjectName("client");
  client->setFixedSize(kClientExtent);
  client->setPalette(olive);
  client->setAutoFillBackground(true);
  client->setFont(GameFont(12));
  scroller->setWidget(client);
  setCentralWidget(scroller);

  // In creation order, which is also the stacking order: the board below
  // the human pictures, the computer pictures on top.
  lbl3 = NewLabel(client, "lbl3", QRect(80, 24, 17, 33), 27, "3");
  imgBan = new Picture(QSize(kBoardWidth, kBoardHeight), false, client);
  imgBan->setObjectName("imgBan");
  imgBan->move(kBoardCorner);
  for (int side : {kHuman, kComputer}) {
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        // Only the human pictures of rows 2..9 take clicks.
        const bool clickable = side == kHuman && row >= 2;
        auto* picture = new Picture(QSize(kSquareSize, kSquareSize), clickable, client);
        picture->setObjectName(PieceName(side, row, column));
        picture->move(SquareInClient(row, column).topLeft());
        picture->setVisible(IsHomeRow(side, row));
        if (clickable) {
          connect(picture, &Picture::clicked, this,
                  [this, row, column] { img1RCClick(row, column); });
        }
        pieces_[side][row][column] = picture;
      }
    }
  }
  // Above every picture, so its frame is drawn over them.
  board =
      new BoardCursor([this](int row, int column) { return ShownOccupant(row, column); }, client);
  board->move(kBoardCorner);
  // Enter on a square asks what a click on its human picture asks. Where
  // that moves nothing, a screen reader says so, as a sighted player would
  // see it.
  connect(board, &BoardCursor::squarePressed, this, [this](int row, int column) {
    const PieceArray before = core_.State().HumanSteps;
    PieceImage(kHuman, row, column)->Press();
    if (core_.State().HumanSteps == before) notice->Say("動かせません");
  });
  lbl2 = NewLabel(client, "lbl2", QRect(128, 24, 17, 33), 27, "2");
  lbl1 = NewLabel(client, "lbl1", QRect(176, 24, 17, 33), 27, "1");
  const int rowLabelTops[kRows] = {80, 136, 192, 240, 296, 344, 400, 456, 504};
  const char* const numerals[kRows] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
  for (int row = 1; row <= kRows; ++row) {
    Label[row] = NewLabel(client, QString("Label%1").arg(row),
                          QRect(224, rowLabelTops[row - 1], 33, 33), 27, numerals[row - 1]);
  }
  lblMonitor = NewLabel(client, "lblMonitor", QRect(320, 136, 137, 57), 24, "");
  lblShohai = NewLabel(client, "lblShohai", QRect(264, 376, 185, 33), 21, "", kAqua);
  lblTopass = NewLabel(client, "lblTopass", QRect(304, 312, 145, 49), 29, "", kRed);
  pnlShiko = NewPanel(client, "pnlShiko", QRect(304, 224, 137, 49), kYellow, GameFont(19, true),
                      kTeal, Qt::AlignHCenter, "");

  BitBtn1 =
      new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), "閉じる(&C)", client);
  BitBtn1->setObjectName("BitBtn1");
  BitBtn1->setGeometry(320, 528, 137, 33);
  BitBtn1->setAutoDefault(false);
  connect(BitBtn1, &QPushButton::clicked, this, [this] { Request([this] { close(); }); });

  btnStart = new QPushButton("新規対局", client);
  btnStart->setObjectName("btnStart");
  btnStart->setGeometry(320, 456, 137, 57);
  btnStart->setFont(GameFont(27, false, true));
  btnStart->setAutoDefault(false);
  QPalette black = btnStart->palette();
  black.setColor(QPalette::ButtonText, Qt::black);
  btnStart->setPalette(black);
  connect(btnStart, &QPushButton::clicked, this, &TForm1::btnStartClick);

  pnlLevel = NewPanel(client, "pnlLevel", QRect(288, 56, 169, 41), kPurple, GameFont(37), kAqua,
                      Qt::AlignLeft, "レベル　１");

  notice = new ScreenReaderNotice(client);
  board->SetNotice(notice);

  setTabOrder(BitBtn1, btnStart);
  setTabOrder(btnStart, board);
  BitBtn1->setFocus();
  LoadPictures();
}

void TForm1::LoadPictures() {
  const qreal ratio = devicePixelRatioF();
  if (ratio == picturesRatio_) return;
  picturesRatio_ = ratio;
  setWindowIcon(ProgramIcon(ratio));
  imgBan->setPixmap(BoardPixmap(ratio));
  for (int side : {kHuman, kComputer}) {
    const QPixmap piece = PiecePixmap(side, ratio);
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column)
        pieces_[side][row][column]->setPixmap(piece);
    }
  }
}

void TForm1::FormCreate() {
  core_.SetLevel(1);
  core_.SetYouFirst(true);
}

Picture* TForm1::PieceImage(int side, int row, int column) const {
  if (!IsSide(side) || !IsSquare(row, column)) return nullptr;
  return pieces_[side][row][column];
}

void TForm1::ShowPiece(int side, int row, int column) {
  Picture* picture = PieceImage(side, row, column);
  if (picture == nullptr) return;
  narration_.PieceShown(side, row, column);
  if (!picture->isHidden()) return;
  picture->setVisible(true);
  NotifySquareChanged(board, row, column);
}

void TForm1::HidePiece(int side, int row, int column) {
  Picture* picture = PieceImage(side, row, column);
  if (picture == nullptr) return;
  narration_.PieceHidden(side, row, column);
  if (picture->isHidden()) return;
  picture->setVisible(false);
  NotifySquareChanged(board, row, column);
}

int TForm1::ShownOccupant(int row, int column) const {
  for (int side : {kHuman, kComputer}) {
    if (!pieces_[side][row][column]->isHidden()) return side;
  }
  return kEmpty;
}

QLabel* TForm1::StatusControl(Control control) const {
  switch (control) {
    case Control::pnlShiko: return pnlShiko;
    case Control::lblMonitor: return lblMonitor;
    case Control::lblShohai: return lblShohai;
    case Control::lblTopass: return lblTopass;
    case Control::pnlLevel: return pnlLevel;
  }
  return nullptr;
}

void TForm1::SetCaption(Control control, std::string_view text) {
  QLabel* label = StatusControl(control);
  if (label == nullptr) return;
  narration_.Caption(control, text);
  label->setText(FromUtf8(text));
}

namespace {

// The pass message: one OK, which Enter and Esc press too, in the middle of
// the screen.
class MessageBox final : public QMessageBox {
 public:
  MessageBox(QWidget* parent, const QString& text)
      : QMessageBox(QMessageBox::NoIcon, "Kavelin", text, QMessageBox::Ok, parent) {
    setObjectName("PassMessage");
    setEscapeButton(QMessageBox::Ok);
    setDefaultButton(QMessageBox::Ok);
    // A text to read, not to select: a label the mouse can select in keeps
    // a text document of its own, whose every layout tells a screen reader
    // of a change in an object the toolkit cannot name to it.
    setTextInteractionFlags(Qt::NoTextInteraction);
  }

 protected:
  void showEvent(QShowEvent* event) override {
    QMessageBox::showEvent(event);
    KeepFixedBoxOpen(*this);
    CentreOnScreen(*this);
  }
};

}  // namespace

void TForm1::ShowMessage(std::string_view text) {
  auto* box = new MessageBox(this, FromUtf8(text));
  DeleteOnceNoKeyIsHeld(*box);
  requests_->KeepUntilNextRequest(box);
  // A screen reader reads the box as it opens and would cut short anything
  // told just before, so the box's name tells the moves that led to it, then
  // its text. Readers speak a box's name first and leave out a text the name
  // holds. Neither a description (some readers speak it in place of the
  // text) nor the text alone (some skip a text of fewer than three words)
  // would be heard by all.
  const QString moves = QString::fromStdString(narration_.Take());
  box->setAccessibleName(moves.isEmpty() ? box->text() : moves + "、" + box->text());
  box->exec();
}

// What the request changed is told to a screen reader once it is done.
void TForm1::Request(const std::function<void()>& action) {
  if (requests_->Pass(action)) notice->Say(QString::fromStdString(narration_.Take()));
}

void TForm1::btnStartClick() {
  Request([this] { core_.GameStart(); });
}

void TForm1::img1RCClick(int row, int column) {
  Request([this, row, column] { core_.PieceClick(row, column); });
}

void TForm1::NLevel1Click() {
  Request([this] {
    core_.SetLevel(1);
    NLevel1->setChecked(true);
    NLevel2->setChecked(false);
    SetCaption(Control::pnlLevel, "レベル　１");
    core_.GameStart();
  });
}

void TForm1::NLevel2Click() {
  Request([this] {
    core_.SetLevel(2);
    NLevel1->setChecked(false);
    NLevel2->setChecked(true);
    SetCaption(Control::pnlLevel, "レベル　２");
    core_.GameStart();
  });
}

void TForm1::NSenteClick() {
  Request([this] {
    core_.SetYouFirst(true);
    NSente->setChecked(true);
    NGote->setChecked(false);
    core_.GameStart();
  });
}

void TForm1::NGoteClick() {
  Request([this] {
    core_.SetYouFirst(false);
    NSente->setChecked(false);
    NGote->setChecked(true);
    core_.GameStart();
  });
}

void TForm1::Exit1Click() {
  Request([this] { close(); });
}

void TForm1::About1Click() {
  Request([this] {
    if (AboutBox != nullptr) AboutBox->exec();
  });
}

void TForm1::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Moved to a screen of another pixel density, the pictures are drawn
  // again for it.
  if (QWindow* window = windowHandle()) {
    connect(window, &QWindow::screenChanged, this, &TForm1::LoadPictures, Qt::UniqueConnection);
  }
  LoadPictures();
}

}  // namespace kavelin
