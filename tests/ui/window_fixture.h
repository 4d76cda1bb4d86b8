#pragma once

// A main window as the program makes it, on a computer whose moves the test
// chooses, with helpers that click it the way a pointer would.

#include <QPoint>
#include <QString>

#include <memory>

#include "computer/computer.h"
#include "tests/support/invariants.h"
#include "computer/random_source.h"
#include "ui/about.h"
#include "ui/main.h"

namespace kavelin::testing {

struct Window {
  // The real computer player on a seeded random source.
  explicit Window(std::uint64_t seed = 1);
  // Any computer player, for instance a scripted one.
  explicit Window(ComputerPlayer& player);
  ~Window();

  // Window coordinates of the middle of cell (row, column).
  QPoint CellCentre(int row, int column) const;
  // Clicks the window at a position, so the widget on top there gets it.
  void ClickAt(QPoint position);
  void ClickCell(int row, int column) { ClickAt(CellCentre(row, column)); }
  void Click(QWidget* widget);

  // The pictures on show, as a position picture ('2' where both are).
  QString ShownBoard() const;
  // Stands the game on the pictured position, the human to move, and shows it.
  void ShowPosition(const char* picture);
  // What the window shows, for the invariant checker.
  Shown Showing() const;

  std::unique_ptr<SeededRandom> random;
  std::unique_ptr<Computer> computer;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<TAboutBox> about;
};

}  // namespace kavelin::testing
