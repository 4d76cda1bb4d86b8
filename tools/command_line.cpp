#include "tools/command_line.h"

#include <cstdint>

namespace kavelin {

bool ParseWhole(std::string_view text, std::uint64_t& value) {
  if (text.empty() || text.size() > 20) return false;
  std::uint64_t result = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    const std::uint64_t digit = static_cast<std::uint64_t>(ch - '0');
    if (result > (UINT64_MAX - digit) / 10) return false;
    result = result * 10 + digit;
  }
  value = result;
  return true;
}

std::string Expected(std::string_view option, std::string_view expected, std::string_view value) {
  return std::string(option) + ": expected " + std::string(expected) + ", got '" + std::string(value) + "'";
}

}  // namespace kavelin
