#include "solver/solve.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "computer/random_source.h"
#include "core/game_core.h"
#include "core/status_texts.h"
#include "solver/position.h"
#include "solver/rate.h"
#include "tests/support/game_tree.h"

namespace kavelin::solver {

// Found by GoogleTest next to Value, for readable failures.
void PrintTo(const Value& value, std::ostream* out) {
  *out << (value.winner == kHuman ? "human" : value.winner == kComputer ? "computer" : "nobody") << " in " << value.plies;
}

namespace {

using testing::BruteForce;
using testing::Key;
using testing::Outcome;
using testing::Outcomes;
using testing::Turn;

std::unique_ptr<Table> Solved(const PlayedColumns& played, int lowestLayer, bool plies = true) {
  auto table = std::make_unique<Table>(played);
  SolveOptions options;
  options.threads = 2;
  options.plies = plies;
  options.lowestLayer = lowestLayer;
  options.keepKeys = plies;
  options.keepReach = lowestLayer < 0;
  Solve(*table, options);
  return table;
}

// A board drawn from the layers low..high, every board of a layer equally likely.
Board RandomBoard(const Layout& layout, int low, int high, Xoshiro256& draw) {
  const int layer = low + draw.Below(high - low + 1);
  std::uint64_t cell = (draw.Next() >> 11) % layout.LayerCells(layer);
  for (const Block& block : layout.Blocks(layer)) {
    if (cell < block.Cells()) {
      const auto size3 = static_cast<std::uint64_t>(block.size[2]);
      return layout.BoardAt({layer, &block, cell / size3, static_cast<int>(cell % size3)});
    }
    cell -= block.Cells();
  }
  return {};
}

Turn TurnAt(const Layout& layout, const Board& board, int side) {
  const GameState state = StateOf(layout, board);
  return {state.HumanSteps, state.ComSteps, side};
}

bool Home(const Layout& layout, const Board& board, int side) {
  for (int id : board) {
    if (!layout.States()[id].home[SideIndex(side)]) return false;
  }
  return true;
}

// A position where the core would wait for this side: the game goes on,
// and a human turn has a piece to click.
bool InPlay(const Layout& layout, const Board& board, int side) {
  if (Home(layout, board, kHuman) || Home(layout, board, kComputer)) return false;
  if (side == kComputer) return true;
  NoView view;
  NoComputer computer;
  GameCore core(view, computer);
  if (!core.StartFrom(StateOf(layout, board), side)) return false;
  std::array<Square, kPieces> squares;
  return core.MovableSquares(kHuman, squares) > 0;
}

Value TableValue(const Table& table, const Turn& turn) {
  GameState state;
  state.HumanSteps = turn.human;
  state.ComSteps = turn.computer;
  const std::optional<Board> board = BoardOf(table.GetLayout(), state);
  if (!board) return {};
  return table.ValueOf(*board, turn.side).value_or(Value{});
}

// The one-column game played out by the core from both starts: every turn
// it meets has the value the solver gives it, and the positions met are the
// ones the solver counts as reachable.
TEST(Solve, TheOneColumnGameIsTheCoresOwn) {
  const std::unique_ptr<Table> table = Solved(LeftColumns(1), -1);
  const Layout& layout = table->GetLayout();
  const Board start = layout.StartBoard();
  BruteForce brute;
  std::set<std::uint64_t> either;
  for (int first : {kHuman, kComputer}) {
    std::set<std::uint64_t> positions;
    std::set<std::uint64_t> seen;
    std::uint64_t won = 0;
    const auto reach = [&](const PieceArray& human, const PieceArray& computer, int side) {
      if (!positions.insert(Key(human, computer, side)).second) return;
      GameState state;
      state.HumanSteps = human;
      state.ComSteps = computer;
      if (table->ValueOf(*BoardOf(layout, state), side)->winner == side) ++won;
    };
    std::deque<Turn> todo{TurnAt(layout, start, first)};
    while (!todo.empty()) {
      const Turn turn = todo.front();
      todo.pop_front();
      if (!seen.insert(Key(turn.human, turn.computer, turn.side)).second) continue;
      reach(turn.human, turn.computer, turn.side);
      ASSERT_EQ(brute.ValueOf(turn), TableValue(*table, turn));
      for (const Outcome& outcome : Outcomes(turn)) {
        if (!outcome.next) {
          reach(outcome.human, outcome.computer, OtherSide(outcome.winner));
          continue;
        }
        if (outcome.passed) reach(outcome.human, outcome.computer, OtherSide(outcome.next->side));
        todo.push_back(*outcome.next);
      }
    }
    const StartFacts& facts = table->facts[SideIndex(first)];
    EXPECT_EQ(facts.reachable, positions.size());
    EXPECT_EQ(facts.won, won);
    EXPECT_EQ(facts.value, brute.ValueOf(TurnAt(layout, start, first)));
    either.insert(positions.begin(), positions.end());
  }
  for (int layer = layout.FirstLayer(); layer <= kLastLayer; ++layer) {
    for (const Block& block : layout.Blocks(layer)) {
      for (std::uint64_t row = 0; row < block.rows; ++row) {
        for (int element = 0; element < block.size[2]; ++element) {
          const Board board = layout.BoardAt({layer, &block, row, element});
          const GameState state = StateOf(layout, board);
          for (int side : {kHuman, kComputer}) {
            EXPECT_EQ(table->Reachable(board, side), either.count(Key(state.HumanSteps, state.ComSteps, side)) == 1);
          }
        }
      }
    }
  }
}

// Every position of the late layers of the three two-column games, each
// with a different column finished, against the core's minimax: between
// them every kind of row the solver treats on a path of its own (the
// computer with or without a move in columns 1 and 2, its pass, the
// human's goal complete in columns 1 and 2 with column 3 home or not), each
// side to move, and moves in every column. Not a sample: the kinds met are
// counted, and each must have been met.
TEST(Solve, EveryLatePositionOfEachKindIsTheCoresMinimax) {
  constexpr int kLowest = 90;
  std::map<std::string, std::uint64_t> met;
  for (const PlayedColumns& played :
       {PlayedColumns{false, true, true}, PlayedColumns{true, false, true}, PlayedColumns{true, true, false}}) {
    const std::unique_ptr<Table> table = Solved(played, kLowest);
    const Layout& layout = table->GetLayout();
    const ColumnStates& states = layout.States();
    BruteForce brute;
    for (int layer = kLowest; layer <= kLastLayer; ++layer) {
      for (const Block& block : layout.Blocks(layer)) {
        for (std::uint64_t row = 0; row < block.rows; ++row) {
          for (int element = 0; element < block.size[2]; ++element) {
            const Board board = layout.BoardAt({layer, &block, row, element});
            const ColumnState& a = states[board[0]];
            const ColumnState& b = states[board[1]];
            const ColumnState& c = states[board[2]];
            for (int side : {kHuman, kComputer}) {
              const int s = SideIndex(side);
              const int o = SideIndex(OtherSide(side));
              // Never met: the side to move would have won with its last move.
              if (Home(layout, board, side)) continue;
              const Turn turn = TurnAt(layout, board, side);
              const Value value = TableValue(*table, turn);
              const bool movesIn12 = a.moveCount[s] > 0 || b.moveCount[s] > 0;
              const bool opponentHomeIn12 = a.home[o] && b.home[o];
              const bool canMove = movesIn12 || c.moveCount[s] > 0;
              const std::string who = side == kHuman ? "human " : "computer ";
              ++met[who + (movesIn12 ? "moves in column 1 or 2" : "no move in columns 1 and 2")];
              if (opponentHomeIn12) ++met[who + (c.home[o] ? "lost" : "facing a goal complete but in column 3")];
              if (Home(layout, board, OtherSide(side))) {
                ASSERT_EQ(value, (Value{OtherSide(side), 0}));
              } else if (!canMove) {
                ++met[who + "passes"];
                // The core makes a human pass inside the computer's turn.
                Value after = side == kComputer ? brute.ValueOf(turn) : brute.ValueOf({turn.human, turn.computer, kComputer});
                if (side == kHuman) ++after.plies;
                ASSERT_EQ(value, after) << "layer " << layer << ", side " << side;
              } else {
                ++met[who + (c.moveCount[s] > 0 ? "moves in column 3" : "no move in column 3")];
                ASSERT_EQ(value, brute.ValueOf(turn)) << "layer " << layer << ", side " << side;
              }
            }
          }
        }
      }
    }
  }
  for (const char* who : {"human ", "computer "}) {
    for (const char* kind : {"moves in column 1 or 2", "no move in columns 1 and 2", "lost",
                             "facing a goal complete but in column 3", "passes", "moves in column 3",
                             "no move in column 3"}) {
      EXPECT_GT(met[std::string(who) + kind], 0u) << who << kind;
    }
  }
}

class LateGame : public ::testing::Test {
 protected:
  // The whole game from the layer where every piece but a dozen steps or
  // so stands home.
  static void SetUpTestSuite() { table_ = Solved(kWholeGame, kLowest).release(); }
  static void TearDownTestSuite() {
    delete table_;
    table_ = nullptr;
  }
  static constexpr int kLowest = 80;
  static Table* table_;
};

Table* LateGame::table_ = nullptr;

// From late positions of the whole game, a brute force through the core
// finishes in moments and must agree, plies and all.
TEST_F(LateGame, AgreesWithTheCoresMinimax) {
  const Layout& layout = table_->GetLayout();
  Xoshiro256 draw(3);
  BruteForce brute;
  int compared = 0;
  while (compared < 300) {
    const Board board = RandomBoard(layout, 90, kLastLayer - 2, draw);
    const int side = draw.Below(2) == 0 ? kHuman : kComputer;
    if (!InPlay(layout, board, side)) continue;
    const Turn turn = TurnAt(layout, board, side);
    ASSERT_EQ(brute.ValueOf(turn), TableValue(*table_, turn)) << "layer " << layout.Steps(board) << ", " << side;
    ++compared;
  }
}

// Any position's value is what its best successor gives, one ply more:
// the moves as the core makes them, a pass when there are none, and a loss
// in no plies once the other side has completed its goal.
TEST_F(LateGame, EveryValueIsWhatItsSuccessorsGive) {
  const Layout& layout = table_->GetLayout();
  Xoshiro256 draw(5);
  for (int sample = 0; sample < 3000; ++sample) {
    const Board board = RandomBoard(layout, kLowest, kLastLayer, draw);
    const int side = draw.Below(2) == 0 ? kHuman : kComputer;
    const std::optional<PositionReport> report = Report(*table_, StateOf(layout, board), side);
    ASSERT_TRUE(report);
    Value expected{OtherSide(side), 0};
    if (report->passes && !report->over) {
      expected = *table_->ValueOf(board, OtherSide(side));
      ++expected.plies;
    }
    for (std::size_t i = 0; i < report->moves.size(); ++i) {
      Value after = report->moves[i].value;
      ++after.plies;
      const bool wins = after.winner == side;
      const bool expectedWins = expected.winner == side;
      if (i == 0 || (wins && !expectedWins) ||
          (wins == expectedWins && (wins ? after.plies < expected.plies : after.plies > expected.plies))) {
        expected = after;
      }
    }
    ASSERT_EQ(report->value, expected) << "layer " << layout.Steps(board) << ", side " << side;
  }
}

// Counts what a game shows: each move is one picture shown, each pass a
// caption or a message.
class PlyCounter final : public BoardView {
 public:
  void ShowPiece(int, int, int) override { ++plies; }
  void HidePiece(int, int, int) override {}
  void SetCaption(Control control, std::string_view text) override {
    if (control == Control::lblTopass && text == texts::kComputerPasses) ++plies;
  }
  void ShowMessage(std::string_view) override { ++plies; }
  int plies = 0;
};

// Plays perfectly from the core's state, both seats: the human by clicks,
// the computer through its player; the winner and the plies shown.
Value PlayPerfectly(const Table& table, GameCore& core, PlyCounter& view) {
  if (core.State().YourTurn == 0) core.ToCalc();
  for (int clicks = 0; core.State().GameOn == 1 && clicks <= 2 * kPieces * kMaxSteps; ++clicks) {
    const Square click = PerfectMove(table, core.State(), kHuman);
    core.PieceClick(click.row, click.column);
  }
  if (core.State().GameOn == 1) return {};
  return {core.State().YourTurn == 1 ? kComputer : kHuman, view.plies};
}

TEST_F(LateGame, PerfectLinesEndAsPredicted) {
  const Layout& layout = table_->GetLayout();
  Xoshiro256 draw(7);
  for (int line = 0; line < 200;) {
    const Board board = RandomBoard(layout, kLowest, kLastLayer - 2, draw);
    const int side = draw.Below(2) == 0 ? kHuman : kComputer;
    if (!InPlay(layout, board, side)) continue;
    PlyCounter view;
    PerfectComputer computer(*table_);
    GameCore core(view, computer);
    ASSERT_TRUE(core.StartFrom(StateOf(layout, board), side));
    ASSERT_EQ(PlayPerfectly(*table_, core, view), table_->ValueOf(board, side)) << "line " << line;
    ++line;
  }
}

// The two-column game from its starts, by GameStart with the right-hand
// column finished before the first move.
TEST(Solve, PerfectTwoColumnGamesLastAsLongAsSolved) {
  const std::unique_ptr<Table> table = Solved(LeftColumns(2), -1);
  for (int first : {kHuman, kComputer}) {
    PlyCounter view;
    PerfectComputer computer(*table);
    GameCore core(view, computer);
    core.SetYouFirst(true);
    core.GameStart();
    view.plies = 0;
    GameState position = core.State();
    for (int order = 1; order <= kOrders; ++order) {
      position.HumanSteps[PieceNumber(1, order)] = kMaxSteps;
      position.ComSteps[PieceNumber(1, order)] = kMaxSteps;
    }
    ASSERT_TRUE(core.StartFrom(position, first));
    const StartFacts& facts = table->facts[SideIndex(first)];
    EXPECT_EQ(PlayPerfectly(*table, core, view), facts.value);
    EXPECT_EQ(facts.value.winner, OtherSide(first));
  }
}

// Only the winner is kept: the same winners, no plies.
TEST(Solve, WithoutPliesTheWinnersAreTheSame) {
  const std::unique_ptr<Table> withPlies = Solved(LeftColumns(2), -1);
  const std::unique_ptr<Table> winners = Solved(LeftColumns(2), -1, false);
  EXPECT_EQ(winners->wins, withPlies->wins);
  EXPECT_EQ(winners->reach, withPlies->reach);
  for (int start = 0; start < 2; ++start) {
    const StartFacts& facts = winners->facts[start];
    const StartFacts& withPliesFacts = withPlies->facts[start];
    EXPECT_EQ(facts.reachable, withPliesFacts.reachable);
    EXPECT_EQ(facts.won, withPliesFacts.won);
    EXPECT_EQ(facts.value.winner, withPliesFacts.value.winner);
    EXPECT_EQ(facts.value.plies, -1);
  }
}

TEST_F(LateGame, WithoutPliesTheWinnersAreTheSame) {
  EXPECT_EQ(Solved(kWholeGame, kLowest, false)->wins, table_->wins);
}

// The rule treats the three columns alike, and so must the solver, which
// walks a move in column 1, 2 or 3 each its own way.
TEST(Solve, TheSameGameWhicheverColumnsArePlayed) {
  const std::vector<PlayedColumns> games = {
      {false, true, true}, {true, false, true}, {true, true, false},
      {false, false, true}, {false, true, false}, {true, false, false}};
  for (bool plies : {true, false}) {
    std::vector<std::array<StartFacts, 2>> facts;
    for (const PlayedColumns& played : games) facts.push_back(Solved(played, -1, plies)->facts);
    for (std::size_t game = 1; game < 3; ++game) EXPECT_EQ(facts[game], facts[0]) << game << " " << plies;
    for (std::size_t game = 4; game < 6; ++game) EXPECT_EQ(facts[game], facts[3]) << game << " " << plies;
  }
}

// Over the one-column game, the rates are what the core's own moves and
// level-2 Scores give, position by position.
TEST(RateLevels, AreTheCoresMovesCounted) {
  const std::unique_ptr<Table> table = Solved(LeftColumns(1), -1);
  const Layout& layout = table->GetLayout();
  std::uint64_t positions = 0;
  std::uint64_t never = 0;
  double level1 = 0;
  double level2 = 0;
  for (int layer = layout.FirstLayer(); layer <= kLastLayer; ++layer) {
    for (const Block& block : layout.Blocks(layer)) {
      for (int element = 0; element < block.size[2]; ++element) {
        const Board board = layout.BoardAt({layer, &block, 0, element});
        if (!*table->Reachable(board, kComputer) || table->ValueOf(board, kComputer)->winner != kComputer) continue;
        const PositionReport report = *Report(*table, StateOf(layout, board), kComputer);
        if (report.moves.empty()) continue;
        int kept = 0;
        int top = 0;
        int topKept = 0;
        for (const MoveReport& move : report.moves) {
          const bool keeps = move.value.winner == kComputer;
          kept += keeps ? 1 : 0;
          top += move.level2 ? 1 : 0;
          topKept += move.level2 && keeps ? 1 : 0;
        }
        ++positions;
        never += topKept == 0 ? 1 : 0;
        level1 += static_cast<double>(kept) / static_cast<double>(report.moves.size());
        level2 += static_cast<double>(topKept) / top;
      }
    }
  }
  const LevelRates rates = RateLevels(*table, 2, {});
  EXPECT_EQ(rates.positions, positions);
  EXPECT_EQ(rates.level2Never, never);
  EXPECT_DOUBLE_EQ(rates.level1Keeps, level1 / static_cast<double>(positions));
  EXPECT_DOUBLE_EQ(rates.level2Keeps, level2 / static_cast<double>(positions));
}

TEST(RateLevels, AreTheSameWhicheverColumnsArePlayed) {
  for (const auto& games : std::vector<std::vector<PlayedColumns>>{
           {{false, false, true}, {false, true, false}, {true, false, false}},
           {{false, true, true}, {true, false, true}, {true, true, false}}}) {
    const LevelRates first = RateLevels(*Solved(games[0], -1, false), 2, {});
    for (std::size_t game = 1; game < games.size(); ++game) {
      const LevelRates rates = RateLevels(*Solved(games[game], -1, false), 2, {});
      EXPECT_EQ(rates.positions, first.positions) << game;
      EXPECT_EQ(rates.level2Never, first.level2Never) << game;
      EXPECT_DOUBLE_EQ(rates.level1Keeps, first.level1Keeps) << game;
      EXPECT_DOUBLE_EQ(rates.level2Keeps, first.level2Keeps) << game;
    }
  }
}

}  // namespace
}  // namespace kavelin::solver
