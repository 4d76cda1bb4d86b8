#pragma once

// Positions written as pictures: nine rows of three characters, top row first
// and column 3 on the left, as the board is drawn. 'h' is a human piece, 'c' a
// computer piece, '.' an empty square; white space between rows is ignored.

#include <string>
#include <string_view>

#include "core/game_core.h"

namespace kavelin::testing {

// Sets the step counters of `state` to the pictured position. Returns an
// empty string, or what is wrong with the picture (nothing is changed then).
std::string SetPosition(GameState& state, std::string_view picture);

// Stands `core` on the pictured position with `side` to move, through
// StartFrom. Returns an empty string, or what is wrong with the picture or
// that the core refused it.
std::string StartFrom(GameCore& core, std::string_view picture, int side);

// The board of `core` in the same form, rows separated by single spaces.
std::string Picture(const GameCore& core);

// The same picture with white space normalised, for comparisons.
std::string Normalised(std::string_view picture);

// A position whose column 1 (the right-hand one) holds the nine given
// squares, top first, and whose other columns stand as at the start.
std::string WithColumn1(std::string_view column1);

inline constexpr std::string_view kStartPosition =
    "ccc ccc ccc ... ... ... hhh hhh hhh";

}  // namespace kavelin::testing
