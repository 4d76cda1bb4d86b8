#pragma once

// The computer's choice as the turn cycle sees it. The program hands the core
// the real player at start-up; tests hand it a scripted one.

namespace kavelin {

class GameCore;

class ComputerPlayer {
 public:
  virtual ~ComputerPlayer() = default;

  // Entered from the computer's turn once `Movable` of the computer side has
  // been filled and at least one of its pieces can move. Moves exactly one
  // computer piece through core.ComMove; the core then hands the turn back.
  virtual void ChooseComMove(GameCore& core) = 0;
};

// Moves nothing: for a core that is only asked about its board.
class NoComputer final : public ComputerPlayer {
 public:
  void ChooseComMove(GameCore&) override {}
};

}  // namespace kavelin
