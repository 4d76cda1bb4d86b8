// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The computer's move and whole windowless games, timed.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "computer/computer.h"
#include "computer/level2.h"
#include "computer/random_source.h"
#include "core/game_core.h"
#include "tools/headless_games.h"

namespace kavelin {
namespace {

// A game in progress: each side has jumps, steps and blocked pieces.
//   column 1: human pieces on rows 5, 6, 9; computer pieces on rows 4, 2, 1
//   column 2: human pieces on rows 7, 8, 9; computer pieces on rows 5, 3, 1
//   column 3: human pieces on rows 3, 5, 7; computer pieces on rows 6, 4, 2
GameState MidGame() {
  const int human[kPieces] = {2, 2, 0, 0, 0, 0, 4, 3, 2};
  const int computer[kPieces] = {1, 0, 0, 2, 1, 0, 3, 2, 1};
  GameState state;
  for (int k = 1; k <= kPieces; ++k) {
    state.HumanSteps[k] = human[k - 1];
    state.ComSteps[k] = computer[k - 1];
  }
  return state;
}

// One computer move, the clock reseed included, from the same position.
// The moves go to a batch of cores standing on it, stood on it again out of
// the timing once all have moved: StartFrom costs about as much as a move.
void BM_ComputerMove(benchmark::State& bench) {
  NoView view;
  ClockRandom random;
  Computer computer(random);
  const GameState start = MidGame();
  std::vector<std::unique_ptr<GameCore>> cores;
  for (int i = 0; i < 512; ++i) {
    cores.push_back(std::make_unique<GameCore>(view, computer));
    cores.back()->SetLevel(static_cast<int>(bench.range(0)));
  }
  const auto standAll = [&] {
    for (const auto& core : cores) {
      core->StartFrom(start, kComputer);
      core->SnapshotBan();
      core->FillMovable(kComputer);
    }
  };
  standAll();
  std::size_t next = 0;
  for (auto _ : bench) {
    computer.ChooseComMove(*cores[next]);
    benchmark::DoNotOptimize(cores[next]->State().ComSteps);
    if (++next == cores.size()) {
      bench.PauseTiming();
      standAll();
      bench.ResumeTiming();
      next = 0;
    }
  }
}
BENCHMARK(BM_ComputerMove)->ArgName("level")->Arg(1)->Arg(2);

void BM_Level2Target(benchmark::State& bench) {
  NoView view;
  SeededRandom random(1);
  Computer computer(random);
  GameCore core(view, computer);
  core.StartFrom(MidGame(), kComputer);
  core.SnapshotBan();
  core.FillMovable(kComputer);
  for (auto _ : bench) benchmark::DoNotOptimize(Level2Target(core, random));
}
BENCHMARK(BM_Level2Target);

// One whole game from GameStart to its end, the human choosing at random.
void BM_SelfPlayGame(benchmark::State& bench) {
  NoView view;
  ClockRandom random;
  Computer computer(random);
  GameCore core(view, computer);
  core.SetLevel(static_cast<int>(bench.range(0)));
  core.SetYouFirst(true);
  for (auto _ : bench) {
    if (!PlayOneGame(core, HumanStyle::kRandom, random)) bench.SkipWithError("a game did not end");
  }
}
BENCHMARK(BM_SelfPlayGame)->ArgName("level")->Arg(1)->Arg(2);

}  // namespace
}  // namespace kavelin

BENCHMARK_MAIN();
