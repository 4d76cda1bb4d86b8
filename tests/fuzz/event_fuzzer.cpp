// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// libFuzzer: arbitrary bytes as a stream of player events over the game and
// the computer player, with every invariant checked after every event.
//
// Byte 0 picks the starting level and first move, bytes 1..8 seed the
// computer, and every further 4 bytes are one event.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "tests/support/event_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 9) return 0;
  std::uint64_t seed = 0;
  std::memcpy(&seed, data + 1, sizeof seed);
  kavelin::test_support::EventStream stream(seed, (data[0] & 1) != 0 ? 2 : 1, (data[0] & 2) == 0);
  for (std::size_t at = 9; at + 4 <= size; at += 4) {
    std::uint32_t code = 0;
    std::memcpy(&code, data + at, sizeof code);
    const std::string problem = stream.Apply(code);
    if (!problem.empty()) {
      std::fprintf(stderr, "after event %zu (code %u): %s\n", (at - 9) / 4, code, problem.c_str());
      std::abort();
    }
  }
  return 0;
}
