// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The game without a pointer and without sight, in process: the board as a
// keyboard focus stop with its cursor and focus frame, the squares as a
// screen reader reads them, what it is told of each request, and that no
// request of any kind is taken while a modal box is open.

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "assets/board_geometry.h"
#include "core/board.h"
#include "tests/support/human_pass.h"
#include "tests/support/scripted.h"
#include "tests/ui/modal_closer.h"
#include "tests/ui/window_fixture.h"
#include "ui/board_cursor.h"
#include "ui/main.h"
#include "ui/picture.h"
#include "ui/screen_reader_notice.h"

namespace kavelin {

using test_support::ModalCloser;
using test_support::ScriptedComputer;
using test_support::Window;

namespace {

const QString kStart = "ccc ccc ccc ... ... ... hhh hhh hhh";

QAccessibleInterface* Of(QObject* object) { return QAccessible::queryAccessibleInterface(object); }

// The square interface of (row, column), found by its place on screen.
QAccessibleInterface* SquareOf(TForm1& form, int row, int column) {
  const QPoint centre = SquareOnBoard(row, column).center();
  return Of(form.board)
      ->childAt(form.board->mapToGlobal(centre).x(), form.board->mapToGlobal(centre).y());
}

QString Cursor(const TForm1& form) {
  const Square at = form.board->Cursor();
  return QString("%1%2").arg(at.column).arg(at.row);
}

// A window with the keyboard focus on its board.
void FocusBoard(Window& w) {
  w.form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
  w.form->board->setFocus(Qt::TabFocusReason);
  QVERIFY(w.form->board->hasFocus());
}

// Every name in the accessible tree below `iface`.
void CollectNames(QAccessibleInterface* iface, QStringList& names) {
  if (iface == nullptr) return;
  names.append(iface->text(QAccessible::Name));
  for (int i = 0; i < iface->childCount(); ++i) CollectNames(iface->child(i), names);
}

// The press action of a menu item, by its caption.
void PressMenuItem(QMenu* menu, const QString& caption) {
  QAccessibleInterface* iface = Of(menu);
  for (int i = 0; i < iface->childCount(); ++i) {
    if (iface->child(i)->text(QAccessible::Name) == caption) {
      iface->child(i)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
      return;
    }
  }
  QFAIL(qPrintable("no menu item " + caption));
}

}  // namespace

class BoardAccessTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { test_support::QuietenOffscreenWarnings(); }
  void tabOrder();
  void cursorKeys_data();
  void cursorKeys();
  void cursorStartsOnTheFrontPieceAndStays();
  void enterMakesTheClickRequest_data();
  void enterMakesTheClickRequest();
  void focusFrame();
  void squaresAsAScreenReaderReadsThem();
  void toldOfEachRequest_data();
  void toldOfEachRequest();
  void passBoxIsReadWithTheMovesBeforeIt();
  void nothingIsTakenWhileABoxIsOpen_data();
  void nothingIsTakenWhileABoxIsOpen();
  void aboutBoxTellsAllItsTexts();
};

void BoardAccessTest::tabOrder() {
  Window w;
  w.form->activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
  QCOMPARE(QApplication::focusWidget(), w.form->BitBtn1);
  const QList<QWidget*> forward = {w.form->btnStart, w.form->board, w.form->BitBtn1};
  for (QWidget* next : forward) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
  }
  const QList<QWidget*> backward = {w.form->board, w.form->btnStart, w.form->BitBtn1};
  for (QWidget* previous : backward) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), previous);
  }
  // A click on a piece, an empty square or a button's neighbour gives the
  // focus to nothing, and the click still reaches the picture.
  w.form->btnStartClick();
  w.ClickCell(7, 2);
  w.ClickCell(5, 3);
  QCOMPARE(QApplication::focusWidget(), w.form->BitBtn1);
  QCOMPARE(w.ShownBoard().mid(20, 3), QString(".h."));  // row 6 after 2七 moved up
}

