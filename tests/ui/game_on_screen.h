// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The program as the user starts it, and its window as the screen shows it:
// found by its olive client area and its board, read square by square from
// the pixels, with the points a pointer clicks.

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "assets/board_geometry.h"

namespace kavelin::test_support {

inline constexpr QRgb kOlive = 0xff808000;
inline constexpr QRgb kBrown = 0xff804000;
inline constexpr QRgb kPiece = 0xffffff80;
inline constexpr QRgb kRed = 0xffff0000;
inline const QString kStartBoard = "ccc ccc ccc ... ... ... hhh hhh hhh";

// The top-left `area` of the X server's screen; all of it when empty.
QImage Screenshot(QSize area = QSize());

// 'h', 'c' or '.' for each cell, read from the pixels: a piece is pale
// yellow and only the computer's carries red; '?' for anything else.
// `client` is in device pixels, `scale` device pixels to the window's one.
QString ReadBoard(const QImage& shot, QPoint client, int scale = 1);

// The top-left corner of the window's client area below its menu bar,
// wherever the window stands on `shot`: where the board's corner lies
// kBoardCorner in on olive and every square reads.
std::optional<QPoint> FindClientArea(const QImage& shot, int scale = 1);

// The program, started as the user starts it, with its window found on the
// screen. What it prints goes to the test's own output, or what it prints on
// standard error to `errorFile` when one is given.
struct Game {
  explicit Game(const QString& program, const QStringList& arguments = {},
                const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                const QString& errorFile = QString());
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // `windowScale`: device pixels to one of the window's, as the program is
  // told. False when no window shows within 20 s.
  bool WaitForWindow(int windowScale = 1);
  QImage Shot() const { return shoot(); }
  QPoint InClient(QPoint at) const { return client + scale * at; }
  QPoint Cell(int row, int column) const { return InClient(SquareInClient(row, column).center()); }
  QPoint NewGameButton() const { return InClient(QPoint(320 + 68, 456 + 28)); }
  QPoint CloseButton() const { return InClient(QPoint(320 + 68, 528 + 16)); }
  QString Board() const { return ReadBoard(Shot(), client, scale); }
  // The board once it is no longer `before` and every square reads, or
  // what it shows after 5 s.
  QString BoardAfter(const QString& before) const;
  // True once `area` of the screen no longer shows `before`, a shot of it,
  // within `ms`: the program has taken in what changes it and drawn it.
  bool WaitForChange(QRect area, const QImage& before, int ms = 5000) const;
  // Resident memory of the program, in KiB.
  long ResidentKiB() const;
  // True once the program has ended within `ms` with exit status 0.
  bool EndsCleanly(int ms = 5000);
  // Once it did not, how it failed: the status or signal it ended with,
  // or, still running, what each of its threads waits in, and whether it
  // ended within a further `ms`, and when.
  QString HowItEnded(int ms = 30000);

  QProcess process;
  // Where screenshots come from; the X server's screen unless replaced.
  std::function<QImage()> shoot = [] { return Screenshot(); };
  QPoint client;  // in device pixels
  int scale = 1;
};

// Runs `test` from the command line of a test of the program, whose path
// comes first and is kept in `program`; the rest goes to the test library.
int RunWithProgram(QObject& test, int argc, char** argv, QString& program);

}  // namespace kavelin::test_support
