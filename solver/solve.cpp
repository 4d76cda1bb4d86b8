#include "solver/solve.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/turn_order.h"
#include "solver/parallel.h"
#include "solver/rows.h"

namespace kavelin::solver {
namespace {

// A layer and the four that a move of 1..4 squares leads to.
constexpr int kWindow = 5;
constexpr int kMaxDistance = 4;
constexpr int kH = SideIndex(kHuman);
constexpr int kC = SideIndex(kComputer);
// The largest steps class has 102 states; a row of one is never longer.
constexpr int kMaxRow = 128;

// What a kernel needs of one column state, found by its steps class and
// rank: up to three moves of one side (out of the state, or into it), each
// as its distance (0 for a slot left unused) and the rank of the state at
// the other end.
struct Element {
  std::array<std::uint8_t, kMovesPerColumn> distance{};
  std::array<std::uint8_t, kMovesPerColumn> rank{};
  std::uint8_t mirror = 0;  // rank of the upside-down state
  bool anyMove = false;     // the side has a move in the column
  std::array<bool, 2> home{};
};
using Elements = std::array<std::vector<Element>, kStepClasses>;

enum class Direction { kOut, kIn };

Elements MakeElements(const ColumnStates& states, int side, Direction direction) {
  Elements table;
  const std::size_t s = SideIndex(side);
  for (int steps = 0; steps < kStepClasses; ++steps) {
    for (int rank = 0; rank < states.ClassSize(steps); ++rank) {
      const int id = states.IdOf(steps, rank);
      const ColumnState& state = states[id];
      Element element;
      element.mirror = static_cast<std::uint8_t>(states[state.mirror].rank);
      element.home = state.home;
      element.anyMove = state.moveCount[s] > 0;
      const std::vector<ColumnMove> moves =
          direction == Direction::kIn
              ? states.MovesInto(id, side)
              : std::vector<ColumnMove>(state.moves[s].begin(), state.moves[s].begin() + state.moveCount[s]);
      for (std::size_t k = 0; k < moves.size(); ++k) {
        element.distance[k] = static_cast<std::uint8_t>(moves[k].distance);
        element.rank[k] = static_cast<std::uint8_t>(states[direction == Direction::kOut ? moves[k].to : moves[k].from].rank);
      }
      table[steps].push_back(element);
    }
  }
  return table;
}

// Calls visit(steps, rank, distance, rank at the other end) for every move
// of the table.
template <class Visit>
void ForEachMove(const Elements& elements, Visit visit) {
  for (int steps = 0; steps < kStepClasses; ++steps) {
    const std::vector<Element>& list = elements[steps];
    for (int rank = 0; rank < static_cast<int>(list.size()); ++rank) {
      for (int k = 0; k < kMovesPerColumn && list[rank].distance[k] != 0; ++k) {
        visit(steps, rank, list[rank].distance[k], list[rank].rank[k]);
      }
    }
  }
}

// Per steps class and distance, a gather from the ranks at the other end of
// the moves to the ranks of the class.
using Gathers = std::array<std::array<BitGather, kMaxDistance + 1>, kStepClasses>;

Gathers MakeGathers(const Elements& elements) {
  Gathers gathers;
  ForEachMove(elements, [&](int steps, int rank, int distance, int other) { gathers[steps][distance].Add(other, rank); });
  return gathers;
}

// The moves of each class by distance, as (rank, rank at the other end).
using MoveLists = std::array<std::array<std::vector<std::array<std::uint8_t, 2>>, kMaxDistance + 1>, kStepClasses>;

MoveLists MakeMoveLists(const Elements& elements) {
  MoveLists lists;
  ForEachMove(elements, [&](int steps, int rank, int distance, int other) {
    lists[steps][distance].push_back({static_cast<std::uint8_t>(rank), static_cast<std::uint8_t>(other)});
  });
  return lists;
}

class Solver {
 public:
  Solver(Table& table, const SolveOptions& options);
  void Run();

 private:
  // Per column and distance: the block a move there leads to (way +1) or
  // comes from (way -1); nullptr where the game has none.
  using Neighbours = std::array<std::array<const Block*, kMaxDistance + 1>, kColumns>;
  Neighbours Around(const Block& block, int way) const;

