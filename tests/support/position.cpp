/*
 * Converts between text pictures of a board and the step counters a game state holds. SetPosition
 * splits a picture with Rows, works out the counters column by column in local arrays and writes
 * them to the state once every column has passed. StartFrom fills a fresh state this way and hands
 * it to a core, while Picture reads a core back square by square. Normalised brings a hand-written
 * picture to Picture's single-space form, so that the two compare as plain strings.
 */
#include "tests/support/position.h"

#include <array>
#include <vector>

namespace kavelin::testing {
namespace {

std::vector<std::string> Rows(std::string_view picture) {
  std::vector<std::string> rows;
  std::string row;
  for (char ch : picture) {
    // A slash ends a row just as white space does. Runs of separators add no empty rows, so "ccc /
    // ccc" gives two.
    if (ch == ' ' || ch == '\n' || ch == '\t' || ch == '/') {
      if (!row.empty()) rows.push_back(row);
      row.clear();
    } else {
      row += ch;
    }
  }
  if (!row.empty()) rows.push_back(row);
  return rows;
}

}  // namespace

std::string SetPosition(GameState& state, std::string_view picture) {
  const std::vector<std::string> rows = Rows(picture);
  if (rows.size() != kRows) return "expected 9 rows, got " + std::to_string(rows.size());
  PieceArray human;
  PieceArray computer;
  for (int column = 1; column <= kColumns; ++column) {
    int humans = 0;
    int computers = 0;
    // The human's front piece is its topmost one, the computer's its lowest.
    for (int row = 1; row <= kRows; ++row) {
      const std::string& line = rows[row - 1];
      if (line.size() != kColumns) return "row " + std::to_string(row) + " is not 3 wide";
      const char ch = line[kColumns - column];
      if (ch == 'h') {
        ++humans;
        // A piece too many ends the scan with the count above kOrders, which the check after both
        // scans reports.
        if (humans > kOrders) break;
        // Human pieces advance toward row 1, so steps are start row minus present row: a front
        // piece that starts on row 7 and stands on row 5 has made 2. The computer's subtraction
        // runs the other way.
        human[PieceNumber(column, humans)] = StartRow(kHuman, humans) - row;
      } else if (ch != 'c' && ch != '.') {
        return std::string("unknown square '") + ch + "'";
      }
    }
    for (int row = kRows; row >= 1; --row) {
      if (rows[row - 1][kColumns - column] != 'c') continue;
      ++computers;
      if (computers > kOrders) break;
      computer[PieceNumber(column, computers)] = row - StartRow(kComputer, computers);
    }
    if (humans != kOrders || computers != kOrders) {
      return "column " + std::to_string(column) + " needs 3 pieces of each side";
    }
    for (int order = 1; order <= kOrders; ++order) {
      const int k = PieceNumber(column, order);
      if (human[k] < 0 || human[k] > kMaxSteps || computer[k] < 0 || computer[k] > kMaxSteps) {
        return "column " + std::to_string(column) + " has a piece behind its start";
      }
    }
  }
  state.HumanSteps = human;
  state.ComSteps = computer;
  return {};
}

std::string StartFrom(GameCore& core, std::string_view picture, int side) {
  GameState position;
  std::string problem = SetPosition(position, picture);
  // The core is asked only if the picture was sound, so a faulty picture leaves it as it was.
  if (problem.empty() && !core.StartFrom(position, side)) problem = "the core refused the position";
  return problem;
}

std::string Picture(const GameCore& core) {
  std::string text;
  for (int row = 1; row <= kRows; ++row) {
    if (row > 1) text += ' ';
    for (int column = kColumns; column >= 1; --column) {
      const int occupant = core.Occupant(row, column);
      text += occupant == kHuman ? 'h' : occupant == kComputer ? 'c' : '.';
    }
  }
  return text;
}

std::string WithColumn1(std::string_view column1) {
  constexpr std::string_view kQuiet = "ccc...hhh";
  std::string picture;
  for (int row = 0; row < kRows; ++row) {
    if (row > 0) picture += ' ';
    picture += kQuiet[row];
    picture += kQuiet[row];
    // Columns 3 and 2 take the quiet square and column 1 comes last: "cc.c..hhh" makes row 3 "cc."
    // and row 4 "..c". A column given too short is filled with '?', which SetPosition refuses;
    // characters past the ninth are ignored.
    picture += row < static_cast<int>(column1.size()) ? column1[row] : '?';
  }
  return picture;
}

std::string Normalised(std::string_view picture) {
  std::string text;
  for (const std::string& row : Rows(picture)) {
    if (!text.empty()) text += ' ';
    text += row;
  }
  return text;
}

}  // namespace kavelin::testing
