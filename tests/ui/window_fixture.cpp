/*
 * Builds and shows a real main window with its About box, then turns clicks on cells or widgets
 * into window positions and reads the visible pictures and labels back. Both constructors go
 * through Open, and the helpers all work on the form it made. ShowPosition sets the game first and
 * then makes the pictures match it.
 */
#include "tests/ui/window_fixture.h"

#include <QLabel>
#include <QTest>

#include "tests/support/position.h"
#include "ui/picture.h"

namespace kavelin::testing {
namespace {

void Open(Window& window, ComputerPlayer& player) {
  window.form = std::make_unique<TForm1>(player);
  window.about = std::make_unique<TAboutBox>(window.form.get());
  window.form->SetAboutBox(window.about.get());
  window.form->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.form.get()));
}

}  // namespace

// The computer draws on *random, so random must stay declared before it.
Window::Window(std::uint64_t seed)
    : random(std::make_unique<SeededRandom>(seed)), computer(std::make_unique<Computer>(*random)) {
  Open(*this, *computer);
}

Window::Window(ComputerPlayer& player) { Open(*this, player); }

Window::~Window() {
  // The box was built on the form, so it goes while the form still exists.
  about.reset();
  form.reset();
}

QPoint Window::CellCentre(int row, int column) const {
  // Columns count from the right: row 1 of column kColumns centres on (84, 92) in the client area,
  // and the next lower column on (137, 92).
  const QPoint inClient(58 + 53 * (kColumns - column) + 26, 66 + 53 * (row - 1) + 26);
  return form->client->mapTo(form.get(), inClient);
}

void Window::ClickAt(QPoint position) {
  QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, position);
}

void Window::Click(QWidget* widget) {
  ClickAt(widget->mapTo(form.get(), widget->rect().center()));
}

QString Window::ShownBoard() const {
  QString text;
  for (int row = 1; row <= kRows; ++row) {
    if (row > 1) text += ' ';
    // Highest column first, so the text reads left to right as on screen.
    for (int column = kColumns; column >= 1; --column) {
      const bool human = form->PieceImage(kHuman, row, column)->isVisible();
      const bool computer = form->PieceImage(kComputer, row, column)->isVisible();
      text += human && computer ? '2' : human ? 'h' : computer ? 'c' : '.';
    }
  }
  return text;
}

Shown Window::Showing() const {
  Shown shown;
  for (int side : {kHuman, kComputer}) {
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        shown.pieces[side][row][column] = form->PieceImage(side, row, column)->isVisible();
      }
    }
  }
  shown.pnlShiko = form->pnlShiko->text().toStdString();
  shown.lblTopass = form->lblTopass->text().toStdString();
  shown.lblShohai = form->lblShohai->text().toStdString();
  shown.lblMonitor = form->lblMonitor->text().toStdString();
  return shown;
}

void Window::ShowPosition(const char* picture) {
  // Any text from StartFrom fails the test and returns before a picture changes.
  QCOMPARE(QString::fromStdString(StartFrom(form->Game(), picture, kHuman)), QString());
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const int occupant = form->Game().Occupant(row, column);
      for (int side : {kHuman, kComputer}) {
        if (occupant == side) {
          form->ShowPiece(side, row, column);
        } else {
          // An empty cell hides both sides, clearing what an earlier position left.
          form->HidePiece(side, row, column);
        }
      }
    }
  }
}

}  // namespace kavelin::testing