void BoardAccessTest::cursorKeys_data() {
  QTest::addColumn<QString>("keys");    // one key a character: ^ v < > or a digit
  QTest::addColumn<QString>("cursor");  // column then row
  // The cursor starts on 1七, the front human piece of column 1.
  QTest::newRow("up") << "^"
                      << "16";
  QTest::newRow("down twice") << "vv"
                              << "19";
  QTest::newRow("stops at the bottom") << "vvvv"
                                       << "19";
  QTest::newRow("left is toward column 3") << "<"
                                           << "27";
  QTest::newRow("stops at column 3") << "<<<<"
                                     << "37";
  QTest::newRow("right stops at column 1") << ">>"
                                           << "17";
  QTest::newRow("stops at the top") << "^^^^^^^^^^"
                                    << "11";
  QTest::newRow("typed: column then row") << "37"
                                          << "37";
  QTest::newRow("typed: another") << "29"
                                  << "29";
  QTest::newRow("typed, then a key") << "3^"
                                     << "16";
  QTest::newRow("no column 4") << "45"
                               << "17";
  QTest::newRow("no row 0") << "30"
                            << "17";
  QTest::newRow("typed twice") << "3121"
                               << "21";
}

void BoardAccessTest::cursorKeys() {
  QFETCH(QString, keys);
  QFETCH(QString, cursor);
  Window w;
  FocusBoard(w);
  for (const QChar key : keys) {
    const Qt::Key code = key == '^'   ? Qt::Key_Up
                         : key == 'v' ? Qt::Key_Down
                         : key == '<' ? Qt::Key_Left
                         : key == '>' ? Qt::Key_Right
                                      : Qt::Key(Qt::Key_0 + key.digitValue());
    QTest::keyClick(w.form->board, code);
  }
  QCOMPARE(Cursor(*w.form), cursor);
  // Moving the cursor moves nothing on the board.
  QCOMPARE(w.ShownBoard(), kStart);
}

void BoardAccessTest::cursorStartsOnTheFrontPieceAndStays() {
  Window w;
  w.form->btnStartClick();
  w.ClickCell(7, 1);  // column 1's front piece is now on 1六
  FocusBoard(w);
  QCOMPARE(Cursor(*w.form), QString("16"));
  QTest::keyClick(w.form->board, Qt::Key_3);
  QTest::keyClick(w.form->board, Qt::Key_8);
  // Away and back, and through a new game, the cursor stays.
  w.form->BitBtn1->setFocus(Qt::TabFocusReason);
  w.form->btnStartClick();
  w.form->board->setFocus(Qt::TabFocusReason);
  QCOMPARE(Cursor(*w.form), QString("38"));
}

void BoardAccessTest::enterMakesTheClickRequest_data() {
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("square");  // typed: column, row
  QTest::addColumn<bool>("gameOn");
  QTest::addColumn<QString>("board");
  const QString moved = "ccc ccc c.c .c. ... h.. .hh hhh hhh";  // 3七 up, the computer's 2三 down
  QTest::newRow("Enter on a movable piece") << int(Qt::Key_Return) << "37" << true << moved;
  QTest::newRow("Space on a movable piece") << int(Qt::Key_Space) << "37" << true << moved;
  QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "37" << true << moved;
  QTest::newRow("before any game") << int(Qt::Key_Return) << "37" << false << kStart;
  QTest::newRow("a blocked piece") << int(Qt::Key_Return) << "38" << true << kStart;
  QTest::newRow("an empty square") << int(Qt::Key_Return) << "36" << true << kStart;
  QTest::newRow("a computer piece") << int(Qt::Key_Return) << "33" << true << kStart;
}

