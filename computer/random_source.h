// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The computer's only source of chance. The game reseeds it from the clock
// once per computer move; tests and tools put their own sequence behind it.

#include <cstdint>

namespace kavelin {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void ReseedFromClock() = 0;
  // Uniform over 0..n-1, for n >= 1.
  virtual int RandomBelow(int n) = 0;
};

// xoshiro256**: small, fast to seed, and good enough for a board game.
class Xoshiro256 {
 public:
  explicit Xoshiro256(std::uint64_t seed = 0) { Seed(seed); }
  // Spreads the seed over the whole state, so nearby seeds give unrelated
  // sequences.
  void Seed(std::uint64_t seed);
  std::uint64_t Next();
  // Uniform over 0..n-1 without modulo bias (multiply and reject).
  int Below(int n);

 private:
  std::uint64_t s_[4];
};

// The program's own: each reseed takes the nanoseconds of a high-resolution
// clock.
class ClockRandom final : public RandomSource {
 public:
  ClockRandom();
  void ReseedFromClock() override;
  int RandomBelow(int n) override { return generator_.Below(n); }

 private:
  Xoshiro256 generator_;
};

// Seeded once; ReseedFromClock leaves its sequence alone, so a run that uses
// it can be repeated exactly.
class SeededRandom final : public RandomSource {
 public:
  explicit SeededRandom(std::uint64_t seed) : generator_(seed) {}
  void ReseedFromClock() override {}
  int RandomBelow(int n) override { return generator_.Below(n); }

 private:
  Xoshiro256 generator_;
};

}  // namespace kavelin
