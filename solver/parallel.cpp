// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/parallel.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace kavelin::solver {

void ParallelFor(int threads, std::size_t count,
                 const std::function<void(std::size_t index, int worker)>& step) {
  // At least one worker, even for no steps or a thread count below 1; otherwise no more workers
  // than steps.
  const int workers = static_cast<int>(std::min<std::size_t>(
      static_cast<std::size_t>(std::max(threads, 1)), std::max<std::size_t>(count, 1)));
  std::atomic<std::size_t> next{0};
  const auto work = [&](int worker) {
    // The atomic increment hands out each index once, so a worker that finishes early simply takes
    // the next.
    for (std::size_t index = next++; index < count; index = next++) step(index, worker);
  };
  std::vector<std::thread> helpers;
  for (int worker = 1; worker < workers; ++worker) helpers.emplace_back(work, worker);
  // The calling thread is worker 0.
  work(0);
  for (std::thread& helper : helpers) helper.join();
}

}  // namespace kavelin::solver
