#include "solver/rate.h"

#include <array>
#include <mutex>
#include <vector>

#include "solver/parallel.h"

namespace kavelin::solver {
namespace {

constexpr int kH = SideIndex(kHuman);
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
        level1[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)] += other.level1[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
        level2[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)] += other.level2[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
      }
    }
  }
};

bool GetBit(const std::vector<std::uint8_t>& bytes, std::uint64_t byte, int bit) {
  return (bytes[byte] >> bit & 1) != 0;
}

class Rater {
 public:
  explicit Rater(const Table& table) : table_(table), layout_(table.GetLayout()), states_(layout_.States()) {}

  void RateBlock(int layer, const Block& block, Counts& counts) const {
    const std::uint64_t base = layout_.BitStart(layer) + block.bitOffset;
    for (std::uint64_t row = 0; row < block.rows; ++row) {
      for (int element = 0; element < block.size[2]; ++element) {
        const std::uint64_t byte = base + row * block.rowBytes + static_cast<std::uint64_t>(element / 8);
        if (!GetBit(table_.reach, byte, element % 8) || !GetBit(table_.wins, byte, element % 8)) continue;
        RatePosition(layout_.BoardAt({layer, &block, row, element}), counts);
      }
    }
  }

 private:
  // Whether the human, to move on `board`, loses: the computer to move on
  // the board upside down loses.
  bool HumanLoses(const Board& board) const {
    const Place place = layout_.Locate(layout_.Mirror(board));
    return !GetBit(table_.wins, layout_.BitStart(place.layer) + place.BitByte(), place.Bit());
  }

  void RatePosition(const Board& board, Counts& counts) const {
    std::array<bool, kMaxMoves> keeps{};
    std::array<int, kMaxMoves> score{};
    int moves = 0;
    for (int column = 0; column < kColumns; ++column) {
      const ColumnState& state = states_[board[static_cast<std::size_t>(column)]];
      for (int k = 0; k < state.moveCount[kC]; ++k) {
        const ColumnMove& move = state.moves[kC][static_cast<std::size_t>(k)];
        Board after = board;
        after[static_cast<std::size_t>(column)] = move.to;
        keeps[static_cast<std::size_t>(moves)] = HumanLoses(after);
        score[static_cast<std::size_t>(moves)] = state.score[static_cast<std::size_t>(move.order - 1)];
        ++moves;
      }
    }
    if (moves == 0) return;  // a pass: nothing to choose
    int best = 0;
    for (int i = 0; i < moves; ++i) best = std::max(best, score[static_cast<std::size_t>(i)]);
    int kept = 0;
    int top = 0;
    int topKept = 0;
    for (int i = 0; i < moves; ++i) {
      kept += keeps[static_cast<std::size_t>(i)] ? 1 : 0;
      if (score[static_cast<std::size_t>(i)] != best) continue;
      ++top;
      topKept += keeps[static_cast<std::size_t>(i)] ? 1 : 0;
    }
    ++counts.level1[static_cast<std::size_t>(moves)][static_cast<std::size_t>(kept)];
    ++counts.level2[static_cast<std::size_t>(top)][static_cast<std::size_t>(topKept)];
  }

  const Table& table_;
  const Layout& layout_;
  const ColumnStates& states_;
};

// The chance that a uniform draw among n keeps the win, over all positions.
double Chance(const std::array<std::array<std::uint64_t, kMaxMoves + 1>, kMaxMoves + 1>& counts,
              std::uint64_t positions) {
  double sum = 0;
  for (int n = 1; n <= kMaxMoves; ++n) {
    for (int k = 0; k <= n; ++k) {
      sum += static_cast<double>(counts[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)]) * k / n;
    }
  }
  return positions == 0 ? 0 : sum / static_cast<double>(positions);
}

}  // namespace

LevelRates RateLevels(const Table& table, int threads,
                      const std::function<void(std::string_view phase, std::uint64_t done, std::uint64_t total)>& progress) {
  const Layout& layout = table.GetLayout();
  const Rater rater(table);
  Counts total;
  std::mutex mutex;
  std::uint64_t cells = 0;
  for (int layer = layout.FirstLayer(); layer <= kLastLayer; ++layer) cells += layout.LayerCells(layer);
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
    for (int k = 0; k <= n; ++k) rates.positions += total.level1[static_cast<std::size_t>(n)][static_cast<std::size_t>(k)];
  }
  for (int n = 1; n <= kMaxMoves; ++n) rates.level2Never += total.level2[static_cast<std::size_t>(n)][0];
  rates.level1Keeps = Chance(total.level1, rates.positions);
  rates.level2Keeps = Chance(total.level2, rates.positions);
  return rates;
}

}  // namespace kavelin::solver
