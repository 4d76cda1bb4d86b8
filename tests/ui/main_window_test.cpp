// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as a user meets it: its controls as laid out, clicks on the
// real widgets, whole games, the pass box and the settings.

#include <array>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFontInfo>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "assets/artwork.h"
#include "assets/board_geometry.h"
#include "core/status_texts.h"
#include "tests/support/human_pass.h"
#include "tests/support/invariants.h"
#include "tests/support/position.h"
#include "tests/support/scripted.h"
#include "tests/ui/later_texts.h"
#include "tests/ui/modal_closer.h"
#include "tests/ui/window_fixture.h"
#include "ui/about.h"
#include "ui/board_cursor.h"
#include "ui/main.h"
#include "ui/picture.h"

namespace kavelin {

using test_support::ModalCloser;
using test_support::Window;

namespace {

// The same olive as the screen tests' kOlive, 0x80 being 128, but as a QColor so that it compares
// directly with palette entries and grabbed pixels.
const QColor kOlive(128, 128, 0);
// Rows run from 1 to 9, and each row reads from column 3 on the left to column 1 on the right.
// fromLatin1 reads up to a terminating zero, so the constant behind it has to end in one.
const QString kStart = QString::fromLatin1(test_support::kStartPosition.data());

// The length is passed along, so a view needs no terminating zero; the bytes are taken as UTF-8.
QString Text(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// `name` has to be the object name of a QLabel somewhere below the form, since the result is used
// unchecked.
QString Caption(const TForm1& form, const char* name) {
  return form.findChild<QLabel*>(name)->text();
}

// Every visible status text, and the flags, in one line for comparisons.
QString Status(TForm1& form) {
  return QString("%1|%2|%3|%4|%5|on %6 turn %7")
      .arg(Caption(form, "pnlShiko"), Caption(form, "lblTopass"), Caption(form, "lblShohai"),
           Caption(form, "lblMonitor"), Caption(form, "pnlLevel"))
      .arg(form.Game().State().GameOn)
      .arg(form.Game().State().YourTurn);
}

// A human piece that can move, as (column, row), or row 0.
QPoint MovableHumanPiece(const GameCore& core, SeededRandom& random) {
  // Sized for every piece a side has; only the first `count` entries are filled.
  std::array<Square, kPieces> movable;
  const int count = core.MovableSquares(kHuman, movable);
  // Rows count from 1, so row 0 can stand for "none". Returning here also keeps RandomBelow from
  // being asked for a number below 0, and leaves the random sequence where it was.
  if (count == 0) return QPoint(0, 0);
  const Square pick = movable[random.RandomBelow(count)];
  return QPoint(pick.column, pick.row);
}

}  // namespace

// Qt Test runs the private slots in the order declared, and a test with a `_data` partner once for
// each of its rows. Every test builds its own Window, so no game, setting or focus carries over
// from one to the next, and each can be run alone.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs once, before the first test.
  void initTestCase() { test_support::QuietenOffscreenWarnings(); }
  void controls_data();
  void controls();
  void pieces();
  void picturesAtTheScreensDensity();
  void window();
  void textsFitTheirBoxes();
  void keyboardFocus();
  void resizingMovesNothing();
  void scrollBarsOfferNoMenu();
  void clicksBeforeTheFirstGameDoNothing();
  void refusedClicksDoNothing();
  void aClickMovesAndTheComputerAnswers();
  void aDoubleClickIsOneClick();
  void randomEventsKeepTheWindowSound();
  void wholeGame_data();
  void wholeGame();
  void humanPass();
  void passBoxKeys_data();
  void passBoxKeys();
  void menuTree();
  void settingItems_data();
  void settingItems();
  void menuByPointer();
  void aboutBox();
  void aboutBoxKeys_data();
  void aboutBoxKeys();
  void closing_data();
  void closing();
};

// One row for each control, with its place in the client area's own coordinates. A `pixels` of 0
// marks a picture, for which controls() stops after the geometry, so the columns behind it are
// mere fillers there.
void MainWindowTest::controls_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QRect>("geometry");
  QTest::addColumn<int>("pixels");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<bool>("underline");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QColor>("textColour");  // invalid: the window-text colour
  QTest::addColumn<QColor>("fill");        // invalid: not checked
  QTest::addColumn<int>("alignment");      // 0: not checked

  // A default QColor is invalid. controls() then looks the colour up in the application's palette
  // when it checks, so the row does not depend on the desktop's colours.
  const QColor windowText;
  const int topLeft = Qt::AlignLeft | Qt::AlignTop;
  // What the plain labels share: neither bold nor underlined, olive behind, text at the top left.
  // The two panels differ in all but the underline and are written out below.
  const auto label = [&](const char* name, QRect box, int pixels, const QString& text,
                         QColor colour = QColor()) {
    QTest::newRow(name) << name << box << pixels << false << false << text << colour << kOlive
                        << topLeft;
  };
  // Columns are numbered from the right: "3" stands over the leftmost column, whose cells begin at
  // x = 58, and "1" over the rightmost, at x = 164.
  label("lbl3", {80, 24, 17, 33}, 27, "3");
  label("lbl2", {128, 24, 17, 33}, 27, "2");
  label("lbl1", {176, 24, 17, 33}, 27, "1");
  // The steps between these are 56 or 48, not the board's even 53, so each top is listed rather
  // than worked out. Against the cells they label they start 13 to 20 lower: row 6 has its cell at
  // 331 and its numeral at 344, row 3 at 172 and 192.
  const int tops[9] = {80, 136, 192, 240, 296, 344, 400, 456, 504};
  const char* numerals[9] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};
  const char* names[9] = {"Label1", "Label2", "Label3", "Label4", "Label5",
                          "Label6", "Label7", "Label8", "Label9"};
  for (int i = 0; i < 9; ++i) label(names[i], {224, tops[i], 33, 33}, 27, numerals[i]);
  label("lblMonitor", {320, 136, 137, 57}, 24, "");
  label("lblShohai", {264, 376, 185, 33}, 21, "", QColor(0, 255, 255));
  label("lblTopass", {304, 312, 145, 49}, 29, "", QColor(255, 0, 0));
  QTest::newRow("pnlShiko") << "pnlShiko" << QRect(304, 224, 137, 49) << 19 << true << false << ""
                            << QColor(0, 128, 128) << QColor(255, 255, 0)
                            << int(Qt::AlignHCenter | Qt::AlignVCenter);
  // The level is the one text among the labels set only at run time that is there before any game:
  // a new window stands at level 1.
  QTest::newRow("pnlLevel") << "pnlLevel" << QRect(288, 56, 169, 41) << 37 << false << false
                            << "レベル　１" << QColor(0, 255, 255) << QColor(128, 0, 128)
                            << int(Qt::AlignLeft | Qt::AlignVCenter);
  QTest::newRow("BitBtn1") << "BitBtn1" << QRect(320, 528, 137, 33) << 12 << false << false
                           << "閉じる(&C)" << windowText << QColor() << 0;
  QTest::newRow("btnStart") << "btnStart" << QRect(320, 456, 137, 57) << 27 << false << true
                            << "新規対局" << QColor(0, 0, 0) << QColor() << 0;
  // Three columns by nine rows of 53 pixels: 159 by 477.
  QTest::newRow("imgBan") << "imgBan" << QRect(58, 66, 159, 477) << 0 << false << false << ""
                          << windowText << QColor() << 0;
}