  void Backward();
  void KeysBlock(int layer, const Block& block, std::vector<std::uint8_t>& keys);
  void WinsBlock(int layer, const Block& block, std::vector<Bits>& wins);
  void Forward();
  void ReachBlock(int layer, const Block& block, std::vector<std::uint8_t>& either,
                  std::array<std::uint64_t, 2>& counts);
  void Report(std::string_view phase, std::uint64_t done, std::uint64_t total) const {
    if (options_.progress) options_.progress(phase, done, total);
  }
  static const Element& Of(const Elements& table, int steps, int rank) { return table[steps][rank]; }
  // How the turn of the side with index `mover` begins in each position of
  // a row, by the game's own order: columns 1 and 2 as a and b, elements of
  // a table of the mover's moves; column 3's states by their steps class.
  TurnStart<Bits> TurnOfRow(int mover, const Element& a, const Element& b, int s3) const {
    const int opponent = 1 - mover;
    const Bits none;
    const Bits opponentGoal = a.home[opponent] && b.home[opponent] ? home_[opponent][s3] : none;
    const Bits canMove = a.anyMove || b.anyMove ? ~none : ~noMove_[mover][s3];
    return StartOfTurn(opponentGoal, canMove);
  }
  // Calls visit(row, upside-down row, a, b) for each row of the block where
  // the computer has no move in columns 1 and 2 (a and b, their elements):
  // elsewhere TurnOfRow finds no pass.
  template <class Visit>
  void ForEachRowWithoutMoves(const Block& block, Visit visit) const {
    for (int i1 = 0; i1 < block.size[0]; ++i1) {
      const Element& a = Of(computerOut_, block.steps[0], i1);
      for (int i2 = 0; i2 < block.size[1] && !a.anyMove; ++i2) {
        const Element& b = Of(computerOut_, block.steps[1], i2);
        if (b.anyMove) continue;
        const auto size2 = static_cast<std::uint64_t>(block.size[1]);
        visit(static_cast<std::uint64_t>(i1) * size2 + i2, a.mirror * size2 + b.mirror, a, b);
      }
    }
  }
  std::uint64_t UpsideDownRow(const Block& block, std::uint64_t row) const {
    const auto size2 = static_cast<std::uint64_t>(block.size[1]);
    return static_cast<std::uint64_t>(Of(computerOut_, block.steps[0], static_cast<int>(row / size2)).mirror) * size2 +
           Of(computerOut_, block.steps[1], static_cast<int>(row % size2)).mirror;
  }

  Table& table_;
  const Layout& layout_;
  const ColumnStates& states_;
  const SolveOptions& options_;
  int lowest_ = 0;
  // The computer's moves out of each state, and each side's moves into it.
  const Elements computerOut_;
  const std::array<Elements, 2> into_;
  const MoveLists computerOutLists_;
  // Lost for the human after a computer move in column 3, gathered from a
  // row above; reached after a move of each side in column 3, gathered from
  // a row below.
  const Gathers lost3_;
  const std::array<Gathers, 2> reach3_;
  // Per steps class: a row of the class turned upside down.
  std::array<BitGather, kStepClasses> upsideDown_;
  // Per side index and steps class: the states where the side has no move,
  // and where its pieces are all home.
  std::array<std::array<Bits, kStepClasses>, 2> noMove_{};
  std::array<std::array<Bits, kStepClasses>, 2> home_{};

