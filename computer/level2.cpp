// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "computer/level2.h"

namespace kavelin {
namespace {

constexpr int kBackOrder = 3;

int TableScore(int gap, bool canMove, bool backLeftHome, bool humanTwoAhead, bool humanThreeAhead) {
  if (!canMove) return 0;
  if (gap == 1) {
    if (!humanTwoAhead) return 5;  // jump over one
    if (humanThreeAhead) return backLeftHome ? 9 : 8;
    return backLeftHome ? 7 : 6;
  }
  if (gap == -1) return 4;  // past every human piece of the column
  if (gap == 2) return 2;   // onto the square just in front of a human piece
  return backLeftHome ? 3 : 4;
}

}  // namespace

Level2Scores ScoreComPieces(const GameCore& core) {
  const GameState& state = core.State();
  const TurnTables& tables = core.Tables();
  Level2Scores result;
  result.Gap.Fill(-1);
  for (int column = 1; column <= kColumns; ++column) {
    // Human pieces from back to front, so the nearest one below is written last.
    for (int a = kOrders; a >= 1; --a) {
      const int kc = PieceNumber(column, a);
      for (int b = kOrders; b >= 1; --b) {
        const int kh = PieceNumber(column, b);
        const int d = a + b + 2 - state.ComSteps[kc] - state.HumanSteps[kh];
        if (d > 0) result.Gap[kc] = d;
      }
    }

    const bool backLeftHome = state.HumanSteps[PieceNumber(column, kBackOrder)] != 0;
    for (int a = 1; a <= kOrders; ++a) {
      const int k = PieceNumber(column, a);
      const int row = RowAfter(kComputer, a, state.ComSteps[k]);
      const bool canMove = tables.Movable(kComputer, row, column) == 1;
      const int gap = result.Gap[k];
      // A jump's landing square is on the board, so these rows are too.
      const bool twoAhead = canMove && gap == 1 && tables.Ban(kHuman, row + 2, column) == 1;
      const bool threeAhead = twoAhead && tables.Ban(kHuman, row + 3, column) == 1;
      result.Score[k] = TableScore(gap, canMove, backLeftHome, twoAhead, threeAhead);
    }

    // The back piece stays home until the computer is two squares ahead in
    // this column, unless nothing else can move.
    int humanTotal = 0;
    int computerTotal = 0;
    for (int order = 1; order <= kOrders; ++order) {
      humanTotal += state.HumanSteps[PieceNumber(column, order)];
      computerTotal += state.ComSteps[PieceNumber(column, order)];
    }
    const int back = PieceNumber(column, kBackOrder);
    if (state.ComSteps[back] == 0 && 3 * humanTotal + 5 > 3 * computerTotal) result.Score[back] = 1;
  }
  return result;
}

int PickBest(const PieceArray& score, RandomSource& random) {
  int pick = 0;
  for (int j = 1; j <= 9; ++j) {
    PieceArray tried;
    int triedCount = 0;
    while (triedCount < kPieces) {
      const int d = 1 + random.RandomBelow(kPieces);
      if (tried[d] == 0) {
        tried[d] = 1;
        ++triedCount;
      }
      if (score[d] == j) pick = d;
    }
  }
  return pick;
}

int Level2Target(const GameCore& core, RandomSource& random) {
  const int pick = PickBest(ScoreComPieces(core).Score, random);
  if (pick == 0) return 0;
  const int row = core.RowOf(kComputer, pick);
  return CellCode(row, ColumnOfPiece(pick));
}

}  // namespace kavelin
