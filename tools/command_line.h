#pragma once

// What the tools share in reading their command lines.

#include <cstdint>
#include <string>
#include <string_view>

namespace kavelin {

// A whole number of decimal digits that fits in 64 bits.
bool ParseWhole(std::string_view text, std::uint64_t& value);

// "--games: expected a number of games from 1 to 100000000, got 'x'"
std::string Expected(std::string_view option, std::string_view expected, std::string_view value);

}  // namespace kavelin
