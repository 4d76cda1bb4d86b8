// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a solve that keeps the whole solved game in memory costs, told before
// it starts.

#include <cstdint>
#include <string_view>

#include "solver/layout.h"

namespace kavelin {

// The memory a solve of that game needs when it keeps every position's key.
std::uint64_t InMemorySolveBytes(const solver::Layout& layout);

// Says on standard error, led by `tool`, how much memory the solve will take
// and what to give instead (`instead`), when it is a gibibyte or more.
void SayInMemorySolve(std::string_view tool, const solver::Layout& layout,
                      std::string_view instead);

}  // namespace kavelin
