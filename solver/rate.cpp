// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "solver/rate.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <vector>

#include "solver/parallel.h"
#include "solver/rows.h"

namespace kavelin::solver {
namespace {

constexpr int kC = SideIndex(kComputer);
constexpr int kMaxMoves = kColumns * kMovesPerColumn;

// How many positions had n moves of which k keep the win, for level 1, and
// the same among the pieces with the highest Score, for level 2.
struct Counts {
  std::array<std::array<std::uint64_t, kMaxMoves + 1>, kMaxMoves + 1> level1{};
  std::array<std::array<std::uint64_t, kMaxMoves + 1>, kMaxMoves + 1> level2{};
  void Add(const Counts& other) {
    for (int n = 0; n <= kMaxMoves; ++n) {
      for (int k = 0; k <= kMaxMoves; ++k) {
        level1[n][k] += other.level1[n][k];
        level2[n][k] += other.level2[n][k];
      }
    }
  }
};

// A computer move out of a state, as the rate needs it: how far, the Score
// of the piece, and where the upside-down state it leads to stands in its
// steps class.
struct RatedMove {
  int distance = 0;
  int score = 0;
  int upsideDownRank = 0;
};

class Rater {
 public:
  explicit Rater(const Table& table)
      : table_(table), layout_(table.GetLayout()), states_(layout_.States()) {
    for (int id = 0; id < kColumnStates; ++id) {
      const ColumnState& state = states_[id];
      upsideDown_[id] = states_[state.mirror].rank;
      for (int k = 0; k < state.moveCount[kC]; ++k) {
        const ColumnMove& move = state.moves[kC][k];
        moves_[id].push_back(
            {move.distance, state.score[move.order - 1], states_[states_[move.to].mirror].rank});
      }
    }
  }

  // Every reachable position of the block with the computer to move that
  // it wins. A move's successor, with the human to move, is worth what its
  // upside-down board is worth with the computer to move: the same block
  // of the layers above, at the row and element of the upside-down states.
  void RateBlock(int layer, const Block& block, Counts& counts) const {
    const int s1 = block.steps[0];
    const int s2 = block.steps[1];
    const int s3 = block.steps[2];
    const int n2 = block.size[1];
    const std::uint8_t* wins = table_.wins.data();
    const std::uint64_t base = layout_.BitStart(layer) + block.bitOffset;
    const auto upBlock = [&](int d1, int d2, int d3) {
      return layout_.Find(s1 + d1, s2 + d2, s3 + d3);
    };
    const auto rowOf = [&](const Block& of, int rank1, int rank2) {
      return wins + layout_.BitStart(of.steps[0] + of.steps[1] + of.steps[2]) + of.bitOffset +
             (static_cast<std::uint64_t>(rank1) * of.size[1] + rank2) * of.rowBytes;
    };
    for (std::uint64_t row = 0; row < block.rows; ++row) {
      const int id1 = states_.IdOf(s1, static_cast<int>(row / n2));
      const int id2 = states_.IdOf(s2, static_cast<int>(row % n2));
      const std::uint8_t* reach = table_.reach.data() + base + row * block.rowBytes;
      const std::uint8_t* won = wins + base + row * block.rowBytes;
      // The successors' rows for moves in columns 1 and 2, with their Scores.
      std::array<const std::uint8_t*, 2 * kMovesPerColumn> rows{};
      std::array<int, 2 * kMovesPerColumn> rowScores{};
      int rowMoves = 0;
      for (const RatedMove& move : moves_[id1]) {
        rows[rowMoves] =
            rowOf(*upBlock(move.distance, 0, 0), move.upsideDownRank, upsideDown_[id2]);
        rowScores[rowMoves++] = move.score;
      }
      for (const RatedMove& move : moves_[id2]) {
        rows[rowMoves] =
            rowOf(*upBlock(0, move.distance, 0), upsideDown_[id1], move.upsideDownRank);
        rowScores[rowMoves++] = move.score;
      }
      std::array<const std::uint8_t*, 5> rows3{};
      for (int d = 1; d <= 4; ++d) {
        const Block* above = upBlock(0, 0, d);
        if (above != nullptr) rows3[d] = rowOf(*above, upsideDown_[id1], upsideDown_[id2]);
      }
      for (int element = 0; element < block.size[2]; ++element) {
        if (!GetBit(reach, element) || !GetBit(won, element)) continue;
        const int id3 = states_.IdOf(s3, element);
        const int upsideDown3 = upsideDown_[id3];
        std::array<bool, kMaxMoves> keeps{};
        std::array<int, kMaxMoves> score{};
        int moves = 0;
        // A move keeps the win when the human, to move after it, loses.
        for (int k = 0; k < rowMoves; ++k) {
          keeps[moves] = !GetBit(rows[k], upsideDown3);
          score[moves++] = rowScores[k];
        }
        for (const RatedMove& move : moves_[id3]) {
          keeps[moves] = !GetBit(rows3[move.distance], move.upsideDownRank);
          score[moves++] = move.score;
        }
        Tally(keeps, score, moves, counts);
      }
    }
  }

