// The computer's move and whole windowless games, timed.

#include <benchmark/benchmark.h>

#include "computer/computer.h"
#include "computer/level2.h"
#include "computer/random_source.h"
#include "core/game_core.h"
#include "tools/self_play.h"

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
void BM_ComputerMove(benchmark::State& bench) {
  NoView view;
  ClockRandom random;
  Computer computer(random);
  GameCore core(view, computer);
  const GameState start = MidGame();
  core.StartFrom(start, kComputer);
  core.SetLevel(static_cast<int>(bench.range(0)));
  core.SnapshotBan();
  core.FillMovable(kComputer);
  for (auto _ : bench) {
    core.StartFrom(start, kComputer);
    computer.ChooseComMove(core);
    benchmark::DoNotOptimize(core.State().ComSteps);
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