void MainWindowTest::controls() {
  QFETCH(QString, name);
  QFETCH(QRect, geometry);
  QFETCH(int, pixels);
  QFETCH(bool, bold);
  QFETCH(bool, underline);
  QFETCH(QString, text);
  QFETCH(QColor, textColour);
  QFETCH(QColor, fill);
  QFETCH(int, alignment);

  Window w;
  // The search goes through all descendants, so the parent is compared as well: only for a direct
  // child is geometry() in the client area's coordinates.
  auto* control = w.form->client->findChild<QWidget*>(name);
  QVERIFY2(control != nullptr, qPrintable(name));
  QCOMPARE(control->parentWidget(), w.form->client);
  QCOMPARE(control->geometry(), geometry);
  QVERIFY(control->isVisible());
  if (pixels == 0) return;  // a picture

  QCOMPARE(control->font().pixelSize(), pixels);
  QCOMPARE(control->font().bold(), bold);
  QCOMPARE(control->font().underline(), underline);
  // This is the family asked for; value(0) gives an empty string for an empty list, which fails
  // the comparison instead of reading past the end. What the system found for that request is
  // checked next.
  QCOMPARE(control->font().families().value(0), QString("ＭＳ Ｐゴシック"));
  // The face actually drawn is a proportional Japanese Gothic.
  QVERIFY2(QFontInfo(control->font()).family().contains("PGothic"),
           qPrintable(QFontInfo(control->font()).family()));
  if (auto* label = qobject_cast<QLabel*>(control)) {
    QCOMPARE(label->text(), text);
    QCOMPARE(label->textFormat(), Qt::PlainText);
    QVERIFY(!label->wordWrap());
    QCOMPARE(int(label->alignment()), alignment);
    const QColor expected =
        textColour.isValid() ? textColour : QApplication::palette().color(QPalette::WindowText);
    QCOMPARE(label->palette().color(QPalette::WindowText), expected);
    QCOMPARE(label->palette().color(QPalette::Window), fill);
    // Without this flag the label would not paint its Window colour, and the fill compared above
    // would never be seen.
    QVERIFY(label->autoFillBackground());
  } else {
    auto* button = qobject_cast<QPushButton*>(control);
    QVERIFY(button != nullptr);
    QCOMPARE(button->text(), text);
    // For a button an invalid colour means no check at all, unlike for a label, where it means the
    // palette's window-text colour.
    if (textColour.isValid()) QCOMPARE(button->palette().color(QPalette::ButtonText), textColour);
  }
  // The name tells the two raised panels from the flat labels. They take no focus, so Tab passes
  // them by.
  if (name.startsWith("pnl")) {
    auto* panel = qobject_cast<QLabel*>(control);
    QCOMPARE(panel->frameShape(), QFrame::Panel);
    QCOMPARE(panel->frameShadow(), QFrame::Raised);
    QCOMPARE(panel->lineWidth(), 1);
    QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
  }
}

void MainWindowTest::pieces() {
  Window w;
  const QImage human(":/human.png");
  const QImage computer(":/computer.png");
  QCOMPARE(human.size(), QSize(53, 53));
  QCOMPARE(QImage(":/board.png").size(), QSize(159, 477));
  // Qt keeps the children of a widget in stacking order, the lowest first, and moves a child to
  // the end when it is raised. A later place in this list therefore means nearer to the viewer.
  QList<QWidget*> order;
  for (QObject* child : w.form->client->children()) {
    if (auto* widget = qobject_cast<QWidget*>(child)) order.append(widget);
  }
  // Each side has a picture of its own on every cell, 54 in all. The object name is built from
  // side, row and column, and has to lead to the same picture as PieceImage().
  for (int side : {kHuman, kComputer}) {
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const QString name = QString("img%1%2%3").arg(side).arg(row).arg(column);
        auto* picture = w.form->client->findChild<Picture*>(name);
        QVERIFY2(picture != nullptr, qPrintable(name));
        QCOMPARE(picture, w.form->PieceImage(side, row, column));
        QCOMPARE(picture->geometry(), SquareInClient(row, column));
        // Both are brought to one format first, so the comparison is of the colours and not of how
        // the file or the pixmap happens to store them.
        QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
                 (side == kHuman ? human : computer).convertToFormat(QImage::Format_RGB32));
        // A human piece moves towards row 1 and has nowhere to go from there, so its picture on
        // that row takes no clicks; the computer's take none anywhere.
        QCOMPARE(picture->clickable(), side == kHuman && row >= 2);
        // Stacked above the board; the computer's above the human's.
        QVERIFY(order.indexOf(picture) > order.indexOf(w.form->imgBan));
        if (side == kComputer) {
          QVERIFY(order.indexOf(picture) > order.indexOf(w.form->PieceImage(kHuman, row, column)));
        }
      }
    }
  }
  QCOMPARE(order.indexOf(w.form->imgBan), order.indexOf(w.form->lbl3) + 1);
  // Left is 58 + (3 - column) * 53 and top is 66 + (row - 1) * 53. Row 7, column 3 gives 58 and 66
  // + 318 = 384; row 1, column 1 gives 58 + 106 = 164 and 66. Fixed numbers here catch a mistake
  // in SquareInClient() itself, which the loop above would share.
  QCOMPARE(w.form->PieceImage(kHuman, 7, 3)->pos(), QPoint(58, 384));
  QCOMPARE(w.form->PieceImage(kComputer, 1, 1)->pos(), QPoint(164, 66));
  QCOMPARE(w.ShownBoard(), kStart);
}

