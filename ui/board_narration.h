// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a player who cannot see the board is told of one request: the moves
// in the order they were made and the texts that changed, in few words,
// "３七 → ３六、コンピュータ ２三 → ２四、あなたの番です". It is fed the
// calls the window gets from the game and keeps what happened since it was
// last read.

#include <string>
#include <string_view>
#include <vector>

#include "core/board.h"
#include "core/board_view.h"

namespace kavelin {

class Narration {
 public:
  void PieceShown(int side, int row, int column);
  void PieceHidden(int side, int row, int column);
  void Caption(Control control, std::string_view text);

  // What has happened since the last call, or "" when nothing has.
  std::string Take();

 private:
  std::vector<std::string> phrases_;
  // A piece's picture just hidden: the start of a move.
  int leavingSide_ = 0;
  Square leaving_;
  // A new game sets every picture; those calls are no moves.
  bool settingUp_ = false;
};

// A square as players write it: "３七".
std::string SquareText(int row, int column);

}  // namespace kavelin
