// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tools/board_text.h"

namespace kavelin {
namespace {

// Names squares and prints the board from one table of row numerals, indexed by row - 1 because
// rows count from 1.
constexpr const char* kRowNumerals[kRows] = {"一", "二", "三", "四", "五", "六", "七", "八", "九"};

}  // namespace

std::string SquareName(int row, int column) {
  // Checked first, since a row out of range would index outside the table.
  if (!IsSquare(row, column)) return "?";
  return std::to_string(column) + kRowNumerals[row - 1];
}

std::string BoardText(const GameCore& core) {
  std::string text = "      3 2 1\n";
  for (int row = 1; row <= kRows; ++row) {
    text += "     ";
    // Counts down so that column 3 falls under the heading's 3, the seventh character.
    for (int column = kColumns; column >= 1; --column) {
      const int occupant = core.Occupant(row, column);
      text += ' ';
      text += occupant == kHuman ? 'h' : occupant == kComputer ? 'c' : '.';
    }
    text += "  ";
    text += kRowNumerals[row - 1];
    text += '\n';
  }
  return text;
}

}  // namespace kavelin