// At any scale the pictures are drawn for the screen's pixels; at 1 they are
// the committed files themselves.
void MainWindowTest::picturesAtTheScreensDensity() {
  Window w;
  const qreal ratio = w.form->devicePixelRatioF();
  // A QCOMPARE that fails in a lambda returns from the lambda only: the failure is recorded and
  // the pictures after it are still compared.
  const auto expect = [ratio](const QPixmap& shown, const QString& file, const QImage& drawn) {
    QCOMPARE(shown.devicePixelRatio(), ratio);
    // With a ratio of 1 the drawing code is left out of the comparison and the file alone decides;
    // with any other it is the drawing made for that ratio.
    QImage expected = ratio == 1 ? QImage(file) : drawn;
    expected.setDevicePixelRatio(ratio);
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_RGB32),
             expected.convertToFormat(QImage::Format_RGB32));
  };
  expect(w.form->imgBan->pixmap(), ":/board.png", art::DrawBoard(ratio));
  expect(w.form->PieceImage(kHuman, 5, 2)->pixmap(), ":/human.png", art::DrawPiece(kHuman, ratio));
  expect(w.form->PieceImage(kComputer, 4, 3)->pixmap(), ":/computer.png",
         art::DrawPiece(kComputer, ratio));
  // Whatever the scale, each picture covers its cell in the window's units.
  QCOMPARE(w.form->imgBan->size(), QSize(159, 477));
  QCOMPARE(w.form->PieceImage(kHuman, 5, 2)->size(), QSize(53, 53));
}

void MainWindowTest::window() {
  Window w;
  QCOMPARE(w.form->windowTitle(), QString("Kavelin  Ｖｅｒ ２．３"));
  QCOMPARE(w.form->objectName(), QString("Form1"));
  QCOMPARE(w.form->frameGeometry(), QRect(110, 5, 477, 630));
  QVERIFY(!w.form->windowIcon().isNull());
  QCOMPARE(w.form->windowIcon().pixmap(32).toImage().convertToFormat(QImage::Format_ARGB32),
           QImage(":/icon.png").convertToFormat(QImage::Format_ARGB32));
  // The client area starts below the menu bar and is olive throughout.
  QCOMPARE(w.form->client->mapTo(w.form.get(), QPoint(0, 0)),
           QPoint(0, w.form->menuBar()->height()));
  QCOMPARE(w.form->client->palette().color(QPalette::Window), kOlive);
  const QImage grab = w.form->grab().toImage();
  // The samples are taken a little inside the lower edge and the sides, away from the outermost
  // pixels. The third, at (300, 20) in the client area, lies above pnlLevel, which starts at y =
  // 56, and right of the column numerals.
  const int bottom = grab.height() - 2;
  QCOMPARE(grab.pixelColor(2, bottom), kOlive);
  QCOMPARE(grab.pixelColor(grab.width() - 3, bottom), kOlive);
  QCOMPARE(grab.pixelColor(w.form->client->mapTo(w.form.get(), QPoint(300, 20))), kOlive);
  // The menu bar keeps the platform's menu font.
  QVERIFY(!w.form->menuBar()->font().families().contains("ＭＳ Ｐゴシック"));
  // The size controls inherit unless they set their own; BitBtn1 has the same 12 pixels.
  QCOMPARE(w.form->client->font().pixelSize(), 12);
}

void MainWindowTest::textsFitTheirBoxes() {
  Window w;
  // These texts do not show in a new window, so they are measured with the label's own font
  // metrics rather than by bringing about the play that shows them.
  for (const auto& [name, text] : test_support::kLaterTexts) {
    auto* label = w.form->findChild<QLabel*>(name);
    // contentsRect leaves out the frame: pnlShiko is 137 wide with a line of 1 on each side, which
    // leaves 135 for the text.
    const int room = label->contentsRect().width();
    const int needed = label->fontMetrics().horizontalAdvance(Text(text));
    QVERIFY2(
        needed <= room,
        qPrintable(QString("%1: %2 needs %3 of %4").arg(name, Text(text)).arg(needed).arg(room)));
  }
  // Buttons show their text from the start, so their own size hint, which counts the space around
  // the text, is enough. The casts give the list a single element type.
  for (QAbstractButton* button : {static_cast<QAbstractButton*>(w.form->btnStart),
                                  static_cast<QAbstractButton*>(w.form->BitBtn1)}) {
    QVERIFY(button->sizeHint().width() <= button->width());
  }
}

void MainWindowTest::keyboardFocus() {
  Window w;
  w.form->activateWindow();
  // Until the window is active the application reports no focus widget, so the comparisons below
  // have to wait for this.
  QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
  QCOMPARE(QApplication::focusWidget(), w.form->BitBtn1);
  QTest::keyClick(w.form.get(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), w.form->btnStart);
  // The board comes after the two buttons.
  QTest::keyClick(w.form.get(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.form->board));
  // The third Tab closes the circle: three stops, with no scroll area, panel or picture among
  // them.
  QTest::keyClick(w.form.get(), Qt::Key_Tab);
  QCOMPARE(QApplication::focusWidget(), w.form->BitBtn1);
  QVERIFY(!w.form->BitBtn1->isDefault() && !w.form->BitBtn1->autoDefault());
  QVERIFY(!w.form->btnStart->isDefault() && !w.form->btnStart->autoDefault());
  // Enter with the focus on a button starts nothing: neither is the default.
  QTest::keyClick(w.form.get(), Qt::Key_Return);
  // The focus is back on BitBtn1 here. Had Return pressed it, the window would be gone; had it
  // pressed btnStart, GameOn would be 1.
  QCOMPARE(w.form->Game().State().GameOn, 0);
  QVERIFY(w.form->isVisible());
}

