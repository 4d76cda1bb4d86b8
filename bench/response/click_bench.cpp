// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// kavelin_click_bench: the game's own window on a real X display, clicked on
// a movable human piece again and again at each level. Each click is timed
// inside the event loop, from the press until the frame that shows both the
// human's and the computer's move has been painted and sent to the server.
// Clicks that open the pass box wait for a person, so they are counted
// apart and left out of the times.
//
//   kavelin_click_bench [--clicks N]     (per level, 500 unless given)

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "assets/board_geometry.h"
#include "computer/computer.h"
#include "computer/random_source.h"
#include "ui/main.h"

namespace kavelin {
namespace {

using Clock = std::chrono::steady_clock;

// Notes when a window repaint has been asked for and when a pass box opens
// (which it closes at once, as a player would).
class FrameWatcher : public QObject {
 public:
  bool repaintDelivered = false;
  bool passBox = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::UpdateRequest) {
      repaintDelivered = true;
    } else if (event->type() == QEvent::Show) {
      if (auto* box = qobject_cast<QMessageBox*>(watched)) {
        passBox = true;
        QTimer::singleShot(0, box, [box] { box->accept(); });
      }
    }
    return false;
  }
};

struct Result {
  std::vector<double> milliseconds;
  int passBoxes = 0;
  int games = 0;
};

Result Measure(int level, int clicks) {
  ClockRandom random;
  Computer computer(random);
  TForm1 form(computer);
  FrameWatcher watcher;
  qApp->installEventFilter(&watcher);
  form.show();
  if (!QTest::qWaitForWindowExposed(&form))
    std::fprintf(stderr, "kavelin_click_bench: the window never showed\n");
  (level == 1 ? form.NLevel1 : form.NLevel2)->trigger();
  QTest::qWait(50);

  Result result;
  SeededRandom chooser(static_cast<std::uint64_t>(level));
  while (static_cast<int>(result.milliseconds.size()) < clicks) {
    std::array<Square, kPieces> movable;
    const int count = form.Game().MovableSquares(kHuman, movable);
    if (form.Game().State().GameOn == 0 || count == 0) {
      form.btnStartClick();
      ++result.games;
      QTest::qWait(20);
      continue;
    }
    const auto [row, column] = movable[chooser.RandomBelow(count)];
    const QPoint at = form.client->mapTo(&form, SquareInClient(row, column).center());
    // Nothing pending: the click starts from an idle loop.
    QCoreApplication::processEvents();
    watcher.repaintDelivered = false;
    watcher.passBox = false;
    const Clock::time_point pressed = Clock::now();
    QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {}, at);
    while (!watcher.repaintDelivered && Clock::now() - pressed < std::chrono::seconds(2)) {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    const Clock::time_point painted = Clock::now();
    if (watcher.passBox) {
      ++result.passBoxes;
      QTest::qWait(20);
      continue;
    }
    result.milliseconds.push_back(
        std::chrono::duration<double, std::milli>(painted - pressed).count());
  }
  qApp->removeEventFilter(&watcher);
  return result;
}

double Percentile(std::vector<double> values, double p) {
  std::sort(values.begin(), values.end());
  const std::size_t at = static_cast<std::size_t>(p * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(at, values.size() - 1)];
}

}  // namespace
}  // namespace kavelin

int main(int argc, char** argv) {
  int clicks = 500;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--clicks") == 0 && i + 1 < argc) {
      clicks = std::max(1, std::atoi(argv[++i]));
    } else {
      std::fprintf(stderr, "usage: kavelin_click_bench [--clicks N]\n");
      return 2;
    }
  }
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  std::printf("click on a movable piece to the painted frame with both moves, %d clicks a level\n",
              clicks);
  std::printf("%-8s %10s %10s %10s %10s %s\n", "level", "median ms", "p99 ms", "max ms", "min ms",
              "(left out: clicks that opened the pass box)");
  for (int level : {1, 2}) {
    const kavelin::Result result = kavelin::Measure(level, clicks);
    std::printf("%-8d %10.3f %10.3f %10.3f %10.3f %d, in %d games\n", level,
                kavelin::Percentile(result.milliseconds, 0.5),
                kavelin::Percentile(result.milliseconds, 0.99),
                kavelin::Percentile(result.milliseconds, 1.0),
                kavelin::Percentile(result.milliseconds, 0.0), result.passBoxes, result.games);
  }
  return 0;
}
