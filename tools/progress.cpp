// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/progress.h"

#include <unistd.h>

#include <cstdio>

namespace kavelin {
namespace {

// Reports a long job's progress on standard error, as a bar redrawn in place on a terminal and as
// separate lines elsewhere. Update does the drawing and limits how often; a change of phase first
// ends the old bar's line through Done, as the destructor does. The time shown runs from
// construction, across phases.
constexpr auto kBarEvery = std::chrono::milliseconds(200);
constexpr auto kLineEvery = std::chrono::seconds(5);
constexpr int kBarWidth = 30;

}  // namespace

Progress::Progress(std::string_view tool, bool quiet)
    : tool_(tool),
      quiet_(quiet),
      terminal_(isatty(STDERR_FILENO) == 1),
      started_(std::chrono::steady_clock::now()),
      shown_(started_) {}

Progress::~Progress() { Done(); }

void Progress::Update(std::string_view phase, std::uint64_t done, std::uint64_t total) {
  if (quiet_) return;
  const auto now = std::chrono::steady_clock::now();
  const bool newPhase = phase != phase_;
  if (newPhase) {
    Done();
    phase_ = phase;
  }
  if (terminal_) {
    // A new phase and a finished one are drawn at once, whatever the interval.
    if (!newPhase && done < total && now - shown_ < kBarEvery) return;
  } else if (now - shown_ < kLineEvery) {
    // Holds for a new phase too, so a job shorter than five seconds prints no line.
    return;
  }
  shown_ = now;
  // An empty job counts as complete, which avoids dividing by zero.
  const double fraction = total == 0 ? 1.0 : static_cast<double>(done) / static_cast<double>(total);
  const double seconds = std::chrono::duration<double>(now - started_).count();
  if (terminal_) {
    // `done` must not exceed `total`, or the count of dots below would turn negative.
    const int filled = static_cast<int>(fraction * kBarWidth);
    std::fprintf(stderr, "\r%s: %-28s [%s%s] %3d%% %6.1f s", tool_.c_str(), phase_.c_str(),
                 std::string(static_cast<std::size_t>(filled), '#').c_str(),
                 std::string(static_cast<std::size_t>(kBarWidth - filled), '.').c_str(),
                 static_cast<int>(fraction * 100), seconds);
    drawn_ = true;
  } else {
    std::fprintf(stderr, "%s: %s %d%% after %.0f s\n", tool_.c_str(), phase_.c_str(),
                 static_cast<int>(fraction * 100), seconds);
  }
  std::fflush(stderr);
}

void Progress::Done() {
  if (drawn_) std::fputc('\n', stderr);
  drawn_ = false;
}

}  // namespace kavelin