void MainWindowTest::resizingMovesNothing() {
  Window w;
  auto* scroller = qobject_cast<QScrollArea*>(w.form->centralWidget());
  QVERIFY(scroller != nullptr);
  const QRect board = w.form->imgBan->geometry();
  const QSize client = w.form->client->size();
  // Smaller than the client area both ways, so both scroll bars are needed. The window lays itself
  // out again through events, hence the wait before the rest is compared.
  w.form->resize(300, 300);
  QTRY_VERIFY(scroller->verticalScrollBar()->isVisible());
  QVERIFY(scroller->horizontalScrollBar()->isVisible());
  QCOMPARE(w.form->imgBan->geometry(), board);
  QCOMPARE(w.form->client->size(), client);
  w.form->resize(900, 900);
  QTRY_VERIFY(!scroller->verticalScrollBar()->isVisible());
  // With room to spare the client area stays in the top left corner at its own size, neither
  // centred nor stretched.
  QCOMPARE(w.form->client->pos(), QPoint(0, 0));
  QCOMPARE(w.form->imgBan->geometry(), board);
  QCOMPARE(w.form->client->size(), client);
}

// The scroll bars' own menu would be in the toolkit's English: a right
// click on either offers nothing.
void MainWindowTest::scrollBarsOfferNoMenu() {
  Window w;
  auto* scroller = qobject_cast<QScrollArea*>(w.form->centralWidget());
  w.form->resize(300, 300);
  QTRY_VERIFY(scroller->verticalScrollBar()->isVisible());
  for (QScrollBar* bar : {scroller->verticalScrollBar(), scroller->horizontalScrollBar()}) {
    QVERIFY(bar->isVisible());
    QString offered;
    // Does nothing when no menu is open, so it can be called both from the timer and after the
    // click. The text gathered also names the items in the failure message.
    const auto readAndShut = [&offered] {
      if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
        for (const QAction* action : menu->actions()) offered += action->text() + "; ";
        menu->close();
      }
    };
    // A menu that waits for the user is read and shut from within its
    // wait, one left open once the click has been taken.
    QTimer inItsWait;
    // A zero timer fires as soon as an event loop runs. A menu that blocks runs one of its own
    // inside sendEvent(), so the timer reaches it there; otherwise the test would hang on the open
    // menu.
    inItsWait.setSingleShot(true);
    connect(&inItsWait, &QTimer::timeout, this, readAndShut);
    inItsWait.start(0);
    const QPoint at = bar->rect().center();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, at, bar->mapToGlobal(at));
    // Sent straight to the bar, and so handled by the time the call returns, apart from a menu
    // that merely stays open.
    QCoreApplication::sendEvent(bar, &rightClick);
    // If no loop ran, the timer is still pending; it is stopped, and the call after it looks for a
    // menu left open.
    inItsWait.stop();
    readAndShut();
    QVERIFY2(offered.isEmpty(), qPrintable(offered));
  }
}

void MainWindowTest::clicksBeforeTheFirstGameDoNothing() {
  Window w;
  const QString before = Status(*w.form);
  // Spelt out rather than only compared with itself later, so that the test also fails if a new
  // window already starts in the middle of something.
  QCOMPARE(before, QString("||||レベル　１|on 0 turn 0"));
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) w.ClickCell(row, column);
  }
  QCOMPARE(w.ShownBoard(), kStart);
  QCOMPARE(Status(*w.form), before);
}

void MainWindowTest::refusedClicksDoNothing() {
  // Two answers are ready, so a click wrongly accepted would get its reply and show on the board;
  // `calls` staying 0 shows that the computer was never asked.
  test_support::ScriptedComputer computer({CellCode(3, 2), CellCode(4, 2)});
  Window w(computer);
  w.form->btnStartClick();
  // Human pieces on row 1 and on rows with no move, computer pieces and
  // empty cells.
  const char* position = "hcc hcc hcc .h. ... ... c.h chh chh";
  // The position replaces the one the new game has set up, so it has to come after the start. The
  // game is on and it is the human's turn: the clicks are refused for the cell they hit, not for
  // the state of the game.
  w.ShowPosition(position);
  const QString before = Status(*w.form);
  const QString board = w.ShownBoard();
  // (column, row): human pieces on row 1 and without a move, computer
  // pieces, empty cells.
  for (QPoint cell : {QPoint(3, 1), QPoint(3, 2), QPoint(2, 1), QPoint(2, 4), QPoint(1, 5),
                      QPoint(3, 7), QPoint(2, 9), QPoint(1, 8), QPoint(2, 6), QPoint(1, 2)}) {
    // The points hold (column, row) while ClickCell takes the row first. Column 2, row 9 is a
    // telling case: (2, 8) ahead holds a human piece and (2, 7) beyond it is empty, yet the piece
    // may not move, so a piece does not jump its own side.
    w.ClickCell(cell.y(), cell.x());
  }
  QCOMPARE(w.ShownBoard(), board);
  QCOMPARE(Status(*w.form), before);
  QCOMPARE(computer.calls, 0);
}

void MainWindowTest::aClickMovesAndTheComputerAnswers() {
  test_support::ScriptedComputer computer({CellCode(3, 2)});
  Window w(computer);
  w.Click(w.form->btnStart);
  // This game starts with the real button and not by calling btnStartClick(), so the button's
  // connection is tested too.
  QCOMPARE(Status(*w.form), QString("あなたの番です|||勝負！！|レベル　１|on 1 turn 1"));
  w.ClickCell(7, 3);
  // The human's piece went from row 7 to row 6 in column 3, and the scripted answer took the
  // computer's from row 3 to row 4 in column 2. Both are done when the click returns, so the
  // status is again that of the human's turn.
  QCOMPARE(w.ShownBoard(), QString("ccc ccc c.c .c. ... h.. .hh hhh hhh"));
  QCOMPARE(Status(*w.form), QString("あなたの番です|||勝負！！|レベル　１|on 1 turn 1"));
}