void BoardAccessTest::enterMakesTheClickRequest() {
  QFETCH(int, key);
  QFETCH(QString, square);
  QFETCH(bool, gameOn);
  QFETCH(QString, board);
  ScriptedComputer computer({CellCode(3, 2)});
  Window w(computer);
  if (gameOn) w.form->btnStartClick();
  FocusBoard(w);
  const QString status = w.form->pnlShiko->text();
  QTest::keyClick(w.form->board, Qt::Key(Qt::Key_0 + square[0].digitValue()));
  QTest::keyClick(w.form->board, Qt::Key(Qt::Key_0 + square[1].digitValue()));
  QTest::keyClick(w.form->board, Qt::Key(key),
                  key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
  QCOMPARE(w.ShownBoard(), board);
  if (board == kStart) {
    QCOMPARE(w.form->pnlShiko->text(), status);
    QCOMPARE(computer.calls, 0);
  }
  QVERIFY(w.form->board->hasFocus());
}

void BoardAccessTest::focusFrame() {
  Window w;
  const qreal ratio = w.form->devicePixelRatioF();
  const QImage before = w.form->client->grab().toImage();
  FocusBoard(w);
  const QImage focused = w.form->client->grab().toImage();
  QVERIFY(focused != before);

  // The frame stands inside the cursor's square, 1七, and nowhere else.
  const QRect cell = SquareInClient(7, 1);
  const QRect deviceCell(
      QPoint(qRound(cell.left() * ratio), qRound(cell.top() * ratio)),
      QPoint(qRound((cell.right() + 1) * ratio) - 1, qRound((cell.bottom() + 1) * ratio) - 1));
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 0; x < focused.width(); ++x) {
      if (focused.pixel(x, y) != before.pixel(x, y)) {
        QVERIFY2(deviceCell.contains(x, y), qPrintable(QString("changed at %1,%2").arg(x).arg(y)));
      }
    }
  }
  // Crisp at any density: each ring is whole device pixels of pure black
  // or white, read along the middle of the square's top edge.
  const int middle = deviceCell.center().x();
  QString rings;
  for (int y = deviceCell.top(); y < deviceCell.center().y(); ++y) {
    const QRgb pixel = focused.pixel(middle, y);
    if (pixel == before.pixel(middle, y)) continue;
    const QChar ring = pixel == qRgb(0, 0, 0) ? 'k' : pixel == qRgb(255, 255, 255) ? 'w' : '?';
    if (rings.isEmpty() || rings.back() != ring) rings += ring;
  }
  QCOMPARE(rings, QString("kwk"));

  // It follows the cursor, and is gone with the focus.
  QTest::keyClick(w.form->board, Qt::Key_Up);
  QVERIFY(w.form->client->grab().toImage() != focused);
  w.form->BitBtn1->setFocus(Qt::TabFocusReason);
  QCOMPARE(w.form->client->grab().toImage(), before);
}

void BoardAccessTest::squaresAsAScreenReaderReadsThem() {
  ScriptedComputer computer({CellCode(3, 2)});
  Window w(computer);
  QAccessibleInterface* board = Of(w.form->board);
  QCOMPARE(board->text(QAccessible::Name), QString("盤"));
  QCOMPARE(board->childCount(), 27);
  // In reading order: row by row from the top, column 3 first.
  QCOMPARE(board->child(0)->text(QAccessible::Name), QString("３一 と"));
  QCOMPARE(board->child(2)->text(QAccessible::Name), QString("１一 と"));
  QCOMPARE(board->child(13)->text(QAccessible::Name), QString("２五 空き"));
  QCOMPARE(board->child(26)->text(QAccessible::Name), QString("１九 歩"));
  for (int i = 0; i < 27; ++i) QCOMPARE(board->indexOfChild(board->child(i)), i);
  QCOMPARE(SquareOf(*w.form, 7, 3), board->child(18));
  QCOMPARE(SquareOf(*w.form, 7, 3)->rect(),
           QRect(w.form->board->mapToGlobal(QPoint(0, 318)), QSize(kSquareSize, kSquareSize)));

  // A square's press makes the request Enter makes: refused before a game,
  // then a move, after which the names follow the board.
  QAccessibleInterface* square37 = SquareOf(*w.form, 7, 3);
  square37->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCOMPARE(w.ShownBoard(), kStart);
  w.form->btnStartClick();
  square37->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
  QCOMPARE(w.ShownBoard(), QString("ccc ccc c.c .c. ... h.. .hh hhh hhh"));
  QCOMPARE(square37->text(QAccessible::Name), QString("３七 空き"));
  QCOMPARE(SquareOf(*w.form, 6, 3)->text(QAccessible::Name), QString("３六 歩"));
  QCOMPARE(SquareOf(*w.form, 4, 2)->text(QAccessible::Name), QString("２四 と"));
  QCOMPARE(SquareOf(*w.form, 3, 2)->text(QAccessible::Name), QString("２三 空き"));
  w.form->btnStartClick();
  QCOMPARE(square37->text(QAccessible::Name), QString("３七 歩"));
  QCOMPARE(SquareOf(*w.form, 4, 2)->text(QAccessible::Name), QString("２四 空き"));

  // The cursor's square holds the focus while the board has it.
  QCOMPARE(board->focusChild(), nullptr);
  FocusBoard(w);
  QCOMPARE(board->focusChild(), SquareOf(*w.form, 7, 1));
  QVERIFY(board->focusChild()->state().focused);
  QVERIFY(!SquareOf(*w.form, 7, 2)->state().focused);

  // The squares stand for the pictures, which a reader does not meet; the
  // status texts are read as shown and the buttons by their captions.
  QStringList names;
  CollectNames(Of(w.form.get()), names);
  for (const QString& name : {"盤", "３七 歩", "１九 歩", "３一 と", "２五 空き", "新規対局",
                              "閉じる(C)", "あなたの番です", "勝負！！", "レベル　１"}) {
    QVERIFY2(names.contains(name), qPrintable(name));
  }
  QCOMPARE(names.count("３七 歩"), 1);
  QAccessibleInterface* client = Of(w.form->client);
  for (int i = 0; i < client->childCount(); ++i) {
    QVERIFY(qobject_cast<Picture*>(client->child(i)->object()) == nullptr);
    QCOMPARE(client->indexOfChild(client->child(i)), i);
  }
  for (QLabel* status : {w.form->pnlShiko, w.form->lblMonitor, w.form->lblShohai, w.form->lblTopass,
                         w.form->pnlLevel}) {
    QVERIFY(status->accessibleName().isEmpty());  // no name hides the text
    QCOMPARE(Of(status)->role(), QAccessible::StaticText);
  }
  QCOMPARE(Of(w.form->pnlShiko)->text(QAccessible::Name), QString("あなたの番です"));
}

