// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A position's value in one byte, the key, as the side to move sees it: it
// loses in p plies (p even) with key p / 2, or wins in p plies (p odd) with
// key 255 - (p - 1) / 2. A game lasts at most 108 moves and as many passes
// plus one, so the two ranges never meet. The side to move takes the
// successor with the smallest key: any the opponent loses beats any it
// wins, the fastest loss for the opponent first, else the slowest win.

#include <cstdint>

namespace kavelin::solver {

// Lost for the side to move, which has no more turns: the opponent has won.
constexpr std::uint8_t kLostNow = 0;

constexpr bool MoverWins(std::uint8_t key) { return key >= 128; }
constexpr int Plies(std::uint8_t key) { return key < 128 ? 2 * key : 2 * (255 - key) + 1; }

// The key of a position whose best successor (after one ply, a move or a
// pass) has key `best`.
constexpr std::uint8_t KeyBefore(std::uint8_t best) {
  return static_cast<std::uint8_t>(best < 128 ? 255 - best : 256 - best);
}

static_assert(Plies(KeyBefore(kLostNow)) == 1 && MoverWins(KeyBefore(kLostNow)));
static_assert(Plies(KeyBefore(KeyBefore(kLostNow))) == 2);

// The winner of a position and, where known, the plies to the end.
struct Value {
  int winner = 0;  // kHuman or kComputer
  int plies = -1;  // -1: only the winner is known
  bool operator==(const Value&) const = default;
};

}  // namespace kavelin::solver