void MainWindowTest::aDoubleClickIsOneClick() {
  // One answer for the click that opens the game and one for the double click: the piece in column
  // 2 goes from row 3 to 4, then from 4 to 5.
  test_support::ScriptedComputer computer({CellCode(3, 2), CellCode(4, 2)});
  Window w(computer);
  w.form->btnStartClick();
  w.ClickCell(7, 3);
  // Column 3's row 6 is taken by the first move, so the piece on row 8 goes one step to row 7, and
  // the double click costs one move and one answer.
  QTest::mouseDClick(w.form->windowHandle(), Qt::LeftButton, {}, w.CellCentre(8, 3));
  QCOMPARE(w.ShownBoard(), QString("ccc ccc c.c ... .c. h.. hhh .hh hhh"));
  QCOMPARE(computer.calls, 2);
}

// Thousands of events through the real widgets, with the game's invariant
// checker after each: clicks and double clicks anywhere on the board and
// around it, 新規対局, every setting item, the About box; pass boxes are
// checked while open, then closed.
void MainWindowTest::randomEventsKeepTheWindowSound() {
  Window w(99);
  test_support::InvariantChecker checker;
  ModalCloser closer;
  QString problem;
  // Runs while a box is open, in the middle of the click that led to it. The last argument tells
  // the checker so. The About box is no QMessageBox and is passed over, and the first problem
  // found is kept.
  closer.whileOpen = [&](QWidget* box) {
    if (qobject_cast<QMessageBox*>(box) != nullptr && problem.isEmpty()) {
      problem = QString::fromStdString(checker.Check(w.form->Game(), w.Showing(), true));
    }
  };
  // Both seeds are fixed, this one for the events and 99 for the window, so that a failing run can
  // be repeated.
  SeededRandom random(2026);
  QAction* const settings[] = {w.form->NLevel1, w.form->NLevel2, w.form->NSente, w.form->NGote};
  int moves = 0;
  for (int i = 0; i < 3000 && problem.isEmpty(); ++i) {
    // Out of 100: below 40 a click on a movable piece, 40 to 69 a click anywhere, 70 to 79 a
    // double click anywhere, 80 to 85 a new game, 86 to 97 a setting, 98 and 99 the About box.
    const int kind = random.RandomBelow(100);
    const GameState before = w.form->Game().State();
    if (kind < 80) {
      // Half the clicks go to a piece that can move, so that games get
      // played; rows 0 and 10 and column 0 fall just off the board.
      const QPoint piece = MovableHumanPiece(w.form->Game(), random);
      // Row 0 from MovableHumanPiece means that no piece can move, as before the first game or
      // after the last move; the click then goes anywhere.
      const QPoint at = kind < 40 && piece.y() != 0
                            ? w.CellCentre(piece.y(), piece.x())
                            : w.CellCentre(random.RandomBelow(11), random.RandomBelow(4));
      if (kind < 70) {
        w.ClickAt(at);
      } else {
        QTest::mouseDClick(w.form->windowHandle(), Qt::LeftButton, {}, at);
      }
    } else if (kind < 86) {
      // Told before the event, not after it: the event may itself open a pass box, and the check
      // made then already belongs to the new game.
      checker.NewGame();
      w.Click(w.form->btnStart);
    } else if (kind < 98) {
      checker.NewGame();
      settings[random.RandomBelow(4)]->trigger();
    } else {
      w.form->About1->trigger();
    }
    // At most one for each event, however much happened in it.
    moves += before.HumanSteps != w.form->Game().State().HumanSteps ? 1 : 0;
    // A problem seen while a box was open comes first; a later check must not replace it.
    if (problem.isEmpty()) {
      problem = QString::fromStdString(checker.Check(w.form->Game(), w.Showing()));
    }
    const bool level1 = w.form->Game().State().Level == 1;
    const bool humanFirst = w.form->Game().State().YouFirst == 1;
    // Each pair must have exactly one mark, on the side the game's state names. With level 1,
    // NLevel1 has to be checked and NLevel2 not, and the panel has to say １.
    if (problem.isEmpty() &&
        (w.form->NLevel1->isChecked() != level1 || w.form->NLevel2->isChecked() == level1 ||
         w.form->NSente->isChecked() != humanFirst || w.form->NGote->isChecked() == humanFirst ||
         Caption(*w.form, "pnlLevel") != (level1 ? "レベル　１" : "レベル　２"))) {
      problem = "the menu's check marks or pnlLevel disagree with the settings";
    }
    if (!problem.isEmpty()) problem += QString(" (after event %1)").arg(i);
  }
  QCOMPARE(problem, QString());
  // Guards the test itself: if the clicks missed the board or no game got going, every check above
  // would pass without having tested play.
  QVERIFY2(moves > 1000, qPrintable(QString("only %1 moves").arg(moves)));
}

void MainWindowTest::wholeGame_data() {
  QTest::addColumn<int>("level");
  QTest::addColumn<bool>("humanFirst");
  QTest::addColumn<int>("seed");
  QTest::newRow("level 1, human first") << 1 << true << 1;
  QTest::newRow("level 1, computer first") << 1 << false << 2;
  QTest::newRow("level 2, human first") << 2 << true << 3;
  QTest::newRow("level 2, computer first") << 2 << false << 4;
}