 private:
  static void Tally(const std::array<bool, kMaxMoves>& keeps,
                    const std::array<int, kMaxMoves>& score, int moves, Counts& counts) {
    if (moves == 0) return;  // a pass: nothing to choose
    int best = 0;
    for (int i = 0; i < moves; ++i) best = std::max(best, score[i]);
    int kept = 0;
    int top = 0;
    int topKept = 0;
    for (int i = 0; i < moves; ++i) {
      kept += keeps[i] ? 1 : 0;
      if (score[i] != best) continue;
      ++top;
      topKept += keeps[i] ? 1 : 0;
    }
    ++counts.level1[moves][kept];
    ++counts.level2[top][topKept];
  }

  const Table& table_;
  const Layout& layout_;
  const ColumnStates& states_;
  std::array<int, kColumnStates> upsideDown_{};
  std::array<std::vector<RatedMove>, kColumnStates> moves_;
};

// The chance that a uniform draw among n keeps the win, over all positions.
double Chance(const std::array<std::array<std::uint64_t, kMaxMoves + 1>, kMaxMoves + 1>& counts,
              std::uint64_t positions) {
  double sum = 0;
  for (int n = 1; n <= kMaxMoves; ++n) {
    for (int k = 0; k <= n; ++k) {
      sum += static_cast<double>(counts[n][k]) * k / n;
    }
  }
  return positions == 0 ? 0 : sum / static_cast<double>(positions);
}

}  // namespace

LevelRates RateLevels(const Table& table, int threads,
                      const std::function<void(std::string_view phase, std::uint64_t done,
                                               std::uint64_t total)>& progress) {
  const Layout& layout = table.GetLayout();
  const Rater rater(table);
  Counts total;
  std::mutex mutex;
  std::uint64_t cells = 0;
  for (int layer = layout.FirstLayer(); layer <= kLastLayer; ++layer)
    cells += layout.LayerCells(layer);
  std::uint64_t done = 0;
  for (int layer = layout.FirstLayer(); layer <= kLastLayer; ++layer) {
    const std::vector<Block>& blocks = layout.Blocks(layer);
    ParallelFor(threads, blocks.size(), [&](std::size_t index, int) {
      Counts counts;
      rater.RateBlock(layer, blocks[index], counts);
      const std::lock_guard<std::mutex> lock(mutex);
      total.Add(counts);
    });
    done += layout.LayerCells(layer);
    if (progress) progress("rating the levels", done, cells);
  }
  LevelRates rates;
  for (int n = 1; n <= kMaxMoves; ++n) {
    for (int k = 0; k <= n; ++k) rates.positions += total.level1[n][k];
  }
  for (int n = 1; n <= kMaxMoves; ++n) rates.level2Never += total.level2[n][0];
  rates.level1Keeps = Chance(total.level1, rates.positions);
  rates.level2Keeps = Chance(total.level2, rates.positions);
  return rates;
}

}  // namespace kavelin::solver
