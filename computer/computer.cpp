/*
 * Plays the computer's turn by trial: a cell code is picked blindly or by score, and the core's
 * reply to it decides whether another pass is needed.
 */
#include "computer/computer.h"

#include "computer/level2.h"
#include "core/game_core.h"

namespace kavelin {
namespace {

// Level 1 draws from 0..27; 0 and the row-9 codes never move a piece.
constexpr int kBlindCodes = kCells + 1;

bool AnyComputerPieceCanMove(const TurnTables& tables) {
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (tables.Movable(kComputer, row, column) == 1) return true;
    }
  }
  return false;
}

}  // namespace

void Computer::ChooseComMove(GameCore& core) {
  if (!AnyComputerPieceCanMove(core.Tables())) return;
  random_.ReseedFromClock();
  bool moved = false;
  while (!moved) {
    ++choicePasses_;
    // Any level but 2 draws blindly. A level 2 pick can also be 0, when no piece scores.
    const int target =
        core.State().Level == 2 ? Level2Target(core, random_) : random_.RandomBelow(kBlindCodes);
    moved = core.ComMove(target);
  }
}

}  // namespace kavelin
