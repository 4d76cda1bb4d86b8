#pragma once

// The game itself: the board held as 18 step counters, the move rule and the
// turn cycle. It changes what is shown only through the BoardView it is given
// and asks the ComputerPlayer for the computer's moves.

#include <array>

#include "core/board_view.h"
#include "core/computer_player.h"
#include "core/game_state.h"

namespace kavelin {

class GameCore {
 public:
  GameCore(BoardView& view, ComputerPlayer& computer) : view_(view), computer_(computer) {}
  GameCore(const GameCore&) = delete;
  GameCore& operator=(const GameCore&) = delete;

  // Read only: the state changes through the operations below.
  const GameState& State() const { return state_; }
  // `Ban` and `Movable` of the computer turn in progress, or of the last one.
  const TurnTables& Tables() const { return tables_; }

  // ---- Board (board.cpp) ----

  // Row 1..9 of that side's piece k, from its counter.
  int RowOf(int side, int k) const;
  // Number 1..9 of that side's piece on (row, column), or 0 when none is there.
  int PieceOn(int side, int row, int column) const;
  // kHuman, kComputer or kEmpty.
  int Occupant(int row, int column) const;
  // The squares of that side's pieces that can move now, top row first and
  // then by column; returns how many of `squares` it filled.
  int MovableSquares(int side, std::array<Square, kPieces>& squares) const;

  // The computer's strength for its next choices: false, changing nothing,
  // for any level but 1 or 2.
  bool SetLevel(int level);
  // Who moves first in the next game that GameStart begins.
  void SetYouFirst(bool youFirst);
  // Stands the board on the counters of `position` with `side` to move, as
  // a game in progress, or as a game over when the other side's goal is
  // complete (its last move won); Level and YouFirst stay. False, changing nothing, when the counters
  // cannot stand on the board (off 0..6, two pieces on one square, a side's
  // pieces out of their order), for a side that is neither, or during a
  // computer turn. The pictures are not touched: a caller that shows the
  // board sets them.
  bool StartFrom(const GameState& position, int side);

  // Whether every piece of that side stands in its goal rows.
  bool GoalComplete(int side) const;

  // Drops any game in progress, resets the counters and all 54 pictures to
  // the start position and hands over the first turn by YouFirst. Leaves
  // Level, YouFirst and the computer-pass text alone. Refused while a
  // computer turn is in progress (it can only be reached then from inside
  // the pass message).
  void GameStart();

  // ---- Move rule (move_rule.cpp) ----

  // Destination row of that side's piece on (row, column), or 0 when it
  // cannot move or no piece of that side stands there. Reads the board only.
  int LandingRow(int side, int row, int column) const;
  // Moves the human piece on (row, column) by the rule; false, changing
  // nothing, when there is none or it cannot move.
  bool HumanMove(int row, int column);
  // Moves the computer piece on the square of that cell code if this turn's
  // `Movable` flags it; false, changing nothing, for any other code.
  bool ComMove(int code);
  // Clears `Ban` and `Movable` of both sides, then fills `Ban` from the board.
  void SnapshotBan();
  // Sets `Movable` of that side, for the pieces that `Ban` records, from the
  // board as it stands: rows 1..8 for the computer, 2..9 for the human.
  void FillMovable(int side);

  // ---- Turn cycle (turn_cycle.cpp) ----

  // The human's move request from a click on a piece picture. Taken only
  // while a game is on and the human is to move; a refused request changes
  // nothing. The computer's whole answer is made before it returns.
  void PieceClick(int row, int column);
  // The computer's turn, including every further turn after a human pass.
  // Returns at once unless a game is on and the computer is to move.
  void ToCalc();

 private:
  enum class TurnEnd { kHumanToMove, kHumanPassed, kOver };

  void MovePiece(int side, int row, int destination, int column);
  TurnEnd ComputerTurn();
  void EndGame(std::string_view result);
  bool GoalCompleteInBan(int side) const;
  int SumMovable(int side) const;

  BoardView& view_;
  ComputerPlayer& computer_;
  GameState state_;
  TurnTables tables_;
  bool inTurn_ = false;
};

}  // namespace kavelin