void MainWindowTest::wholeGame() {
  QFETCH(int, level);
  QFETCH(bool, humanFirst);
  QFETCH(int, seed);
  // The window and the chooser get different seeds, 1 and 101 for the first row, so the two do not
  // draw the same sequence.
  Window w(static_cast<std::uint64_t>(seed));
  // Has to exist before play starts: a pass box waits for the user inside the click, and without
  // something to close it the click would not return.
  ModalCloser closer;
  (level == 1 ? w.form->NLevel1 : w.form->NLevel2)->trigger();
  (humanFirst ? w.form->NSente : w.form->NGote)->trigger();
  // No press of btnStart is needed: choosing a setting starts a game at once, and the second
  // choice above drops the game the first began.
  SeededRandom chooser(static_cast<std::uint64_t>(seed) + 100);
  int clicks = 0;
  while (w.form->Game().State().GameOn == 1) {
    // A bound far beyond a normal game, so that one which never ends fails instead of running on.
    QVERIFY(++clicks < 200);
    QCOMPARE(Caption(*w.form, "pnlShiko"), Text(texts::kYourTurn));
    const QPoint piece = MovableHumanPiece(w.form->Game(), chooser);
    // Whenever a click has returned and the game is on, the human has a move: passes are dealt
    // with inside the click, by way of the box.
    QVERIFY(piece.y() != 0);
    w.ClickCell(piece.y(), piece.x());
    QCOMPARE(w.ShownBoard(), QString::fromStdString(test_support::Picture(w.form->Game())));
  }
  const QString result = Caption(*w.form, "lblShohai");
  // A game ends in one of these two; there is no draw.
  QVERIFY(result == Text(texts::kYouWin) || result == Text(texts::kYouLose));
  QCOMPARE(Caption(*w.form, "pnlShiko"), QString());
  QCOMPARE(Caption(*w.form, "lblMonitor"), QString());
  QCOMPARE(closer.texts.size(), closer.boxes);
  // The pass message is the only box a game may bring up. How many there are depends on the play,
  // and none at all is fine.
  for (const QString& text : closer.texts) QCOMPARE(text, Text(texts::kYouPass));
  // The final position stays, and no click changes it.
  const QString board = w.ShownBoard();
  const QString status = Status(*w.form);
  for (int row = 2; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) w.ClickCell(row, column);
  }
  QCOMPARE(w.ShownBoard(), board);
  QCOMPARE(Status(*w.form), status);
}

// The computer's 7→8 in column 1 leaves the human no move; after OK its back
// piece jumps from row 1 to row 5.
void MainWindowTest::humanPass() {
  test_support::ScriptedComputer computer(test_support::HumanPass::ComputerCodes());
  Window w(computer);
  w.form->btnStartClick();
  w.ShowPosition(test_support::HumanPass::kBefore.data());
  ModalCloser closer;
  QString boardBehind;
  QString statusBehind;
  // Runs inside the ClickCell call below, with the box still open. What lies behind it is copied
  // out here and compared afterwards, since a failed comparison in here would leave only this
  // callback.
  closer.whileOpen = [&](QWidget* box) {
    boardBehind = w.ShownBoard();
    statusBehind = Status(*w.form);
    QCOMPARE(QApplication::activeModalWidget(), box);
    QVERIFY(box->isModal());
    QCOMPARE(box->frameGeometry().center(), box->screen()->availableGeometry().center());
    auto* message = qobject_cast<QMessageBox*>(box);
    QVERIFY(message != nullptr);
    QCOMPARE(message->buttons().size(), 1);
    // The window behind takes no clicks while the box is open.
    const QString before = w.ShownBoard();
    // Both clicks go to the window behind, one to a cell and one to the new-game button, which
    // would reset the board if it got through.
    w.ClickCell(4, 1);
    w.ClickAt(w.form->btnStart->mapTo(w.form.get(), QPoint(10, 10)));
    QCOMPARE(w.ShownBoard(), before);
  };
  w.ClickCell(test_support::HumanPass::kClick.row, test_support::HumanPass::kClick.column);
  // One text in the list means one box: the human is told once, and the computer's next move
  // follows when the box has closed, before the click returns.
  QCOMPARE(closer.texts, QStringList{Text(texts::kYouPass)});
  QCOMPARE(boardBehind, QString(test_support::HumanPass::kAtMessage.data()));
  // The caption already says that it is the computer's turn while the YourTurn flag is still 1:
  // the two are not interchangeable while the box is open.
  QCOMPARE(statusBehind, QString("私の番です|||勝負！！|レベル　１|on 1 turn 1"));
  QCOMPARE(w.ShownBoard(), QString(test_support::HumanPass::kAfter.data()));
  QCOMPARE(Status(*w.form), QString("あなたの番です|||勝負！！|レベル　１|on 1 turn 1"));
}

void MainWindowTest::passBoxKeys_data() {
  QTest::addColumn<int>("key");
  QTest::newRow("Enter") << int(Qt::Key_Return);
  QTest::newRow("Esc") << int(Qt::Key_Escape);
}

void MainWindowTest::passBoxKeys() {
  QFETCH(int, key);
  test_support::ScriptedComputer computer(test_support::HumanPass::ComputerCodes());
  Window w(computer);
  w.form->btnStartClick();
  w.ShowPosition(test_support::HumanPass::kBefore.data());
  ModalCloser closer;
  // The closer only watches here, so the key alone has to end the box.
  closer.closeBoxes = false;
  closer.whileOpen = [&](QWidget* box) { QTest::keyClick(box, Qt::Key(key)); };
  w.ClickCell(5, 1);
  QCOMPARE(closer.boxes, 1);
  // Getting this far in the position shows that either key lets the game go on just as OK does; a
  // box merely hidden would leave kAtMessage.
  QCOMPARE(w.ShownBoard(), QString(test_support::HumanPass::kAfter.data()));
}

void MainWindowTest::menuTree() {
  Window w;
  // Turns each entry into one line, with its mark if it is checkable. Separators and shortcuts get
  // words of their own, so the lists below, having neither word, also prove that the menus have
  // neither.
  const auto entries = [](const QList<QAction*>& actions) {
    QStringList list;
    for (const QAction* action : actions) {
      QString entry = action->objectName() + " " + action->text();
      if (action->isCheckable()) entry += action->isChecked() ? " [x]" : " [ ]";
      if (action->isSeparator()) entry = "separator";
      if (!action->shortcut().isEmpty()) entry += " shortcut";
      list.append(entry);
    }
    return list;
  };
  QCOMPARE(entries(w.form->menuBar()->actions()), (QStringList{"File1 ファイル", "Help1 ヘルプ"}));
  QCOMPARE(entries(w.form->File1->actions()),
           (QStringList{"NLevel ゲームレベル", "NSenteGote 先手？後手？", "Exit1 終了"}));
  QCOMPARE(entries(w.form->NLevel->actions()),
           (QStringList{"NLevel1 レベル　１ [x]", "NLevel2 レベル　２ [ ]"}));
  QCOMPARE(entries(w.form->NSenteGote->actions()),
           (QStringList{"NSente あなたが先手 [x]", "NGote あなたが後手 [ ]"}));
  QCOMPARE(entries(w.form->Help1->actions()), (QStringList{"About1 バージョン情報"}));
  for (QAction* action : w.form->findChildren<QAction*>()) {
    QVERIFY2(!action->text().contains('&'), qPrintable(action->text()));
    // Without an action group Qt does not keep the marks exclusive; the program has to set and
    // clear both of a pair itself, which is what the setting tests check.
    QVERIFY(action->actionGroup() == nullptr);
  }
}