  // Values with the human to move of the layers a move can reach: keys,
  // or wins in the bit packing.
  std::array<std::vector<std::uint8_t>, kWindow> window_;
  // Reached from the start where the human moves first, of the layers a
  // move can come from: per row of the layer, with the human to move, then
  // with the computer to move.
  std::array<std::vector<Bits>, kWindow> reachWindow_;
  // The start with the computer to move: its key, or whether it wins.
  std::uint8_t startValue_ = 0;
};

Solver::Solver(Table& table, const SolveOptions& options)
    : table_(table),
      layout_(table.GetLayout()),
      states_(layout_.States()),
      options_(options),
      computerOut_(MakeElements(states_, kComputer, Direction::kOut)),
      into_{MakeElements(states_, kHuman, Direction::kIn), MakeElements(states_, kComputer, Direction::kIn)},
      computerOutLists_(MakeMoveLists(computerOut_)),
      lost3_(MakeGathers(computerOut_)),
      reach3_{MakeGathers(into_[kH]), MakeGathers(into_[kC])} {
  for (int steps = 0; steps < kStepClasses; ++steps) {
    for (int rank = 0; rank < states_.ClassSize(steps); ++rank) {
      const ColumnState& state = states_[states_.IdOf(steps, rank)];
      upsideDown_[steps].Add(states_[state.mirror].rank, rank);
      for (int sideIndex = 0; sideIndex < 2; ++sideIndex) {
        noMove_[sideIndex][steps].SetIf(rank, state.moveCount[sideIndex] == 0);
        home_[sideIndex][steps].SetIf(rank, state.home[sideIndex]);
      }
    }
  }
}

Solver::Neighbours Solver::Around(const Block& block, int way) const {
  const int s1 = block.steps[0];
  const int s2 = block.steps[1];
  const int s3 = block.steps[2];
  Neighbours neighbours{};
  for (int d = 1; d <= kMaxDistance; ++d) {
    neighbours[0][d] = layout_.Find(s1 + way * d, s2, s3);
    neighbours[1][d] = layout_.Find(s1, s2 + way * d, s3);
    neighbours[2][d] = layout_.Find(s1, s2, s3 + way * d);
  }
  return neighbours;
}

void Solver::Run() {
  const bool whole = options_.lowestLayer < 0 || options_.lowestLayer <= layout_.FirstLayer();
  lowest_ = whole ? layout_.FirstLayer() : std::min(options_.lowestLayer, kLastLayer);
  table_.lowestLayer = lowest_;
  table_.hasPlies = options_.plies && options_.keepKeys;
  table_.wins.assign(layout_.TotalBitBytes() - layout_.BitStart(lowest_) + kReadSlack, 0);
  if (table_.hasPlies) table_.keys.assign(layout_.TotalCells() - layout_.CellStart(lowest_), 0);
  Backward();
  if (whole) Forward();
}

void Solver::Backward() {
  const bool keys = options_.plies;
  std::uint64_t slotSize = 0;
  std::uint64_t total = 0;
  for (int layer = lowest_; layer <= kLastLayer; ++layer) {
    slotSize = std::max(slotSize, keys ? layout_.LayerCells(layer) : layout_.LayerBitBytes(layer) + kReadSlack);
    total += layout_.LayerCells(layer);
  }
  for (auto& slot : window_) slot.assign(slotSize, 0);
  const auto workers = std::max(options_.threads, 1);
  std::vector<std::vector<std::uint8_t>> keyScratch(workers);
  std::vector<std::vector<Bits>> winScratch(workers);
  std::uint64_t done = 0;
  for (int layer = kLastLayer; layer >= lowest_; --layer) {
    const std::vector<Block>& blocks = layout_.Blocks(layer);
    ParallelFor(options_.threads, blocks.size(), [&](std::size_t index, int worker) {
      if (keys) {
        KeysBlock(layer, blocks[index], keyScratch[worker]);
      } else {
        WinsBlock(layer, blocks[index], winScratch[worker]);
      }
    });
    done += layout_.LayerCells(layer);
    Report("solving", done, total);
  }
  for (auto& slot : window_) std::vector<std::uint8_t>().swap(slot);
  const bool computerWins = keys ? MoverWins(startValue_) : startValue_ != 0;
  // The start stands the same upside down, so it is worth as much to
  // whichever side moves first.
  table_.facts[kC].value = {computerWins ? kComputer : kHuman, keys ? Plies(startValue_) : -1};
  table_.facts[kH].value = {computerWins ? kHuman : kComputer, table_.facts[kC].value.plies};
}

// The keys of one block with the computer to move, from the keys of the
// layers above with the human to move; then the block turned upside down
// into the window, where it stands for the human to move.
void Solver::KeysBlock(int layer, const Block& block, std::vector<std::uint8_t>& keys) {
  const int s1 = block.steps[0];
  const int s2 = block.steps[1];
  const int s3 = block.steps[2];
  const int n2 = block.size[1];
  const int n3 = block.size[2];
  const auto slot = [&](int at) { return window_[at % kWindow].data(); };
  const Neighbours up = Around(block, +1);
  const auto& moves3 = computerOutLists_[s3];
  // Packing reads a few bytes past the last row.
  keys.resize(block.Cells() + 8);

  for (int i1 = 0; i1 < block.size[0]; ++i1) {
    const Element& a = Of(computerOut_, s1, i1);
    for (int i2 = 0; i2 < n2; ++i2) {
      const Element& b = Of(computerOut_, s2, i2);
      const std::uint64_t row = static_cast<std::uint64_t>(i1) * n2 + i2;
      std::array<std::uint8_t, kMaxRow> best;
      std::fill_n(best.begin(), n3, 0xFF);
      const auto joinRow = [&](const std::uint8_t* from) {
        std::uint8_t* __restrict into = best.data();
        for (int i = 0; i < n3; ++i) into[i] = std::min(into[i], from[i]);
      };
      // A move in column 1 or 2 leads the whole row to one row above.
      for (int k = 0; k < kMovesPerColumn && a.distance[k] != 0; ++k) {
        const int d = a.distance[k];
        const std::uint64_t to = static_cast<std::uint64_t>(a.rank[k]) * n2 + i2;
        joinRow(slot(layer + d) + up[0][d]->cellOffset + to * n3);
      }
      for (int k = 0; k < kMovesPerColumn && b.distance[k] != 0; ++k) {
        const int d = b.distance[k];
        const Block& above = *up[1][d];
        const std::uint64_t to = static_cast<std::uint64_t>(i1) * above.size[1] + b.rank[k];
        joinRow(slot(layer + d) + above.cellOffset + to * n3);
      }
      // A move in column 3 stays in this row of a block above.
      for (int d = 1; d <= kMaxDistance; ++d) {
        const Block* above = up[2][d];
        if (above == nullptr) continue;
        const std::uint8_t* to = slot(layer + d) + above->cellOffset + row * above->size[2];
        for (const auto& [element, rank] : moves3[d]) best[element] = std::min(best[element], to[rank]);
      }
      // Lost where the human has won, else the best move; the passes are
      // filled in below, once the whole block is.
      const Bits lost = TurnOfRow(kC, a, b, s3).opponentHasWon;
      std::uint8_t* out = keys.data() + row * n3;
      if (lost.Any()) {
        for (int i3 = 0; i3 < n3; ++i3) out[i3] = lost.Test(i3) ? kLostNow : KeyBefore(best[i3]);
      } else {
        for (int i3 = 0; i3 < n3; ++i3) out[i3] = KeyBefore(best[i3]);
      }
    }
  }

  // A pass leads to the same board with the human to move, which is the
  // upside-down board with the computer to move, where the computer can
  // move since there is never a double pass.
  ForEachRowWithoutMoves(block, [&](std::uint64_t row, std::uint64_t upsideDown, const Element& a, const Element& b) {
    const Bits passes = TurnOfRow(kC, a, b, s3).passes;
    for (int i3 = 0; i3 < n3; ++i3) {
      if (passes.Test(i3)) keys[row * n3 + i3] = KeyBefore(keys[upsideDown * n3 + Of(computerOut_, s3, i3).mirror]);
    }
  });

  if (layer == layout_.FirstLayer()) startValue_ = keys[0];
  const std::uint64_t winsAt = table_.BitBase(layer) + block.bitOffset;
  for (std::uint64_t row = 0; row < block.rows; ++row) {
    PackTopBits(keys.data() + row * n3, n3, table_.wins.data() + winsAt + row * block.rowBytes);
  }
  if (table_.hasPlies) std::memcpy(table_.keys.data() + table_.CellBase(layer) + block.cellOffset, keys.data(), block.Cells());
  if (options_.sink != nullptr) options_.sink->Keys(layout_.CellStart(layer) + block.cellOffset, keys.data(), block.Cells());

  std::uint8_t* window = slot(layer) + block.cellOffset;
  for (std::uint64_t row = 0; row < block.rows; ++row) {
    const std::uint8_t* upsideDown = keys.data() + UpsideDownRow(block, row) * n3;
    std::uint8_t* out = window + row * n3;
    for (int i3 = 0; i3 < n3; ++i3) out[i3] = upsideDown[Of(computerOut_, s3, i3).mirror];
  }
}

// Whether the computer wins the positions of one block, a row at a time:
// it does when one of its moves leads to a position the human loses.
void Solver::WinsBlock(int layer, const Block& block, std::vector<Bits>& wins) {
  const int s1 = block.steps[0];
  const int s2 = block.steps[1];
  const int s3 = block.steps[2];
  const int n2 = block.size[1];
  const int n3 = block.size[2];
  const int rowBytes = block.rowBytes;
  const auto slot = [&](int at) { return window_[at % kWindow].data(); };
  const Neighbours up = Around(block, +1);
  const Bits all = Bits::First(n3);
  wins.resize(block.rows);

  for (int i1 = 0; i1 < block.size[0]; ++i1) {
    const Element& a = Of(computerOut_, s1, i1);
    for (int i2 = 0; i2 < n2; ++i2) {
      const Element& b = Of(computerOut_, s2, i2);
      const std::uint64_t row = static_cast<std::uint64_t>(i1) * n2 + i2;
      Bits lost;
      for (int k = 0; k < kMovesPerColumn && a.distance[k] != 0; ++k) {
        const int d = a.distance[k];
        const std::uint64_t to = static_cast<std::uint64_t>(a.rank[k]) * n2 + i2;
        lost |= ~Bits::Load(slot(layer + d) + up[0][d]->bitOffset + to * rowBytes, n3);
      }
      for (int k = 0; k < kMovesPerColumn && b.distance[k] != 0; ++k) {
        const int d = b.distance[k];
        const Block& above = *up[1][d];
        const std::uint64_t to = static_cast<std::uint64_t>(i1) * above.size[1] + b.rank[k];
        lost |= ~Bits::Load(slot(layer + d) + above.bitOffset + to * rowBytes, n3);
      }
      for (int d = 1; d <= kMaxDistance; ++d) {
        const Block* above = up[2][d];
        const BitGather& moves = lost3_[s3][d];
        if (above == nullptr || moves.Empty()) continue;
        lost |= moves.Apply(~Bits::Load(slot(layer + d) + above->bitOffset + row * above->rowBytes, above->size[2]));
      }
      // Only a turn that begins with a move can be won by one.
      wins[row] = lost & TurnOfRow(kC, a, b, s3).moves & all;
    }
  }

  // A pass, as in KeysBlock.
  ForEachRowWithoutMoves(block, [&](std::uint64_t row, std::uint64_t upsideDown, const Element& a, const Element& b) {
    const Bits passes = TurnOfRow(kC, a, b, s3).passes & all;
    const Bits wonUpsideDown = upsideDown_[s3].Apply(wins[upsideDown]);
    wins[row] = (wins[row] & ~passes) | (~wonUpsideDown & passes);
  });

  if (layer == layout_.FirstLayer()) startValue_ = wins[0].Test(0) ? 1 : 0;
  std::uint8_t* packed = table_.wins.data() + table_.BitBase(layer) + block.bitOffset;
  std::uint8_t* window = slot(layer) + block.bitOffset;
  for (std::uint64_t row = 0; row < block.rows; ++row) {
    wins[row].Store(packed + row * rowBytes, n3);
    upsideDown_[s3].Apply(wins[UpsideDownRow(block, row)]).Store(window + row * rowBytes, n3);
  }
  if (options_.sink != nullptr) options_.sink->Wins(layout_.BitStart(layer) + block.bitOffset, packed, block.BitBytes());
}

void Solver::Forward() {
  std::uint64_t rows = 0;
  std::uint64_t total = 0;
  for (int layer = lowest_; layer <= kLastLayer; ++layer) {
    rows = std::max(rows, layout_.LayerRows(layer));
    total += layout_.LayerCells(layer);
  }
  for (auto& slot : reachWindow_) slot.assign(2 * rows, Bits{});
  const bool wantEither = options_.keepReach || options_.sink != nullptr;
  if (options_.keepReach) table_.reach.assign(layout_.TotalBitBytes() + kReadSlack, 0);
  // Reached, and won for the side to move.
  std::array<std::atomic<std::uint64_t>, 2> totals{};
  std::vector<std::vector<std::uint8_t>> scratch(std::max(options_.threads, 1));
  std::uint64_t done = 0;
  for (int layer = lowest_; layer <= kLastLayer; ++layer) {
    const std::vector<Block>& blocks = layout_.Blocks(layer);
    ParallelFor(options_.threads, blocks.size(), [&](std::size_t index, int worker) {
      std::array<std::uint64_t, 2> counts{};
      std::vector<std::uint8_t>& either = scratch[worker];
      ReachBlock(layer, blocks[index], either, counts);
      for (std::size_t i = 0; i < counts.size(); ++i) totals[i] += counts[i];
      if (!wantEither) return;
      const std::uint64_t at = layout_.BitStart(layer) + blocks[index].bitOffset;
      if (options_.keepReach) std::memcpy(table_.reach.data() + at, either.data(), blocks[index].BitBytes());
      if (options_.sink != nullptr) options_.sink->Reach(at, either.data(), blocks[index].BitBytes());
    });
    done += layout_.LayerCells(layer);
    Report("counting reachable positions", done, total);
  }
  for (auto& slot : reachWindow_) std::vector<Bits>().swap(slot);
  // The start where the computer moves first is the other turned upside
  // down, and so is every position it reaches.
  for (StartFacts& facts : table_.facts) {
    facts.reachable = totals[0];
    facts.won = totals[1];
  }
  table_.hasReach = options_.keepReach;
}

// Which positions of one block the start where the human moves first
// reaches, with either side to move: those one move of the other side leads
// to from a reached position of the layers below, and those a pass leads
// to. Then, into `either` when it is wanted, which positions with the
// computer to move either start reaches.
void Solver::ReachBlock(int layer, const Block& block, std::vector<std::uint8_t>& either,
                        std::array<std::uint64_t, 2>& counts) {
  const int s1 = block.steps[0];
  const int s2 = block.steps[1];
  const int s3 = block.steps[2];
  const int n2 = block.size[1];
  const int n3 = block.size[2];
  // The two rows, human then computer to move, of one row of a block.
  const auto rows = [&](int at, const Block& of, std::uint64_t row) {
    return reachWindow_[at % kWindow].data() + 2 * (of.rowOffset + row);
  };
  const Neighbours down = Around(block, -1);
  const std::uint8_t* computerWins = table_.wins.data() + table_.BitBase(layer) + block.bitOffset;

  for (int i1 = 0; i1 < block.size[0]; ++i1) {
    for (int i2 = 0; i2 < n2; ++i2) {
      const std::uint64_t row = static_cast<std::uint64_t>(i1) * n2 + i2;
      Bits* out = rows(layer, block, row);
      for (int x = 0; x < 2; ++x) {
        // Reached with side index x to move: after a move of y.
        const int y = 1 - x;
        const Element& a = Of(into_[y], s1, i1);
        const Element& b = Of(into_[y], s2, i2);
        Bits reached;
        // A column out of play is entered by no move of this game.
        for (int k = 0; k < kMovesPerColumn && a.distance[k] != 0; ++k) {
          const int d = a.distance[k];
          const Block* from = down[0][d];
          if (from != nullptr) reached |= rows(layer - d, *from, static_cast<std::uint64_t>(a.rank[k]) * n2 + i2)[y];
        }
        for (int k = 0; k < kMovesPerColumn && b.distance[k] != 0; ++k) {
          const int d = b.distance[k];
          const Block* from = down[1][d];
          if (from != nullptr) reached |= rows(layer - d, *from, static_cast<std::uint64_t>(i1) * from->size[1] + b.rank[k])[y];
        }
        // A move in column 3 comes from this row of a block below.
        for (int d = 1; d <= kMaxDistance; ++d) {
          const Block* from = down[2][d];
          const BitGather& moves = reach3_[y][s3][d];
          if (from != nullptr && !moves.Empty()) reached |= moves.Apply(rows(layer - d, *from, row)[y]);
        }
        // No move leaves a position whose turn began with the opponent's
        // win: side y's move left x's pieces, and x's goal, as they were.
        out[x] = reached & ~TurnOfRow(y, a, b, s3).opponentHasWon;
      }
      if (layer == layout_.FirstLayer()) out[kH].SetIf(0, true);
      // Reached with x to move after a pass of y.
      for (int x = 0; x < 2; ++x) {
        const int y = 1 - x;
        const Element& a = Of(into_[y], s1, i1);
        const Element& b = Of(into_[y], s2, i2);
        if (a.anyMove || b.anyMove) continue;
        out[x] |= out[y] & TurnOfRow(y, a, b, s3).passes;
      }

      const Bits humanWins = upsideDown_[s3].Apply(Bits::Load(computerWins + UpsideDownRow(block, row) * block.rowBytes, n3));
      const Bits computerWinsRow = Bits::Load(computerWins + row * block.rowBytes, n3);
      counts[0] += out[kH].Count() + out[kC].Count();
      counts[1] += (out[kH] & humanWins).Count() + (out[kC] & computerWinsRow).Count();
    }
  }
  if (!options_.keepReach && options_.sink == nullptr) return;
  // Reached from the other start with the computer to move: reached from
  // this one with the human to move, upside down.
  either.resize(block.BitBytes());
  for (std::uint64_t row = 0; row < block.rows; ++row) {
    const Bits reached = rows(layer, block, row)[kC] | upsideDown_[s3].Apply(rows(layer, block, UpsideDownRow(block, row))[kH]);
    reached.Store(either.data() + row * block.rowBytes, n3);
  }
}

}  // namespace

void Solve(Table& table, const SolveOptions& options) {
  Solver solver(table, options);
  solver.Run();
}

}  // namespace kavelin::solver
