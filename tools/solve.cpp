// kavelin-solve: who wins every position of the game with perfect play and
// in how many plies, worked out from the game's own rule; the table of it
// on disk; one position and its moves; and how often the computer's levels
// throw a won game away.

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "computer/computer.h"
#include "computer/random_source.h"
#include "core/game_core.h"
#include "solver/position.h"
#include "solver/rate.h"
#include "solver/solve.h"
#include "solver/table_file.h"
#include "tools/command_line.h"
#include "tools/progress.h"
#include "tools/self_play.h"

namespace kavelin {
namespace {

// Printed through data() with %s, so it has to stay a string literal with its ending zero.
constexpr std::string_view kTool = "kavelin-solve";
constexpr std::string_view kUsage =
    "usage: kavelin-solve [--threads N] [--no-plies] [--json] [--table FILE | --load FILE]\n"
    "                     [--position H1,...,H9/C1,...,C9/human|computer]\n"
    "                     [--rate [--games N] [--seed S]] [--columns 1|2|3]\n"
    "\n"
    "Solves the game from both starts and prints who wins and in how many plies.\n"
    "  --threads N    worker threads (default: every core)\n"
    "  --no-plies     only who wins each position, not how fast: faster, smaller\n"
    "  --json         the summary as one JSON object\n"
    "  --table FILE   also write the solved table to FILE\n"
    "  --load FILE    read a table written by --table instead of solving\n"
    "  --position P   one position as JSON: its value and each move's; P is the\n"
    "                 human's nine step counters, the computer's, and the side to move\n"
    "  --rate         how often each computer level keeps a won position, and\n"
    "                 N games per level and start (default 2000) against a\n"
    "                 perfect human\n"
    "  --seed S       the random seed of those games (default 1)\n"
    "  --columns N    a smaller game on the N left-hand columns, the others\n"
    "                 played out (default 3)\n";

// Defaults for a full-size solve. main puts the number of hardware threads in threads before
// parsing. position stays raw text, which Run parses. An empty table or load means that the option
// was not given.
struct Options {
  int threads = 1;
  bool plies = true;
  bool json = false;
  std::string table;
  std::string load;
  std::optional<std::string> position;
  bool rate = false;
  long games = 2000;
  std::uint64_t seed = 1;
  int columns = kColumns;
  bool columnsGiven = false;
};

// The partial table, removed if the run is interrupted; set once, before
// the solve starts, and read only by the signal handler.
char partialPath[4096];

// Can run at any moment of the solve, so it keeps to unlink and _exit, which are
// async-signal-safe; nothing here may allocate, lock or touch stdio. The path is a plain char
// array for the same reason. The exit status follows the shells' custom: SIGINT is 2, so 130;
// SIGTERM is 15, so 143.
extern "C" void RemovePartialAndExit(int signal) {
  if (partialPath[0] != '\0') unlink(partialPath);
  _exit(128 + signal);
}

// Returns the complaint to print, or nothing when all is well. Single options are checked in the
// loop and combinations after it, so for those the order on the command line does not matter.
std::optional<std::string> ParseOptions(int argc, char** argv, Options& options) {
  bool gamesGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view option = argv[i];
    // One expression serves three flags: it picks the field, then stores true for --json and
    // --rate and false for --no-plies.
    if (option == "--json" || option == "--no-plies" || option == "--rate") {
      (option == "--json" ? options.json : option == "--rate" ? options.rate : options.plies) = option != "--no-plies";
      continue;
    }
    const bool takesValue = option == "--threads" || option == "--table" || option == "--load" ||
                            option == "--position" || option == "--games" || option == "--seed" ||
                            option == "--columns";
    if (!takesValue) return "unknown option '" + std::string(option) + "'";
    if (i + 1 >= argc) return std::string(option) + ": missing value";
    const std::string_view value = argv[++i];
    std::uint64_t number = 0;
    if (option == "--threads") {
      if (!ParseWhole(value, number) || number < 1 || number > 256) return Expected(option, "1 to 256 threads", value);
      options.threads = static_cast<int>(number);
    } else if (option == "--table" || option == "--load") {
      // An empty name would pass for an option not given in the checks below.
      if (value.empty()) return Expected(option, "a file name", value);
      (option == "--table" ? options.table : options.load) = value;
    } else if (option == "--position") {
      options.position = value;
    } else if (option == "--games") {
      if (!ParseWhole(value, number) || number < 1 || number > 1000000) {
        return Expected(option, "a number of games from 1 to 1000000", value);
      }
      options.games = static_cast<long>(number);
      gamesGiven = true;
    } else if (option == "--seed") {
      if (!ParseWhole(value, number)) return Expected(option, "a whole number", value);
      options.seed = number;
    } else {
      if (value != "1" && value != "2" && value != "3") return Expected(option, "1, 2 or 3", value);
      options.columns = value[0] - '0';
      // Needed apart from columns, since --columns 3 equals the default and still has to be
      // refused beside --load.
      options.columnsGiven = true;
    }
  }
  if (!options.table.empty() && !options.load.empty()) return "--table and --load: a table is either made or read";
  if (!options.load.empty() && (options.columnsGiven || !options.plies)) {
    return "--load: the table says which game it holds and whether it has plies";
  }
  if (options.position && options.rate) return "--position and --rate: one report at a time";
  if (gamesGiven && !options.rate) return "--games: only with --rate";
  return std::nullopt;
}

// "0,0,0,0,0,0,0,0,0/0,0,0,0,0,0,0,0,0/human": the human's counters for
// pieces 1..9, the computer's, and the side to move.
bool ParsePosition(std::string_view text, GameState& state, int& side) {
  std::vector<std::string_view> parts;
  // Cuts at each '/'. The last part has none after it and ends the loop, so "1/2" gives two parts
  // and is refused below.
  for (std::size_t start = 0;;) {
    const std::size_t slash = text.find('/', start);
    parts.push_back(text.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  if (parts.size() != 3 || (parts[2] != "human" && parts[2] != "computer")) return false;
  side = parts[2] == "human" ? kHuman : kComputer;
  // Human first, then computer, each with nine counters stored from index 1. On false, the
  // counters read so far stay in state, so the caller must drop it.
  for (int s = 0; s < 2; ++s) {
    std::string_view counters = parts[s];
    PieceArray& steps = s == 0 ? state.HumanSteps : state.ComSteps;
    for (int k = 1; k <= kPieces; ++k) {
      const std::size_t comma = counters.find(',');
      const std::string_view digits = counters.substr(0, comma);
      std::uint64_t value = 0;
      if (!ParseWhole(digits, value) || value > kMaxSteps) return false;
      steps[k] = static_cast<std::int32_t>(value);
      // A comma must follow each counter but the ninth. With only "1,2" the check fails at k = 2,
      // where the comma is missing; with ten counters it fails at k = 9, where one is left over.
      if ((comma == std::string_view::npos) != (k == kPieces)) return false;
      if (comma != std::string_view::npos) counters.remove_prefix(comma + 1);
    }
  }
  return true;
}

const char* SideName(int side) { return side == kHuman ? "human" : "computer"; }

// Gives two JSON members without braces, for the caller to put inside its own object. A negative
// plies means that the length is not known: 31 gives "plies": 31, but -1 gives "plies": null.
std::string ValueJson(const solver::Value& value) {
  std::string json = std::string("\"winner\": \"") + SideName(value.winner) + "\", \"plies\": ";
  return json + (value.plies < 0 ? "null" : std::to_string(value.plies));
}

void PrintPosition(const solver::PositionReport& report, int side) {
  std::string json = std::string("{\"to_move\": \"") + SideName(side) + "\", " + ValueJson(report.value) +
                     ", \"over\": " + (report.over ? "true" : "false") +
                     ", \"passes\": " + (report.passes ? "true" : "false") + ", \"moves\": [";
  for (std::size_t i = 0; i < report.moves.size(); ++i) {
    const solver::MoveReport& move = report.moves[i];
    json += i == 0 ? "" : ", ";
    json += "{\"row\": " + std::to_string(move.from.row) + ", \"column\": " + std::to_string(move.from.column) +
            ", \"cell\": " + std::to_string(CellCode(move.from.row, move.from.column)) +
            ", \"to_row\": " + std::to_string(move.to);
    // The key level2 appears only with the computer to move, so a reader of the JSON must not
    // count on it when the human is.
    if (side == kComputer) json += std::string(", \"level2\": ") + (move.level2 ? "true" : "false");
    json += ", " + ValueJson(move.value) + "}";
  }
  std::printf("%s]}\n", json.c_str());
}

std::uint64_t PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // Linux gives ru_maxrss in units of 1024 bytes: 2000 becomes 2048000 bytes.
  return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

// Averages, not counts. All zero until PlayAgainstPerfect fills them, which happens only with
// --rate.
struct Giveaways {
  // Per level 1, 2 and per start: human first, computer first.
  double perGame[2][2] = {};
};

// Games of each level against a perfect human, counting the computer's
// moves that give a won position away.
Giveaways PlayAgainstPerfect(const solver::Table& table, const Options& options) {
  Giveaways result;
  // Each of the four pairs of level and start gets new players, a new counter and a new core, so
  // no count runs over from one to the next.
  for (int level = 1; level <= 2; ++level) {
    for (int first = 0; first < 2; ++first) {
      NoView view;
      // The same seed begins each pair again, so the pairs start from the same random numbers and
      // a run can be repeated.
      SeededRandom random(options.seed);
      Computer computer(random);
      GiveawayCounter counter(computer, table);
      GameCore core(view, counter);
      core.SetLevel(level);
      core.SetYouFirst(first == 0);
      for (long game = 0; game < options.games; ++game) PlayOneGame(core, HumanStyle::kPerfect, random, &table);
      // 500 giveaways over 2000 games make 0.25 a game.
      result.perGame[level - 1][first] = static_cast<double>(counter.Giveaways()) / static_cast<double>(options.games);
    }
  }
  return result;
}

// Gives the same results as one JSON object or as plain lines. rates tells whether --rate ran:
// when it is null, giveaways is not read, so it may point to zeros.
void PrintSummary(const solver::Table& table, const Options& options, const solver::LevelRates* rates,
                  const Giveaways* giveaways, double seconds) {
  const char* starts[2] = {"human_first", "computer_first"};
  if (options.json) {
    // Every board, with either side to move.
    const std::uint64_t positions = 2 * table.GetLayout().TotalCells();
    // The first start's value tells for the whole table whether plies were worked out. The object
    // stays open until the printf with the seconds closes it.
    std::string json = "{\"columns\": " + std::to_string(table.GetLayout().ColumnCount()) +
                       ", \"positions\": " + std::to_string(positions) +
                       ", \"plies\": " + (table.facts[0].value.plies >= 0 ? "true" : "false");
    for (int start = 0; start < 2; ++start) {
      const solver::StartFacts& facts = table.facts[start];
      json += std::string(", \"") + starts[start] + "\": {\"reachable\": " + std::to_string(facts.reachable) +
              ", \"won_for_side_to_move\": " + std::to_string(facts.won) + ", " + ValueJson(facts.value) + "}";
    }
    if (rates != nullptr) {
      char figures[512];
      std::snprintf(figures, sizeof figures,
                    ", \"rate\": {\"positions\": %llu, \"level1_keeps\": %.6f, \"level2_keeps\": %.6f, "
                    "\"level2_never_keeps\": %llu, \"games\": %ld, \"giveaways_per_game\": {\"level1\": "
                    "{\"human_first\": %.4f, \"computer_first\": %.4f}, \"level2\": {\"human_first\": %.4f, "
                    "\"computer_first\": %.4f}}}",
                    static_cast<unsigned long long>(rates->positions), rates->level1Keeps, rates->level2Keeps,
                    static_cast<unsigned long long>(rates->level2Never), options.games, giveaways->perGame[0][0],
                    giveaways->perGame[0][1], giveaways->perGame[1][0], giveaways->perGame[1][1]);
      json += figures;
    }
    std::printf("%s, \"seconds\": %.3f, \"peak_rss_bytes\": %llu}\n", json.c_str(), seconds,
                static_cast<unsigned long long>(PeakResidentBytes()));
    return;
  }
  for (int start = 0; start < 2; ++start) {
    const solver::StartFacts& facts = table.facts[start];
    std::printf("%s first: the %s wins", start == 0 ? "human" : "computer", SideName(facts.value.winner));
    if (facts.value.plies >= 0) std::printf(" in %d plies", facts.value.plies);
    std::printf("; %llu positions reachable, %llu of them won for the side to move\n",
                static_cast<unsigned long long>(facts.reachable), static_cast<unsigned long long>(facts.won));
  }
  if (rates != nullptr) {
    std::printf("over %llu reachable positions won for the computer to move:\n",
                static_cast<unsigned long long>(rates->positions));
    std::printf("  level 1 keeps the win %.2f%% of the time, level 2 %.2f%%\n", 100 * rates->level1Keeps,
                100 * rates->level2Keeps);
    std::printf("  level 2's best-scored pieces hold no winning move in %llu of them (%.2f%%)\n",
                static_cast<unsigned long long>(rates->level2Never),
                100.0 * static_cast<double>(rates->level2Never) / static_cast<double>(rates->positions));
    for (int level = 1; level <= 2; ++level) {
      std::printf("  level %d against a perfect human, %ld games from each start: %.3f (human first), %.3f "
                  "(computer first) won positions given away a game\n",
                  level, options.games, giveaways->perGame[level - 1][0], giveaways->perGame[level - 1][1]);
    }
  }
  // Bytes divided by 1024 cubed: 3221225472 bytes print as 3.00.
  std::printf("done in %.1f s, peak memory %.2f GiB\n", seconds,
              static_cast<double>(PeakResidentBytes()) / (1024.0 * 1024.0 * 1024.0));
}

// Hands the status back so that a caller can report and leave in one return. 2 stands for options,
// files or positions refused, 1 for work that failed after that.
int Fail(const std::string& message, int status) {
  std::fprintf(stderr, "%s: %s\n", kTool.data(), message.c_str());
  return status;
}

// Checks what is cheap before it solves: the position's text, the table file, then whether the
// position can stand on the layout. After the solve or load it gives one report, either the
// position or the summary, with rates if asked for.
int Run(const Options& options) {
  const auto started = std::chrono::steady_clock::now();
  GameState state;
  int side = 0;
  if (options.position && !ParsePosition(*options.position, state, side)) {
    return Fail(Expected("--position", "nine counters 0..6 for the human, '/', nine for the computer, '/' and "
                         "human or computer", *options.position), 2);
  }
  Progress progress(kTool, false);
  std::unique_ptr<solver::Table> table;
  std::string error;
  if (!options.load.empty()) {
    table = solver::OpenTable(options.load, error);
    if (!table) return Fail(error, 2);
  } else {
    table = std::make_unique<solver::Table>(solver::LeftColumns(options.columns));
  }
  // Needs the layout, so it waits for the table, yet it still comes ahead of a long solve.
  if (options.position && !solver::BoardOf(table->GetLayout(), state)) {
    return Fail("--position: no such position: two pieces on one square, or a side's pieces out of order" +
                    std::string(table->GetLayout().ColumnCount() < kColumns ? ", or a column out of play not finished" : ""),
                2);
  }
  if (options.load.empty()) {
    solver::TableWriter writer;
    if (!options.table.empty()) {
      // Opened before the solve, so a file that cannot be made is reported at once and not after
      // all the work.
      if (!writer.Open(options.table, table->GetLayout(), options.plies, error)) return Fail(error, 2);
      // Copied before the handlers are set, so that a signal they catch finds the whole path and
      // not half of it.
      std::snprintf(partialPath, sizeof partialPath, "%s", writer.PartialPath().c_str());
      std::signal(SIGINT, RemovePartialAndExit);
      std::signal(SIGTERM, RemovePartialAndExit);
    }
    solver::SolveOptions solve;
    solve.threads = options.threads;
    solve.plies = options.plies;
    // Both extras are asked for only when a report follows the solve; keepKeys also needs plies,
    // so --no-plies turns it off.
    solve.keepKeys = options.plies && (options.position || options.rate);
    solve.keepReach = options.position || options.rate;
    solve.sink = options.table.empty() ? nullptr : &writer;
    solve.progress = [&](std::string_view phase, std::uint64_t done, std::uint64_t total) {
      progress.Update(phase, done, total);
    };
    solver::Solve(*table, solve);
    // Ends the bar's line before other text goes to the terminal.
    progress.Done();
    if (!options.table.empty() && !writer.Finish(table->facts, error)) return Fail(error, 1);
    // The finished table is no longer partial: from here on an interrupt removes nothing, even
    // during a long --rate.
    partialPath[0] = '\0';
  }

  if (options.position) {
    // The check before the solve used the same layout and state, so board holds a value here.
    const std::optional<solver::Board> board = solver::BoardOf(table->GetLayout(), state);
    // Compared with true, so only a sure yes goes on to the report. A position can stand on the
    // board and still fail here, if no line of play leads to it.
    if (table->Reachable(*board, side) != true) {
      return Fail("--position: no game from either start reaches this position", 2);
    }
    const std::optional<solver::PositionReport> report = solver::Report(*table, state, side);
    if (!report) return Fail("--position: the table holds no value for this position", 1);
    PrintPosition(*report, side);
    return 0;
  }
  std::optional<solver::LevelRates> rates;
  Giveaways giveaways;
  if (options.rate) {
    // The rates go over the table as a whole, so it is read before them; a failure ends the run
    // with status 1.
    if (!solver::ReadWhole(*table, error)) return Fail(error, 1);
    rates = solver::RateLevels(*table, options.threads, [&](std::string_view phase, std::uint64_t done,
                                                            std::uint64_t total) { progress.Update(phase, done, total); });
    progress.Done();
    giveaways = PlayAgainstPerfect(*table, options);
  }
  // Counted from the top of Run, so it takes in solving or loading, the rates and the games.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  PrintSummary(*table, options, rates ? &*rates : nullptr, &giveaways, seconds);
  return 0;
}

}  // namespace
}  // namespace kavelin

int main(int argc, char** argv) {
  kavelin::Options options;
  // Set ahead of ParseOptions so that --threads can replace it; hardware_concurrency may give 0,
  // hence at least 1.
  options.threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--help") {
      std::fputs(kavelin::kUsage.data(), stdout);
      return 0;
    }
  }
  if (const auto error = kavelin::ParseOptions(argc, argv, options)) return kavelin::Fail(*error, 2);
  return kavelin::Run(options);
}
