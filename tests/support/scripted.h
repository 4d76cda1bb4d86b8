#pragma once

// Scripted stand-ins for chance and for the computer's choice.

#include <cstddef>
#include <vector>

#include "computer/random_source.h"
#include "core/computer_player.h"
#include "core/game_core.h"

namespace kavelin::testing {

// Gives the listed draws in order, then starts over. Counts reseeds.
class ScriptedRandom final : public RandomSource {
 public:
  explicit ScriptedRandom(std::vector<int> draws) : draws_(std::move(draws)) {}
  void ReseedFromClock() override { ++reseeds; }
  int RandomBelow(int n) override {
    ++drawn;
    const int value = draws_.empty() ? 0 : draws_[next_++ % draws_.size()];
    return value < n ? value : n - 1;
  }
  int reseeds = 0;
  int drawn = 0;

 private:
  std::vector<int> draws_;
  std::size_t next_ = 0;
};

// Plays the listed cell codes, one per computer turn, as the real player
// would: through ComMove.
class ScriptedComputer final : public ComputerPlayer {
 public:
  explicit ScriptedComputer(std::vector<int> codes = {}) : codes_(std::move(codes)) {}
  void ChooseComMove(GameCore& core) override {
    ++calls;
    if (next_ < codes_.size()) core.ComMove(codes_[next_++]);
  }
  int calls = 0;

 private:
  std::vector<int> codes_;
  std::size_t next_ = 0;
};

}  // namespace kavelin::testing