void MainWindowTest::settingItems_data() {
  QTest::addColumn<QString>("item");
  QTest::addColumn<int>("level");
  QTest::addColumn<int>("youFirst");
  QTest::addColumn<QString>("checked");
  QTest::addColumn<QString>("panel");
  // Each starts from level 2 with the computer first, so every step shows.
  QTest::newRow("NLevel1") << "NLevel1" << 1 << 0 << "NLevel1 NGote"
                           << "レベル　１";
  QTest::newRow("NLevel2 already set") << "NLevel2" << 2 << 0 << "NLevel2 NGote"
                                       << "レベル　２";
  QTest::newRow("NSente") << "NSente" << 2 << 1 << "NLevel2 NSente"
                          << "レベル　２";
  QTest::newRow("NGote already set") << "NGote" << 2 << 0 << "NLevel2 NGote"
                                     << "レベル　２";
}

void MainWindowTest::settingItems() {
  QFETCH(QString, item);
  QFETCH(int, level);
  QFETCH(int, youFirst);
  QFETCH(QString, checked);
  QFETCH(QString, panel);
  Window w;
  w.form->NLevel2->trigger();
  w.form->NGote->trigger();
  // A game in progress, which the choice drops.
  w.ClickCell(7, 2);
  QVERIFY(w.ShownBoard() != kStart);

  w.form->findChild<QAction*>(item)->trigger();

  QCOMPARE(w.form->Game().State().Level, level);
  QCOMPARE(w.form->Game().State().YouFirst, youFirst);
  QStringList on;
  for (QAction* action : {w.form->NLevel1, w.form->NLevel2, w.form->NSente, w.form->NGote}) {
    if (action->isChecked()) on.append(action->objectName());
  }
  QCOMPARE(on.join(' '), checked);
  QCOMPARE(Caption(*w.form, "pnlLevel"), panel);
  QCOMPARE(Caption(*w.form, "lblMonitor"), Text(texts::kMatch));
  // Even when the computer starts, its first move is made within the trigger, so it is the human's
  // turn by now.
  QCOMPARE(Caption(*w.form, "pnlShiko"), Text(texts::kYourTurn));
  QCOMPARE(w.form->Game().State().GameOn, 1);
  QCOMPARE(w.form->Game().State().YourTurn, 1);
  // A new game: the start position, with the computer's first move if it
  // moves first.
  int moved = 0;
  // The pieces count from 1, entry 0 not being looked at. The computer's opening is a single step,
  // so its steps add up to 1 when it moves first and to 0 when the human does.
  for (int k = 1; k <= kPieces; ++k) {
    QCOMPARE(w.form->Game().State().HumanSteps[k], 0);
    moved += w.form->Game().State().ComSteps[k];
  }
  QCOMPARE(moved, youFirst == 1 ? 0 : 1);
  QCOMPARE(w.ShownBoard(), QString::fromStdString(test_support::Picture(w.form->Game())));
}

// The menu opened and chosen with the pointer, as a user does.
void MainWindowTest::menuByPointer() {
  Window w;
  QMenuBar* bar = w.form->menuBar();
  // actionGeometry() is in the coordinates of the bar or menu that holds the action, which are the
  // ones mouseClick() expects for that widget.
  QTest::mouseClick(bar, Qt::LeftButton, {},
                    bar->actionGeometry(w.form->File1->menuAction()).center());
  // A menu opens through events, so each level is waited for before the pointer goes to the next.
  QTRY_VERIFY(w.form->File1->isVisible());
  QMenu* file = w.form->File1;
  QTest::mouseMove(file, file->actionGeometry(w.form->NSenteGote->menuAction()).center());
  QTest::mouseClick(file, Qt::LeftButton, {},
                    file->actionGeometry(w.form->NSenteGote->menuAction()).center());
  QTRY_VERIFY(w.form->NSenteGote->isVisible());
  QMenu* side = w.form->NSenteGote;
  QTest::mouseClick(side, Qt::LeftButton, {}, side->actionGeometry(w.form->NGote).center());
  // Choosing an item closes the whole chain, not just the submenu it is in.
  QTRY_VERIFY(!w.form->File1->isVisible());
  QCOMPARE(w.form->Game().State().YouFirst, 0);
  QVERIFY(w.form->NGote->isChecked());
  QVERIFY(!w.form->NSente->isChecked());
  // The computer's first move is on the board as the menu closes.
  QCOMPARE(w.form->Game().State().GameOn, 1);
  QVERIFY(w.ShownBoard() != kStart);
  QCOMPARE(Caption(*w.form, "pnlShiko"), Text(texts::kYourTurn));
}

