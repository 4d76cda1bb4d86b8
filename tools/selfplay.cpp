// kavelin-selfplay: whole games without a window. The human side is played by
// a simple chooser through PieceClick, exactly as clicks would; the computer
// side is the game's own player, or either side a perfect one.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "computer/computer.h"
#include "computer/random_source.h"
#include "core/game_core.h"
#include "core/status_texts.h"
#include "solver/position.h"
#include "solver/solve.h"
#include "solver/table_file.h"
#include "tools/board_text.h"
#include "tools/command_line.h"
#include "tools/progress.h"
#include "tools/self_play.h"

namespace kavelin {
namespace {

// Goes to fputs through data(), which needs the zero that ends a string literal, so it must stay a
// literal and not become a view cut from a longer text.
constexpr std::string_view kUsage =
    "usage: kavelin-selfplay [--games N] [--level 1|2] [--first human|computer]\n"
    "                        [--human random|level2|perfect] [--computer level|perfect]\n"
    "                        [--table FILE] [--seed S] [--json] [--moves]\n"
    "\n"
    "A perfect player plays by a table of kavelin-solve --table, or by the game\n"
    "solved first when none is given. With a table the summary counts the\n"
    "computer's moves that give away a won position.\n";

// What the command line asked for. An empty table name means that no file was given, and a missing
// seed means that ClockRandom is used.
struct Options {
  long games = 1;
  int level = 1;
  bool humanFirst = true;
  HumanStyle human = HumanStyle::kRandom;
  bool perfectComputer = false;
  std::string table;
  std::optional<std::uint64_t> seed;
  bool json = false;
  bool moves = false;
};

// Sums over all games of a run, not one game. plies is humanMoves plus computerMoves; passes are
// counted apart and add no ply.
struct Totals {
  long games = 0;
  long computerWins = 0;
  long humanWins = 0;
  long plies = 0;
  long humanMoves = 0;
  long computerMoves = 0;
  long humanPasses = 0;
  long computerPasses = 0;
  long computerGiveaways = -1;  // -1: no table to tell
};

// Fills options from the command line; on a bad option returns the one-line
// complaint to print.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& options) {
  // A later option overwrites an earlier one of the same name. What came before a bad option stays
  // in options, so the caller must not use them after a complaint.
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    if (option == "--json") {
      options.json = true;
      continue;
    }
    if (option == "--moves") {
      options.moves = true;
      continue;
    }
    const bool takesValue = option == "--games" || option == "--level" || option == "--first" ||
                            option == "--human" || option == "--computer" || option == "--table" ||
                            option == "--seed";
    if (!takesValue) return "unknown option '" + std::string(option) + "'";
    // The next word is the value even if it looks like an option: --games --json complains about
    // --json as a number of games.
    if (i + 1 >= argc) return std::string(option) + ": missing value";
    const std::string_view value = argv[++i];
    const auto bad = [&](std::string_view expected) { return Expected(option, expected, value); };
    std::uint64_t number = 0;
    if (option == "--games") {
      if (!ParseWhole(value, number) || number < 1 || number > 100000000) {
        return bad("a number of games from 1 to 100000000");
      }
      options.games = static_cast<long>(number);
    } else if (option == "--level") {
      if (value != "1" && value != "2") return bad("1 or 2");
      options.level = value == "1" ? 1 : 2;
    } else if (option == "--first") {
      if (value != "human" && value != "computer") return bad("human or computer");
      options.humanFirst = value == "human";
    } else if (option == "--human") {
      if (value != "random" && value != "level2" && value != "perfect") return bad("random, level2 or perfect");
      options.human = value == "random" ? HumanStyle::kRandom : value == "level2" ? HumanStyle::kLevel2 : HumanStyle::kPerfect;
    } else if (option == "--computer") {
      if (value != "level" && value != "perfect") return bad("level or perfect");
      options.perfectComputer = value == "perfect";
    } else if (option == "--table") {
      // An empty name would later read as no table at all.
      if (value.empty()) return bad("a file name");
      options.table = value;
    } else {
      // Only --seed is left, since takesValue let no other name through; a new option with a value
      // needs its own branch above.
      if (!ParseWhole(value, number)) return bad("a whole number");
      options.seed = number;
    }
  }
  return std::nullopt;
}

