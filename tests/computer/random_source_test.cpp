// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "computer/random_source.h"

namespace kavelin {
namespace {

TEST(RandomSourceTest, StaysInRangeAndCoversIt) {
  SeededRandom random(5);
  for (int n : {1, 2, 3, 9, 28}) {
    std::array<int, 28> seen{};
    for (int i = 0; i < 20000; ++i) {
      const int value = random.RandomBelow(n);
      ASSERT_GE(value, 0);
      // Both bounds are asserted before the value is used as an index, since one outside them
      // would write past `seen`.
      ASSERT_LT(value, n);
      ++seen[value];
    }
    for (int value = 0; value < n; ++value) {
      EXPECT_NEAR(seen[value], 20000 / n, 20000 / n / 8) << n << " " << value;
    }
  }
}

// With a plain remainder, a range of 1.5 * 2^30 from 32-bit draws gives its
// lowest 2^30 values three chances in eight instead of two in six.
TEST(RandomSourceTest, HasNoModuloBias) {
  SeededRandom random(9);
  // 3 * 2^29 still fits in a 32-bit int. The values below 2^30 are two thirds of it; a plain
  // remainder would give them 3 * 2^30 of the 2^32 draws, a share of 0.75 and far outside the
  // tolerance.
  constexpr int kRange = 3 << 29;
  constexpr int kDraws = 200000;
  int low = 0;
  for (int i = 0; i < kDraws; ++i) low += random.RandomBelow(kRange) < (1 << 30) ? 1 : 0;
  EXPECT_NEAR(static_cast<double>(low) / kDraws, 2.0 / 3.0, 0.01);
}

TEST(RandomSourceTest, ASeededSourceRepeatsAndIgnoresTheClock) {
  SeededRandom a(42);
  SeededRandom b(42);
  SeededRandom other(43);
  int differ = 0;
  for (int i = 0; i < 100; ++i) {
    // Only `a` is reseeded, so it keeps step with `b` only if the call leaves a seeded source as
    // it was.
    a.ReseedFromClock();
    const int value = a.RandomBelow(1000);
    EXPECT_EQ(value, b.RandomBelow(1000));
    differ += value != other.RandomBelow(1000) ? 1 : 0;
  }
  // Unrelated draws below 1000 agree about once in a thousand, so nearly all 100 should differ.
  EXPECT_GT(differ, 90);
}

TEST(RandomSourceTest, TheClockSourceChangesItsSequenceOnEveryReseed) {
  ClockRandom random;
  std::array<std::uint64_t, 3> firstDraws{};
  for (std::uint64_t& draw : firstDraws) {
    random.ReseedFromClock();
    draw = 0;
    // Four draws are folded into one number, which makes a chance match between two sequences very
    // unlikely.
    for (int i = 0; i < 4; ++i)
      draw = draw * 1000003 + static_cast<std::uint64_t>(random.RandomBelow(1 << 30));
  }
  EXPECT_NE(firstDraws[0], firstDraws[1]);
  EXPECT_NE(firstDraws[1], firstDraws[2]);
}

}  // namespace
}  // namespace kavelin
