// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/command_line.h"

#include <getopt.h>

#include <cstdint>
#include <cstdio>

namespace kavelin {
namespace {

// getopt_long's codes for -h, --version and the tool's own options, which
// come after them.
constexpr int kHelp = 'h';
// Above every character code, so it cannot clash with a short option's letter.
constexpr int kVersion = 256;
constexpr int kFirstOwn = 257;

}  // namespace

// Options reach `take` as they are read, so those before a bad one have already taken effect when
// this returns kRefused.
CommandLine ReadCommandLine(int argc, char** argv, std::string_view tool, std::string_view usage,
                            const std::vector<ToolOption>& options, const TakeOption& take,
                            std::string& error) {
  std::vector<option> table;
  for (std::size_t i = 0; i < options.size(); ++i) {
    table.push_back({options[i].name, options[i].takesValue ? required_argument : no_argument,
                     nullptr, kFirstOwn + static_cast<int>(i)});
  }
  table.push_back({"help", no_argument, nullptr, kHelp});
  table.push_back({"version", no_argument, nullptr, kVersion});
  // getopt_long finds the end of the table by this entry of zeros.
  table.push_back({nullptr, 0, nullptr, 0});
  // '+': stop at the first word that is no option; ':': say nothing, and
  // tell a missing value from an unknown option.
  opterr = 0;
  // Starts the scan over, whatever an earlier call left in getopt's global state.
  optind = 1;
  for (;;) {
    const int code = getopt_long(argc, argv, "+:h", table.data(), nullptr);
    if (code == -1) break;
    if (code == kHelp) {
      // Read up to a zero byte, so `usage` must end in one, as a string literal does; the same
      // goes for `tool` below.
      std::fputs(usage.data(), stdout);
      return CommandLine::kHelpShown;
    }
    if (code == kVersion) {
      std::printf("%s %s\n", tool.data(), KAVELIN_VERSION);
      return CommandLine::kVersionShown;
    }
    if (code == ':') {
      // For a long option, optopt holds the code from the table, which leads back to its full name
      // even if the user abbreviated it.
      const std::string name = optopt >= kFirstOwn
                                   ? std::string("--") + options[optopt - kFirstOwn].name
                                   : std::string(argv[optind - 1]);
      error = name + ": missing value";
      return CommandLine::kRefused;
    }
    if (code == '?') {
      // The name, without a value given to it with '='.
      const std::string word = argv[optind - 1];
      const std::string name = word.substr(0, word.find('='));
      // getopt_long sets optopt to a known long option's code when it was given a value it does
      // not take: "--help=x" leaves 'h' there. An unknown short option leaves its letter, an
      // unknown or ambiguous long one 0.
      if (optopt >= kVersion || (optopt == kHelp && word.starts_with("--"))) {
        error = name + ": takes no value";
      } else if (optopt != 0) {
        error = std::string("unknown option '-") + static_cast<char>(optopt) + "'";
      } else {
        error = "unknown option '" + name + "'";
      }
      return CommandLine::kRefused;
    }
    // The code less kFirstOwn is the index in `options`: 258 is the second option.
    const ToolOption& given = options[code - kFirstOwn];
    if (auto complaint =
            take(given.name, optarg != nullptr ? std::string_view(optarg) : std::string_view())) {
      error = *complaint;
      return CommandLine::kRefused;
    }
  }
  // optind now stands at the first word that was not read as an option.
  if (optind < argc) {
    error = "unexpected argument '" + std::string(argv[optind]) + "'";
    return CommandLine::kRefused;
  }
  return CommandLine::kRun;
}

// `value` is written only on success.
bool ParseWhole(std::string_view text, std::uint64_t& value) {
  // The largest 64-bit number has 20 digits; leading zeros count towards the limit.
  if (text.empty() || text.size() > 20) return false;
  std::uint64_t result = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return false;
    const std::uint64_t digit = static_cast<std::uint64_t>(ch - '0');
    // Tested before multiplying, as the product could wrap round. After 1844674407370955161 a 5
    // still fits and a 6 does not.
    if (result > (UINT64_MAX - digit) / 10) return false;
    result = result * 10 + digit;
  }
  value = result;
  return true;
}

std::string Expected(std::string_view option, std::string_view expected, std::string_view value) {
  return std::string(option) + ": expected " + std::string(expected) + ", got '" +
         std::string(value) + "'";
}

}  // namespace kavelin
