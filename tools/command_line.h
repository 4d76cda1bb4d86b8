// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the tools share in reading their command lines.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kavelin {

// A long option of a tool: "--name" alone, or "--name VALUE" and
// "--name=VALUE" when it takes a value.
struct ToolOption {
  const char* name;
  bool takesValue;
};

// Takes one option given, its name without the dashes and its value (empty
// for one that takes none); returns the one-line complaint when the value
// will not do.
using TakeOption =
    std::function<std::optional<std::string>(std::string_view name, std::string_view value)>;

enum class CommandLine {
  kRun,
  kHelpShown,     // -h or --help: the usage is printed, nothing else done
  kVersionShown,  // --version: likewise, the version
  kRefused,       // the complaint is in `error`
};

// Reads the command line with getopt_long, which also takes a long option's
// unique abbreviation; `usage` is printed for -h and --help. Every option is
// taken in order; the first bad one, or any word that is no option, stops
// the reading with its complaint.
CommandLine ReadCommandLine(int argc, char** argv, std::string_view tool, std::string_view usage,
                            const std::vector<ToolOption>& options, const TakeOption& take,
                            std::string& error);

// A whole number of decimal digits that fits in 64 bits.
bool ParseWhole(std::string_view text, std::uint64_t& value);

// "--games: expected a number of games from 1 to 100000000, got 'x'"
std::string Expected(std::string_view option, std::string_view expected, std::string_view value);

}  // namespace kavelin