void BoardAccessTest::toldOfEachRequest_data() {
  QTest::addColumn<QString>("position");  // empty: none set up
  QTest::addColumn<QString>("request");
  QTest::addColumn<QList<int>>("computer");
  QTest::addColumn<QString>("told");
  QTest::newRow("新規対局") << ""
                            << "btnStart" << QList<int>{} << "新規対局、あなたの番です";
  QTest::newRow("the computer first") << ""
                                      << "NGote" << QList<int>{CellCode(3, 2)}
                                      << "新規対局、コンピュータ ２三 → ２四、あなたの番です";
  QTest::newRow("a level") << ""
                           << "NLevel2" << QList<int>{} << "レベル　２、新規対局、あなたの番です";
  QTest::newRow("a move and the answer") << ""
                                         << "37" << QList<int>{CellCode(3, 2)}
                                         << "３七 → ３六、コンピュータ ２三 → ２四、あなたの番です";
  QTest::newRow("a jump") << "ccc ccc .cc c.. h.. ... .hh hhh hhh"
                          << "35" << QList<int>{CellCode(3, 2)}
                          << "３五 → ３三、コンピュータ ２三 → ２四、あなたの番です";
  QTest::newRow("the computer passes")
      << "... ... ... cch cch cch hhc hhc hhc"
      << "14" << QList<int>{} << "１四 → １三、コンピュータはパスです、あなたの番です";
  QTest::newRow("the player wins") << "hhh hhh hh. ..h ... c.. .cc ccc ccc"
                                   << "14" << QList<int>{} << "１四 → １三、あなたの勝ちです ! !";
  QTest::newRow("the player loses") << "hh. hh. hhh ..h ..h ..c cc. ccc ccc"
                                    << "13" << QList<int>{CellCode(6, 1)}
                                    << "１三 → １二、コンピュータ １六 → １七、あなたの負けぇ～～";
  QTest::newRow("a refused press") << ""
                                   << "38" << QList<int>{} << "動かせません";
  QTest::newRow("a press on an empty square") << ""
                                              << "35" << QList<int>{} << "動かせません";
}

void BoardAccessTest::toldOfEachRequest() {
  QFETCH(QString, position);
  QFETCH(QString, request);
  QFETCH(QList<int>, computer);
  QFETCH(QString, told);
  ScriptedComputer player(std::vector<int>(computer.begin(), computer.end()));
  Window w(player);
  if (!position.isEmpty() || request[0].isDigit()) {
    w.form->btnStartClick();
    w.form->notice->Say("—");
  }
  if (!position.isEmpty()) w.ShowPosition(position.toLatin1().constData());
  if (request == "btnStart") {
    w.Click(w.form->btnStart);
  } else if (request[0].isDigit()) {
    FocusBoard(w);
    QTest::keyClick(w.form->board, Qt::Key(Qt::Key_0 + request[0].digitValue()));
    QTest::keyClick(w.form->board, Qt::Key(Qt::Key_0 + request[1].digitValue()));
    w.form->notice->Say("—");
    QTest::keyClick(w.form->board, Qt::Key_Return);
  } else {
    w.form->findChild<QAction*>(request)->trigger();
  }
  QCOMPARE(w.form->notice->Said(), told.isEmpty() ? QString("—") : told);
}