void MainWindowTest::aboutBox() {
  Window w;
  w.form->btnStartClick();
  w.ClickCell(7, 1);
  const QString board = w.ShownBoard();
  const QString status = Status(*w.form);
  // Taken in the middle of a game, so that the end of the test can show that opening the box twice
  // left board, captions and step counts alone.
  const GameState state = w.form->Game().State();

  TAboutBox& about = *w.about;
  QVERIFY(!about.isVisible());
  QCOMPARE(about.windowTitle(), QString("ﾊﾞｰｼﾞｮﾝ情報"));
  QCOMPARE(about.size(), QSize(309, 213));
  // Equal limits are what makes the box impossible to resize.
  QCOMPARE(about.minimumSize(), about.maximumSize());
  QCOMPARE(about.palette().color(QPalette::Window), QColor(Qt::white));
  QVERIFY(!(about.windowFlags() & Qt::WindowMinMaxButtonsHint));
  QCOMPARE(about.Panel1->geometry(), QRect(8, 8, 297, 161));
  QCOMPARE(about.Panel1->frameShape(), QFrame::Box);
  QCOMPARE(about.Panel1->frameShadow(), QFrame::Sunken);
  QCOMPARE(about.ProgramIcon->geometry(), QRect(8, 8, 65, 57));
  QVERIFY(about.ProgramIcon->hasScaledContents());

  QCOMPARE(about.ProductName->geometry(), QRect(88, 16, 161, 25));
  QCOMPARE(about.ProductName->text(), QString("Kavelin"));
  QCOMPARE(about.ProductName->font().pixelSize(), 27);
  QCOMPARE(about.Version->pos(), QPoint(96, 48));
  QCOMPARE(about.Version->text(), QString("Version 2.3"));
  QCOMPARE(about.Version->font().pixelSize(), 16);
  QCOMPARE(about.Copyright->pos(), QPoint(8, 80));
  QCOMPARE(about.Copyright->font().pixelSize(), 21);
  QVERIFY(!about.Copyright->text().isEmpty() && !about.Copyright->text().contains('\n'));
  QCOMPARE(about.OKButton->geometry(), QRect(111, 180, 75, 25));
  QCOMPARE(about.OKButton->text(), QString("OK"));
  QVERIFY(about.OKButton->isDefault());

  ModalCloser closer;
  // No code a dialog closes with here, so a `finished` signal that never came would show as -1.
  int result = -1;
  QPoint centreSeen;
  // The centre is read while the box is on show, as it is placed on being opened, and compared
  // after it has closed.
  closer.whileOpen = [&](QWidget* box) {
    QCOMPARE(box, &about);
    QCOMPARE(QApplication::activeModalWidget(), &about);
    centreSeen = box->frameGeometry().center();
    QCOMPARE(about.ProgramIcon->pixmap().toImage().convertToFormat(QImage::Format_ARGB32),
             QImage(":/icon.png").convertToFormat(QImage::Format_ARGB32));
    // Sized to their text; the notice is one line inside the panel.
    QCOMPARE(about.Version->size(), about.Version->sizeHint());
    QCOMPARE(about.Copyright->size(), about.Copyright->sizeHint());
    QVERIFY(about.Copyright->geometry().right() < about.Panel1->contentsRect().right());
  };
  connect(&about, &QDialog::finished, this, [&](int code) { result = code; });
  w.form->About1->trigger();
  QCOMPARE(closer.boxes, 1);
  // 1 is QDialog::Accepted: the box was closed by OK.
  QCOMPARE(result, 1);
  QCOMPARE(centreSeen, about.screen()->availableGeometry().center());

  // Moved away, it comes back to the middle when opened again; its close
  // box closes it as OK does.
  about.move(0, 0);
  closer.closeBoxes = false;
  closer.whileOpen = [&](QWidget* box) {
    centreSeen = box->frameGeometry().center();
    box->close();
  };
  w.form->About1->trigger();
  // The closer goes on counting from the first opening, so 2 here means one more box.
  QCOMPARE(closer.boxes, 2);
  QVERIFY(!about.isVisible());
  QCOMPARE(centreSeen, about.screen()->availableGeometry().center());

  QCOMPARE(w.ShownBoard(), board);
  QCOMPARE(Status(*w.form), status);
  QCOMPARE(w.form->Game().State().HumanSteps, state.HumanSteps);
  QCOMPARE(w.form->Game().State().ComSteps, state.ComSteps);
}

void MainWindowTest::aboutBoxKeys_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<bool>("closes");
  QTest::newRow("Enter") << int(Qt::Key_Return) << true;
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true;
  QTest::newRow("Esc") << int(Qt::Key_Escape) << false;
}

// Enter presses OK; Esc, which would be Cancel, leaves the box open.
void MainWindowTest::aboutBoxKeys() {
  QFETCH(int, key);
  QFETCH(bool, closes);
  Window w;
  ModalCloser closer;
  closer.closeBoxes = false;
  bool openAfterKey = false;
  int result = -1;
  // Connected before the box opens, as the trigger returns only after it has closed.
  connect(w.about.get(), &QDialog::finished, this, [&](int code) { result = code; });
  closer.whileOpen = [&](QWidget* box) {
    QTest::keyClick(box, Qt::Key(key));
    openAfterKey = box->isVisible();
    // After Esc the box is still open and would keep the trigger below from returning, so OK is
    // pressed for it.
    if (openAfterKey) w.about->OKButton->click();
  };
  w.form->About1->trigger();
  QCOMPARE(closer.boxes, 1);
  QCOMPARE(openAfterKey, !closes);
  // Holds for every row: Enter accepts directly, and after Esc the press of OK does.
  QCOMPARE(result, 1);
  QVERIFY(!w.about->isVisible());
}

void MainWindowTest::closing_data() {
  // The first two values are object names; the others only pick a branch in closing(), "close box"
  // being the one left for its last.
  QTest::addColumn<QString>("how");
  QTest::newRow("終了") << "Exit1";
  QTest::newRow("閉じる button") << "BitBtn1";
  QTest::newRow("Alt+C") << "accelerator";
  QTest::newRow("close box") << "close box";
}

void MainWindowTest::closing() {
  QFETCH(QString, how);
  Window w;
  w.form->btnStartClick();
  // A game is under way and nothing here answers boxes: the window has to close without asking.
  w.ClickCell(7, 1);
  if (how == "Exit1") {
    w.form->Exit1->trigger();
  } else if (how == "BitBtn1") {
    w.Click(w.form->BitBtn1);
  } else if (how == "accelerator") {
    w.form->activateWindow();
    // A shortcut is matched only in the active window. Alt+C comes from the &C in the button's
    // text, not from a shortcut set on a menu item.
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    QTest::keyClick(w.form.get(), Qt::Key_C, Qt::AltModifier);
  } else {
    // What the window manager's close box asks of the window.
    w.form->windowHandle()->close();
  }
  QTRY_VERIFY(!w.form->isVisible());
  // Closing the main window ends the event loop: nothing else is on show,
  // and the hidden About box does not hold the program open.
  QVERIFY(w.form->testAttribute(Qt::WA_QuitOnClose));
  // A visible second window would keep the application running after the main one has closed.
  QVERIFY(!w.about->isVisible());
}

}  // namespace kavelin

// Supplies main() with a QApplication, which widgets need. The include after it brings in the moc
// output, necessary because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(kavelin::MainWindowTest)
#include "main_window_test.moc"
