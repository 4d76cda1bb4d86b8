// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/in_memory_solve.h"

#include <cstdio>
#include <string>

namespace kavelin {
namespace {

constexpr double kGiB = 1024.0 * 1024.0 * 1024.0;

}  // namespace

std::uint64_t InMemorySolveBytes(const solver::Layout& layout) {
  // A key a position, winners and reach a bit each; the layers being worked
  // on and the workers' buffers come to about one bit more (the whole game
  // was measured at 5.8 to 6.0 GiB).
  return layout.TotalCells() + 3 * layout.TotalBitBytes();
}

void SayInMemorySolve(std::string_view tool, const solver::Layout& layout,
                      std::string_view instead) {
  const double gib = static_cast<double>(InMemorySolveBytes(layout)) / kGiB;
  if (gib < 1.0) return;
  std::fprintf(
      stderr,
      "%s: solving the game in memory first, which takes about %.1f GiB; to need less, give %s\n",
      std::string(tool).c_str(), gib, std::string(instead).c_str());
}

}  // namespace kavelin
