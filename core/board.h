#pragma once

// The board's fixed geometry and the numbering schemes built on it. Every
// index counts from 1: rows 1..9 top to bottom, columns 1..3 right to left
// as drawn, orders 1 (front) .. 3 (back), pieces 1..9, cell codes 1..27.

#include <cassert>

namespace kavelin {

constexpr int kRows = 9;
constexpr int kColumns = 3;
constexpr int kOrders = 3;
constexpr int kPieces = kColumns * kOrders;
constexpr int kCells = kRows * kColumns;
constexpr int kMaxSteps = 6;

constexpr int kHuman = 1;     // 歩, starts on rows 7..9 and moves toward row 1
constexpr int kComputer = 2;  // と, starts on rows 1..3 and moves toward row 9
constexpr int kEmpty = 0;     // occupant of a free square

// A square of the board, or none when row is 0.
struct Square {
  int row = 0;
  int column = 0;
};

constexpr bool IsRow(int row) { return row >= 1 && row <= kRows; }
constexpr bool IsColumn(int column) { return column >= 1 && column <= kColumns; }
constexpr bool IsSide(int side) { return side == kHuman || side == kComputer; }
constexpr bool IsSquare(int row, int column) { return IsRow(row) && IsColumn(column); }

constexpr int OtherSide(int side) { return side == kHuman ? kComputer : kHuman; }

// Row change of one square forward for that side.
constexpr int Forward(int side) { return side == kHuman ? -1 : 1; }

constexpr int PieceNumber(int column, int order) { return (column - 1) * kOrders + order; }
constexpr int ColumnOfPiece(int k) { return (k - 1) / kOrders + 1; }
constexpr int OrderOfPiece(int k) { return (k - 1) % kOrders + 1; }

// Row of a piece whose step counter is 0.
constexpr int StartRow(int side, int order) { return side == kHuman ? 6 + order : 4 - order; }

// Row of that side's piece of the given order after it has advanced `steps`.
constexpr int RowAfter(int side, int order, int steps) {
  return StartRow(side, order) + Forward(side) * steps;
}

// Cell code 1..27: column 1 holds codes 1..9, column 3 codes 19..27.
constexpr int CellCode(int row, int column) { return (column - 1) * kRows + row; }
constexpr int RowOfCode(int code) { return (code - 1) % kRows + 1; }
constexpr int ColumnOfCode(int code) { return (code - 1) / kRows + 1; }

// The three rows where a side's pieces start; the opponent's goal.
constexpr bool IsHomeRow(int side, int row) {
  return side == kHuman ? row >= 7 && row <= 9 : row >= 1 && row <= 3;
}

// The rows a side's pieces must all reach to win: the opponent's home rows.
constexpr bool IsGoalRow(int side, int row) { return IsHomeRow(OtherSide(side), row); }

}  // namespace kavelin