void BoardAccessTest::passBoxIsReadWithTheMovesBeforeIt() {
  ScriptedComputer computer(test_support::HumanPass::ComputerCodes());
  Window w(computer);
  w.form->btnStartClick();
  w.ShowPosition(test_support::HumanPass::kBefore.data());
  ModalCloser closer;
  QString name;
  QString description;
  QString toldBefore;
  closer.whileOpen = [&](QWidget* box) {
    QAccessibleInterface* read = QAccessible::queryAccessibleInterface(box);
    name = read->text(QAccessible::Name);
    description = read->text(QAccessible::Description);
    toldBefore = w.form->notice->Said();
  };
  w.ClickCell(5, 1);
  QCOMPARE(closer.texts, QStringList{"あなたはパスです"});
  QCOMPARE(name, QString("１五 → １四、コンピュータ １七 → １八、あなたはパスです"));
  // A reader that finds a description reads it in place of the text.
  QCOMPARE(description, QString());
  QCOMPARE(toldBefore, QString("新規対局、あなたの番です"));
  QCOMPARE(w.form->notice->Said(), QString("コンピュータ １一 → １五、あなたの番です"));
}

void BoardAccessTest::nothingIsTakenWhileABoxIsOpen_data() {
  QTest::addColumn<QString>("box");
  QTest::newRow("the pass box") << "pass";
  QTest::newRow("the About box") << "about";
}

void BoardAccessTest::nothingIsTakenWhileABoxIsOpen() {
  QFETCH(QString, box);
  ScriptedComputer computer(test_support::HumanPass::ComputerCodes());
  Window w(computer);
  w.form->btnStartClick();
  w.ShowPosition(test_support::HumanPass::kBefore.data());
  ModalCloser closer;
  QString boardBefore;
  QString boardAfter;
  QStringList checked;
  closer.whileOpen = [&](QWidget*) {
    boardBefore = w.ShownBoard();
    const GameState state = w.form->Game().State();
    // Each press action a screen reader offers behind the box.
    SquareOf(*w.form, 2, 1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    SquareOf(*w.form, 4, 1)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    for (QPushButton* button : {w.form->btnStart, w.form->BitBtn1}) {
      Of(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    }
    PressMenuItem(w.form->NLevel, "レベル　２");
    PressMenuItem(w.form->NSenteGote, "あなたが後手");
    PressMenuItem(w.form->File1, "終了");
    PressMenuItem(w.form->Help1, "バージョン情報");
    // A button's press lands as its animation ends, when it comes up.
    QTRY_VERIFY(!w.form->btnStart->isDown() && !w.form->BitBtn1->isDown());
    boardAfter = w.ShownBoard();
    QCOMPARE(w.form->Game().State().Level, state.Level);
    QCOMPARE(w.form->Game().State().YouFirst, state.YouFirst);
    QCOMPARE(w.form->Game().State().HumanSteps, state.HumanSteps);
    for (QAction* item : {w.form->NLevel1, w.form->NLevel2, w.form->NSente, w.form->NGote}) {
      if (item->isChecked()) checked.append(item->text());
    }
  };
  if (box == "pass") {
    w.ClickCell(5, 1);
  } else {
    w.form->About1->trigger();
  }
  QCOMPARE(closer.boxes, 1);
  QCOMPARE(boardAfter, boardBefore);
  QCOMPARE(checked, QStringList({"レベル　１", "あなたが先手"}));
  QCOMPARE(w.form->pnlLevel->text(), QString("レベル　１"));
  QVERIFY(w.form->isVisible());
  QCOMPARE(w.form->Game().State().Level, 1);
}

void BoardAccessTest::aboutBoxTellsAllItsTexts() {
  Window w;
  QCOMPARE(w.about->accessibleDescription(),
           QString("Kavelin、Version 2.3、%1").arg(w.about->Copyright->text()));
}

}  // namespace kavelin

QTEST_MAIN(kavelin::BoardAccessTest)
#include "board_access_test.moc"
