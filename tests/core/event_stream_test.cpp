// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Long random streams of everything a player can do, with every invariant
// checked after every event.

#include <gtest/gtest.h>

#include "computer/random_source.h"
#include "tests/support/event_stream.h"

namespace kavelin {
namespace {

struct StreamCase {
  const char* name;
  int level;
  bool humanFirst;
  std::uint64_t seed;
};

void PrintTo(const StreamCase& c, std::ostream* out) { *out << c.name; }

class EventStreamTest : public ::testing::TestWithParam<StreamCase> {};

TEST_P(EventStreamTest, EveryEventKeepsTheGameSound) {
  const StreamCase& c = GetParam();
  test_support::EventStream stream(c.seed, c.level, c.humanFirst);
  Xoshiro256 codes(c.seed * 7919);
  constexpr long kEvents = 300000;
  for (long i = 0; i < kEvents; ++i) {
    // Most events are clicks, as in play; one in 40 is a new game, a setting
    // or the About box.
    const std::uint64_t draw = codes.Next();
    const std::uint32_t kind = draw % 40 == 0 ? 10 + (draw >> 8) % 6 : (draw >> 8) % 10;
    const std::uint32_t code = static_cast<std::uint32_t>(draw >> 36) * 16 + kind;
    const std::string problem = stream.Apply(code);
    ASSERT_EQ(problem, "") << "after event " << i << " (code " << code << ")";
  }
  const test_support::StreamCounts& counts = stream.Counts();
  EXPECT_EQ(counts.events, kEvents);
  // The streams reach every kind of event and every way a game ends.
  EXPECT_GT(counts.moves, kEvents / 10);
  EXPECT_GT(counts.wins, 100);
  EXPECT_GT(counts.losses, 100);
  EXPECT_GT(counts.dropped, 100);
  EXPECT_GT(counts.settings, 1000);
  EXPECT_GT(counts.passBoxes, 100);
  EXPECT_GT(counts.eventsInPassBoxes, 300);
  std::printf(
      "[ counts ] %ld events, %ld clicks (%ld moves), %ld new games, %ld settings, "
      "%ld pass boxes (%ld events inside), %ld won, %ld lost, %ld dropped\n",
      counts.events, counts.clicks, counts.moves, counts.newGames, counts.settings,
      counts.passBoxes, counts.eventsInPassBoxes, counts.wins, counts.losses, counts.dropped);
}

INSTANTIATE_TEST_SUITE_P(Settings, EventStreamTest,
                         ::testing::Values(StreamCase{"Level1HumanFirst", 1, true, 11},
                                           StreamCase{"Level1ComputerFirst", 1, false, 12},
                                           StreamCase{"Level2HumanFirst", 2, true, 13},
                                           StreamCase{"Level2ComputerFirst", 2, false, 14}),
                         [](const ::testing::TestParamInfo<StreamCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace kavelin
