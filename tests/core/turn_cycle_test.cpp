/*
 * Follows whole turns through the core: a click or a new game, the computer's answer, passes on
 * either side and the end of a game. PieceClick, GameStart and ToCalc set a turn going, the core
 * asks its computer player for a move, and the recording view keeps the pictures, captions and
 * messages in the order they arrive. A human pass opens a message in the middle of a turn and then
 * starts a further computer turn inside the one still running. Several tests therefore look at the
 * game from the message callback, and the closing captions appear once for each nested turn.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "computer/computer.h"
#include "core/game_core.h"
#include "core/status_texts.h"
#include "core/turn_order.h"
#include "tests/support/human_pass.h"
#include "tests/support/position.h"
#include "tests/support/recording_view.h"
#include "tests/support/scripted.h"

namespace kavelin {
namespace {

using testing::HumanPass;
using testing::Normalised;
using testing::Picture;
using testing::RecordingView;
using testing::ScriptedComputer;
using testing::ScriptedRandom;

struct Captions {
  std::string pnlShiko, lblTopass, lblShohai, lblMonitor;
  bool operator==(const Captions&) const = default;
};

// Lets GoogleTest print the four texts by name when two sets differ.
void PrintTo(const Captions& c, std::ostream* out) {
  *out << "{pnlShiko \"" << c.pnlShiko << "\", lblTopass \"" << c.lblTopass << "\", lblShohai \""
       << c.lblShohai << "\", lblMonitor \"" << c.lblMonitor << "\"}";
}

Captions Shown(const RecordingView& view) {
  return {view.Caption(Control::pnlShiko), view.Caption(Control::lblTopass),
          view.Caption(Control::lblShohai), view.Caption(Control::lblMonitor)};
}

// Goes through SetCaption like the core does, so these calls land in the view's log as well; the
// table test below compares the captions and pictures, not the log.
void Show(RecordingView& view, const Captions& c) {
  view.SetCaption(Control::pnlShiko, c.pnlShiko);
  view.SetCaption(Control::lblTopass, c.lblTopass);
  view.SetCaption(Control::lblShohai, c.lblShohai);
  view.SetCaption(Control::lblMonitor, c.lblMonitor);
}

// A game in progress with the human to move, just after the computer passed.
const Captions kInPlay{"あなたの番です", "パスです", "", "勝負！！"};
const Captions kAfterLoss{"", "", "あなたの負けぇ～～", ""};

struct Click {
  int row, column;
};

// One row of what the user sees after one event.
struct SeenCase {
  const char* name;
  // Pictures list rows 1 to 9, and within a row column 3 comes first and column 1 last.
  const char* before;  // nullptr: the program has just started
  // These describe the state before the event. `yourTurn` picks the side to move for StartFrom,
  // and `gameOn` is checked against what StartFrom derives from the board.
  std::uint8_t gameOn, yourTurn, youFirst;
  Captions shownBefore;
  std::optional<Click> click;  // none: the event is GameStart
  // Square codes that the scripted computer plays in turn, counted as row + 9 * (column - 1): 12
  // is row 3 of column 2.
  std::vector<int> computerCodes;
  const char* after;
  Captions shownAfter;
  std::uint8_t gameOnAfter, yourTurnAfter;
  int messages;
};

void PrintTo(const SeenCase& c, std::ostream* out) { *out << c.name; }

class WhatTheUserSees : public ::testing::TestWithParam<SeenCase> {};

TEST_P(WhatTheUserSees, AfterTheEvent) {
  const SeenCase& c = GetParam();
  RecordingView view;
  ScriptedComputer computer(c.computerCodes);
  GameCore core(view, computer);
  if (c.before != nullptr) {
    // Before the first game the new core already stands on the start.
    const bool firstGame = c.gameOn == 0 && Normalised(c.before) == Normalised(testing::kStartPosition);
    // StartFrom would mark the start position as a game in progress, so the row that clicks before
    // the first game has to leave the new core as it is.
    if (!firstGame) ASSERT_EQ(testing::StartFrom(core, c.before, c.yourTurn == 1 ? kHuman : kComputer), "");
    // StartFrom sends nothing to the view, so the pictures are set here by hand to match the
    // board. Without this, ShownPicture would reflect only the squares the event touched.
    for (int row = 1; row <= kRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        const int occupant = core.Occupant(row, column);
        view.HidePiece(kHuman, row, column);
        view.HidePiece(kComputer, row, column);
        if (occupant != kEmpty) view.ShowPiece(occupant, row, column);
      }
    }
    // A finished game is not set directly: StartFrom marks it over when the side that is not to
    // move has completed its goal. This catches a row whose flags don't fit its board.
    ASSERT_EQ(core.State().GameOn, c.gameOn);
    core.SetYouFirst(c.youFirst == 1);
    core.SetLevel(1);
    Show(view, c.shownBefore);
    if (c.click) {
      core.PieceClick(c.click->row, c.click->column);
    } else {
      core.GameStart();
    }
  }
  EXPECT_EQ(Picture(core), Normalised(c.after));
  // The board and the view are compared separately, so a move that reaches the counters but not
  // the screen, or the reverse, fails.
  EXPECT_EQ(view.ShownPicture(), Normalised(c.after));
  EXPECT_EQ(Shown(view), c.shownAfter);
  EXPECT_EQ(core.State().GameOn, c.gameOnAfter);
  EXPECT_EQ(core.State().YourTurn, c.yourTurnAfter);
  EXPECT_EQ(view.Messages(), c.messages);
}

// An arbitrary position in progress, from which a new game has to restore the start.
const char* const kMidGame = "h.c hc. .hc h.c .hh ch. .c. cch c.h";

// Some rows script a code that must stay unused. After the refused click on row 8, code 3 would
// step a computer piece from row 3 to row 4 and show up in the picture; after the human's win,
// code 7 would do the same from row 7. The new-game rows differ in the pass caption: GameStart
// leaves it alone, so it survives when the human starts, while a computer turn clears it.
INSTANTIATE_TEST_SUITE_P(
    Rows, WhatTheUserSees,
    ::testing::Values(
        SeenCase{"ProgramStartNoGame", nullptr, 0, 0, 0, {}, {}, {},
                 "ccc ccc ccc ... ... ... hhh hhh hhh", {}, 0, 0, 0},
        SeenCase{"NewGameHumanFirst", kMidGame, 1, 1, 1, kAfterLoss, {}, {},
                 "ccc ccc ccc ... ... ... hhh hhh hhh", {"あなたの番です", "", "", "勝負！！"}, 1,
                 1, 0},
        SeenCase{"NewGameHumanFirstWhilePassShows", kMidGame, 1, 1, 1, kInPlay, {}, {},
                 "ccc ccc ccc ... ... ... hhh hhh hhh",
                 {"あなたの番です", "パスです", "", "勝負！！"}, 1, 1, 0},
        SeenCase{"NewGameComputerFirst", kMidGame, 1, 1, 0, kInPlay, {}, {12},
                 "ccc ccc c.c .c. ... ... hhh hhh hhh", {"あなたの番です", "", "", "勝負！！"}, 1,
                 1, 0},
        SeenCase{"HumanMovesComputerMovesHumanCanMove", "ccc ccc ccc ... ... ... hhh hhh hhh", 1,
                 1, 1, kInPlay, Click{7, 1}, {3}, "ccc ccc cc. ..c ... ..h hh. hhh hhh",
                 {"あなたの番です", "", "", "勝負！！"}, 1, 1, 0},
        SeenCase{"HumanMovesComputerPasses", "h.. h.. h.. .hc .hc .hc cch cch cch", 1, 1, 1,
                 kInPlay, Click{4, 2}, {}, "h.. h.. hh. ..c .hc .hc cch cch cch",
                 {"あなたの番です", "パスです", "", "勝負！！"}, 1, 1, 0},
        SeenCase{"HumanMoveCompletesTheHumansGoal", "hhh hhh hh. ..h ..c ..c ccc cc. cc.", 1, 1,
                 1, kInPlay, Click{4, 1}, {7}, "hhh hhh hhh ... ..c ..c ccc cc. cc.",
                 {"", "", "あなたの勝ちです ! !", ""}, 0, 0, 0},
        SeenCase{"ComputerMoveCompletesItsGoal", "hh. hh. hhh ..h ..h ..c cc. ccc ccc", 1, 1, 1,
                 kInPlay, Click{3, 1}, {6}, "hh. hhh hh. ..h ..h ... ccc ccc ccc",
                 {"", "", "あなたの負けぇ～～", ""}, 0, 1, 0},
        SeenCase{"HumanCannotMoveAfterTheComputersMove", HumanPass::kBefore.data(), 1, 1, 1, kInPlay,
                 Click{HumanPass::kClick.row, HumanPass::kClick.column}, HumanPass::ComputerCodes(),
                 HumanPass::kAfter.data(),
                 {"あなたの番です", "", "", "勝負！！"}, 1, 1, 1},
        SeenCase{"RefusedBeforeTheFirstGame", "ccc ccc ccc ... ... ... hhh hhh hhh", 0, 0, 1, {},
                 Click{7, 1}, {3}, "ccc ccc ccc ... ... ... hhh hhh hhh", {}, 0, 0, 0},
        SeenCase{"RefusedForAPieceWithoutAMove", "ccc ccc ccc ... ... ... hhh hhh hhh", 1, 1, 1,
                 kInPlay, Click{8, 1}, {3}, "ccc ccc ccc ... ... ... hhh hhh hhh", kInPlay, 1, 1,
                 0},
        SeenCase{"RefusedAfterAWin", "hhh hhh hhh ... ..c ..c ccc cc. cc.", 0, 0, 1,
                 {"", "", "あなたの勝ちです ! !", ""}, Click{4, 1}, {7},
                 "hhh hhh hhh ... ..c ..c ccc cc. cc.", {"", "", "あなたの勝ちです ! !", ""}, 0, 0,
                 0},
        SeenCase{"RefusedAfterALoss", "hh. hhh hh. ..h ..h ... ccc ccc ccc", 0, 1, 1, kAfterLoss,
                 Click{2, 1}, {}, "hh. hhh hh. ..h ..h ... ccc ccc ccc", kAfterLoss, 0, 1, 0}),
    [](const ::testing::TestParamInfo<SeenCase>& info) { return info.param.name; });

struct TurnCycleTest : ::testing::Test {
  RecordingView view;
  ScriptedComputer computer;
  GameCore core{view, computer};

  void Start(std::string_view picture, int side) {
    ASSERT_EQ(testing::StartFrom(core, picture, side), "");
    core.SetLevel(1);
  }
};

TEST_F(TurnCycleTest, AMoveAndTheAnswerReachTheViewInOrder) {
  // The core was built on this same object, so assigning to it replaces the script that the core
  // will play.
  computer = ScriptedComputer({3});
  Start(testing::kStartPosition, kHuman);
  core.PieceClick(7, 1);
  // The human's move comes first, then the hand-over captions, the computer's move and the
  // hand-back. The computer's caption is set twice, with the pass caption cleared in between.
  EXPECT_EQ(view.Log(), (std::vector<std::string>{
                            "hide 1 7 1", "show 1 6 1", "caption pnlShiko 私の番です",
                            "caption lblTopass ", "caption pnlShiko 私の番です", "hide 2 3 1",
                            "show 2 4 1", "caption pnlShiko あなたの番です"}));
}

TEST_F(TurnCycleTest, ComputerFirstHandsOverAtTheEndOfGameStart) {
  // Code 21 is 18 + 3, row 3 of column 3.
  computer = ScriptedComputer({21});
  core.SetYouFirst(false);
  core.GameStart();
  const std::vector<std::string>& log = view.Log();
  // Two captions open the new game, then each of the 27 squares is set once for each side, which
  // makes 54, and the computer's turn adds six entries. That turn therefore begins at entry 56.
  ASSERT_EQ(log.size(), 2u + 54u + 6u);
  EXPECT_EQ(std::vector<std::string>(log.begin() + 56, log.end()),
            (std::vector<std::string>{"caption pnlShiko 私の番です", "caption lblTopass ",
                                      "caption pnlShiko 私の番です", "hide 2 3 3", "show 2 4 3",
                                      "caption pnlShiko あなたの番です"}));
  EXPECT_EQ(computer.calls, 1);
}

TEST_F(TurnCycleTest, TheComputerPassesWithoutTouchingTheBoard) {
  Start("h.. h.. h.. .hc .hc .hc cch cch cch", kHuman);
  core.PieceClick(4, 2);
  // The core settles the pass itself and never asks the player for a move.
  EXPECT_EQ(computer.calls, 0);
  // The first two entries are the human's own hide and show, from row 4 to row 3.
  EXPECT_EQ(std::vector<std::string>(view.Log().begin() + 2, view.Log().end()),
            (std::vector<std::string>{"caption pnlShiko 私の番です", "caption lblTopass ",
                                      "caption pnlShiko 私の番です", "caption lblTopass パスです",
                                      "caption pnlShiko あなたの番です"}));
}

// The opponent's win is looked at before the pass, so a win stands even
// where the side to move could not have moved. On the board that case
// cannot arise (a human win leaves the computer a move unless it has won
// too), so the order is proved on the rule itself, as the solver reads it.
TEST(TurnOrderTest, TheOpponentsWinComesBeforeThePass) {
  struct Case {
    bool opponentGoalComplete, canMove, opponentHasWon, passes, moves;
  };
  // The rows cover all four combinations of the two inputs, and exactly one of the three outcomes
  // holds in each.
  for (const Case& c : {Case{true, false, true, false, false}, Case{true, true, true, false, false},
                        Case{false, false, false, true, false}, Case{false, true, false, false, true}}) {
    const TurnStart<bool> turn = StartOfTurn(c.opponentGoalComplete, c.canMove);
    EXPECT_EQ(turn.opponentHasWon, c.opponentHasWon);
    EXPECT_EQ(turn.passes, c.passes);
    EXPECT_EQ(turn.moves, c.moves);
  }
}

// Level 1 draws the human pass's two moves.
TEST_F(TurnCycleTest, AHumanPassIsAnsweredByAFurtherComputerTurn) {
  ScriptedRandom random(HumanPass::ComputerCodes());
  Computer player(random);
  GameCore game(view, player);
  ASSERT_EQ(testing::StartFrom(game, HumanPass::kComputerToMove, kComputer), "");
  game.SetLevel(1);
  std::string boardAtMessage;
  Captions shownAtMessage;
  // Runs while the pass message is open. The state has to be copied here, because by the time
  // ToCalc returns the further computer turn has already changed the board.
  view.onMessage = [&](std::string_view) {
    boardAtMessage = Picture(game);
    shownAtMessage = Shown(view);
    EXPECT_EQ(game.State().GameOn, 1);
  };

  game.ToCalc();

  EXPECT_EQ(view.Messages(), 1);
  EXPECT_EQ(boardAtMessage, Normalised(HumanPass::kAtMessage));
  // The turn is still the computer's on screen, as the caption changes only when the turns end.
  EXPECT_EQ(shownAtMessage.pnlShiko, texts::kMyTurn);
  EXPECT_EQ(shownAtMessage.lblTopass, "");
  EXPECT_EQ(Picture(game), Normalised(HumanPass::kAfter));
  EXPECT_EQ(view.Caption(Control::pnlShiko), texts::kYourTurn);
  EXPECT_EQ(game.State().YourTurn, 1);
  // One reseed for each choice: the move that shut the human in, and the move after the pass.
  EXPECT_EQ(random.reseeds, 2);
  // The inner turn's "your turn", then the outer one's.
  const std::vector<std::string>& log = view.Log();
  EXPECT_EQ(std::vector<std::string>(log.end() - 2, log.end()),
            (std::vector<std::string>(2, "caption pnlShiko あなたの番です")));
}

// Column 1's human pieces are shut in by the computer's back piece on row 1,
// which level 2 holds back as long as anything else can move: 24 human passes
// in a row, each answered by one computer move, and the game goes on.
TEST_F(TurnCycleTest, ALongRunOfHumanPassesEndsWithTheHumanToMove) {
  testing::ScriptedRandom random({0, 1, 2, 3, 4, 5, 6, 7, 8});
  Computer player(random);
  GameCore game(view, player);
  // In columns 2 and 3 the computer has three pieces with three rows to go each, 18 steps in all,
  // and in column 1 two such pieces, 6 steps. Each of these 24 single steps leaves the human
  // without a move.
  ASSERT_EQ(testing::StartFrom(game, "hhc hhh hhh cch ccc ccc ... ... ...", kComputer), "");
  game.SetLevel(2);
  view.onMessage = [&](std::string_view text) {
    EXPECT_EQ(text, texts::kYouPass);
    EXPECT_EQ(game.State().GameOn, 1);
  };

  game.ToCalc();

  EXPECT_EQ(view.Messages(), 24);
  // With nothing else left to move, the back piece jumps from row 1 over rows 2 to 4 and lands on
  // row 5. That empties row 1, so the human piece on row 2 can move again.
  EXPECT_EQ(Picture(game), Normalised("hh. hhh hhh ..h ..c ... cc. ccc ccc"));
  EXPECT_EQ(game.State().GameOn, 1);
  EXPECT_EQ(game.State().YourTurn, 1);
  EXPECT_EQ(view.Caption(Control::pnlShiko), texts::kYourTurn);
  EXPECT_EQ(view.Caption(Control::lblTopass), "");
  // The first computer turn and one more after each of the 24 passes.
  EXPECT_EQ(random.reseeds, 25);
  const std::vector<std::string>& log = view.Log();
  // Each turn started inside another one, so the hand-back captions come together at the end as
  // all 25 finish.
  EXPECT_EQ(std::vector<std::string>(log.end() - 25, log.end()),
            (std::vector<std::string>(25, "caption pnlShiko あなたの番です")));
}

// While the pass message is open the flags read "human to move", but nothing
// that arrives then may start a game or move a piece.
TEST_F(TurnCycleTest, NothingReentersTheTurnWhileThePassMessageIsOpen) {
  ScriptedRandom random(HumanPass::ComputerCodes());
  Computer player(random);
  GameCore game(view, player);
  ASSERT_EQ(testing::StartFrom(game, HumanPass::kComputerToMove, kComputer), "");
  game.SetYouFirst(true);
  game.SetLevel(1);
  // Tries every way into a turn from inside the message: a new game, two clicks and another
  // computer turn. A new game would set the step counters back to 0 and a move would raise one, so
  // comparing the counters shows either.
  view.onMessage = [&](std::string_view) {
    const GameState before = game.State();
    game.GameStart();
    game.PieceClick(2, 3);
    game.PieceClick(4, 1);
    game.ToCalc();
    EXPECT_EQ(game.State().HumanSteps, before.HumanSteps);
    EXPECT_EQ(game.State().ComSteps, before.ComSteps);
  };
  game.ToCalc();
  // Once the message closes, the interrupted turn goes on to the same board as when nothing
  // arrived, so none of the calls used up a scripted draw.
  EXPECT_EQ(Picture(game), Normalised(HumanPass::kAfter));
  EXPECT_EQ(view.Caption(Control::pnlShiko), texts::kYourTurn);
}

}  // namespace
}  // namespace kavelin
