// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The texts the window's labels show only later in play, each with the label
// that shows it: checked for their glyphs and for their room alike.

#include <string_view>
#include <utility>

#include "core/status_texts.h"

namespace kavelin::test_support {

inline constexpr std::pair<const char*, std::string_view> kLaterTexts[] = {
    {"pnlShiko", texts::kYourTurn},
    {"pnlShiko", texts::kMyTurn},
    {"lblTopass", texts::kComputerPasses},
    {"lblShohai", texts::kYouWin},
    {"lblShohai", texts::kYouLose},
    {"lblMonitor", texts::kMatch},
    {"pnlLevel", "レベル　１"},
    {"pnlLevel", "レベル　２"},
};

}  // namespace kavelin::test_support