// Counts what a game shows and, with --moves, prints it. A move reaches the
// view as HidePiece on the square left, then ShowPiece on the square reached.
class SelfPlayView final : public BoardView {
 public:
  SelfPlayView(Totals& totals, bool print) : totals_(totals), print_(print) {}

  // The game whose board is printed after each move.
  void Watch(const GameCore& core) { core_ = &core; }

  // The next 54 calls are the reset of GameStart, not moves.
  void ExpectReset() {
    // Both sides on 27 squares, one HidePiece or ShowPiece each: 2 * 27 = 54. Set before each
    // game, or the pieces being laid out would count as moves.
    resetCallsLeft_ = 2 * kCells;
    result_.clear();
  }
  const std::string& Result() const { return result_; }

  void HidePiece(int, int row, int column) override {
    if (resetCallsLeft_ > 0) {
      --resetCallsLeft_;
      return;
    }
    left_ = {row, column};
  }

  void ShowPiece(int side, int row, int column) override {
    if (resetCallsLeft_ > 0) {
      --resetCallsLeft_;
      return;
    }
    // Not reset between games, so with --moves the numbering runs on from one game to the next.
    ++totals_.plies;
    ++(side == kHuman ? totals_.humanMoves : totals_.computerMoves);
    if (print_) {
      std::printf("%4ld. %-8s %s -> %s\n", totals_.plies, side == kHuman ? "human" : "computer",
                  SquareName(left_.row, left_.column).c_str(), SquareName(row, column).c_str());
    }
    // Only a mark: SetCaption or ShowMessage prints the board later, ahead of the pass line if one
    // follows.
    pendingBoard_ = true;
  }

  void SetCaption(Control control, std::string_view text) override {
    if (control == Control::lblTopass && text == texts::kComputerPasses) {
      ++totals_.computerPasses;
      PrintBoardIfMoved();
      if (print_) std::printf("      computer passes\n");
    } else if (control == Control::lblShohai && !text.empty()) {
      // An empty text is passed over, so clearing the label does not lose the winner.
      result_ = text;
    }
    // Each turn ends by naming who moves next; the board is shown then.
    if (control == Control::pnlShiko) PrintBoardIfMoved();
  }

  // The text is not looked at: each message counts as one pass of the human.
  void ShowMessage(std::string_view) override {
    ++totals_.humanPasses;
    PrintBoardIfMoved();
    if (print_) std::printf("      human passes\n");
  }


 private:
  void PrintBoardIfMoved() {
    if (!print_ || !pendingBoard_ || core_ == nullptr) return;
    // Cleared on printing, so a pass followed by the caption of the next turn shows the board once
    // and not twice.
    pendingBoard_ = false;
    std::printf("%s", BoardText(*core_).c_str());
  }

  // Not owned, and null until Watch: the core takes the view in its constructor, so the view has
  // to exist first.
  const GameCore* core_ = nullptr;
  Totals& totals_;
  bool print_;
  int resetCallsLeft_ = 0;
  Square left_;  // where the piece now moving came from
  bool pendingBoard_ = false;
  std::string result_;
};

// Prints one line of JSON in both modes; without --json it follows the lines of the games. A
// negative giveaway count leaves its key out, so that having no table is not mistaken for a count
// of 0.
void PrintSummary(const Totals& totals, std::int64_t choicePasses, double seconds) {
  const std::string giveaways =
      totals.computerGiveaways < 0 ? "" : "\"computer_giveaways\": " + std::to_string(totals.computerGiveaways) + ", ";
  std::printf(
      "{\"games\": %ld, \"computer_wins\": %ld, \"human_wins\": %ld, \"plies\": %ld, "
      "\"human_moves\": %ld, \"computer_moves\": %ld, \"human_passes\": %ld, "
      "\"computer_passes\": %ld, \"choice_passes\": %lld, %s\"seconds\": %.6f}\n",
      totals.games, totals.computerWins, totals.humanWins, totals.plies, totals.humanMoves,
      totals.computerMoves, totals.humanPasses, totals.computerPasses,
      static_cast<long long>(choicePasses), giveaways.c_str(), seconds);
}

