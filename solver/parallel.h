// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The solver's only threads: a loop whose steps are shared out among
// workers, each step taken by exactly one of them.

#include <cstddef>
#include <functional>

namespace kavelin::solver {

// Runs step(index, worker) for every index below count, on `threads`
// threads (worker 0..threads-1), and returns when all are done.
void ParallelFor(int threads, std::size_t count,
                 const std::function<void(std::size_t index, int worker)>& step);

}  // namespace kavelin::solver
