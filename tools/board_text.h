// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The board as text, the way it is drawn: column 3 on the left, row 1 on top.

#include <string>

#include "core/game_core.h"

namespace kavelin {

// "3七": the column digit over the board, then the row numeral beside it.
std::string SquareName(int row, int column);

// Nine lines of 'h' (human), 'c' (computer) and '.', each led by nothing and
// followed by its row numeral, under a line of column digits.
std::string BoardText(const GameCore& core);

}  // namespace kavelin
