// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "computer/random_source.h"

#include <cassert>
#include <chrono>

namespace kavelin {
namespace {

// Advances x through the reference, so repeated calls walk on from one seed. The mixing is
// one-to-one: different values of x give different words.
std::uint64_t SplitMix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

// k must stay within 1..63, since 0 would shift right by 64, which is undefined.
std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t ClockNanoseconds() {
  const auto now = std::chrono::high_resolution_clock::now().time_since_epoch();
  return static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
}

}  // namespace

void Xoshiro256::Seed(std::uint64_t seed) {
  // Each call advances the local `seed`, so the four words differ and cannot all be zero, a state
  // that Next would never leave.
  for (std::uint64_t& word : s_) word = SplitMix64(seed);
}

std::uint64_t Xoshiro256::Next() {
  const std::uint64_t result = RotateLeft(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = RotateLeft(s_[3], 45);
  return result;
}

int Xoshiro256::Below(int n) {
  assert(n >= 1);
  if (n <= 1) return 0;
  const auto range = static_cast<std::uint32_t>(n);
  // The high half of the product is the result, the low half decides rejection.
  std::uint64_t product = (Next() >> 32) * range;
  auto low = static_cast<std::uint32_t>(product);
  if (low < range) {
    // Reject the few draws that would favour the smallest results.
    const std::uint32_t threshold = static_cast<std::uint32_t>(-range) % range;
    // For n = 3 the threshold is 2^32 mod 3 = 1: only low = 0 is redrawn, and the remaining 2^32 -
    // 1 draws split evenly.
    while (low < threshold) {
      product = (Next() >> 32) * range;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(product >> 32);
}

ClockRandom::ClockRandom() : generator_(ClockNanoseconds()) {}

void ClockRandom::ReseedFromClock() { generator_.Seed(ClockNanoseconds()); }

}  // namespace kavelin
