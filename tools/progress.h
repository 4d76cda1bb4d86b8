// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How far a long solve has got, on standard error: a bar redrawn in place
// on a terminal, else a line at most every few seconds, for logs.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace kavelin {

class Progress {
 public:
  // `tool` leads each line; `quiet` shows nothing at all.
  Progress(std::string_view tool, bool quiet);
  ~Progress();
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Update(std::string_view phase, std::uint64_t done, std::uint64_t total);
  // Ends the bar's line, if one is drawn.
  void Done();

 private:
  std::string tool_;
  bool quiet_;
  bool terminal_;
  std::string phase_;
  bool drawn_ = false;
  std::chrono::steady_clock::time_point started_;
  std::chrono::steady_clock::time_point shown_;
};

}  // namespace kavelin