// The table a perfect player or the giveaway count needs: read from
// --table, or solved now when a perfect player has none. Null when neither
// asks for one, or (with the reason) when the file is no table.
std::unique_ptr<solver::Table> TableFor(const Options& options, std::string& error) {
  // A named file is opened whoever plays, so that giveaways of the level player can be counted
  // too.
  if (!options.table.empty()) return solver::OpenTable(options.table, error);
  if (options.human != HumanStyle::kPerfect && !options.perfectComputer) return nullptr;
  auto table = std::make_unique<solver::Table>(solver::kWholeGame);
  Progress progress("kavelin-selfplay", false);
  solver::SolveOptions solve;
  // hardware_concurrency gives 0 when it cannot tell, hence at least one thread.
  solve.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  solve.keepKeys = true;
  solve.progress = [&](std::string_view phase, std::uint64_t done, std::uint64_t total) {
    progress.Update(phase, done, total);
  };
  solver::Solve(*table, solve);
  return table;
}

// Sets up the players and the core once and uses them for all games. Returns 0 after the summary,
// 1 if a game did not end and 2 if the table file could not be used.
int Run(const Options& options) {
  std::unique_ptr<RandomSource> random;
  if (options.seed) {
    random = std::make_unique<SeededRandom>(*options.seed);
  } else {
    random = std::make_unique<ClockRandom>();
  }
  std::string error;
  const std::unique_ptr<solver::Table> table = TableFor(options, error);
  // A null table without an error means that none is needed.
  if (!table && !error.empty()) {
    std::fprintf(stderr, "kavelin-selfplay: %s\n", error.c_str());
    return 2;
  }
  Totals totals;
  // With --json nothing but the summary goes to standard output.
  SelfPlayView view(totals, options.moves && !options.json);
  // Draws from the same source as the human chooser, so one seed serves both sides. Made even when
  // a perfect player takes the seat, as the summary asks it for ChoicePasses.
  Computer computer(*random);
  std::optional<solver::PerfectComputer> perfect;
  if (options.perfectComputer) perfect.emplace(*table);
  ComputerPlayer& seat = perfect ? static_cast<ComputerPlayer&>(*perfect) : computer;
  std::optional<GiveawayCounter> counter;
  if (table) counter.emplace(seat, *table);
  // The core calls the counter and the counter calls the seat. The core is declared last, so it is
  // destroyed before the objects it was given.
  GameCore core(view, counter ? static_cast<ComputerPlayer&>(*counter) : seat);
  view.Watch(core);
  core.SetLevel(options.level);
  core.SetYouFirst(options.humanFirst);

  // Taken after TableFor, so the seconds leave out solving or opening the table.
  const auto started = std::chrono::steady_clock::now();
  for (long game = 1; game <= options.games; ++game) {
    if (options.moves && !options.json) std::printf("game %ld\n", game);
    view.ExpectReset();
    if (!PlayOneGame(core, options.human, *random, table.get())) {
      std::fprintf(stderr, "kavelin-selfplay: game %ld did not end\n", game);
      return 1;
    }
    ++totals.games;
    // Any text but kYouWin counts as a win of the computer.
    const bool humanWon = view.Result() == texts::kYouWin;
    ++(humanWon ? totals.humanWins : totals.computerWins);
    if (!options.json) {
      std::printf("game %ld: %s wins (%s)\n", game, humanWon ? "human" : "computer",
                  view.Result().c_str());
    }
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (counter) totals.computerGiveaways = counter->Giveaways();
  PrintSummary(totals, computer.ChoicePasses(), seconds);
  return 0;
}

}  // namespace
}  // namespace kavelin

int main(int argc, char** argv) {
  kavelin::Options options;
  // Looked for before parsing, so --help works even beside a bad option.
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") {
      std::fputs(kavelin::kUsage.data(), stdout);
      return 0;
    }
  }
  if (const auto error = kavelin::ParseOptions(argc, argv, options)) {
    std::fprintf(stderr, "kavelin-selfplay: %s\n", error->c_str());
    return 2;
  }
  return kavelin::Run(options);
}
