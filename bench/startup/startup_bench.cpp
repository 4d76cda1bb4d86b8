// SPDX-FileCopyrightText: 2026 The Kavelin developers
// SPDX-License-Identifier: GPL-3.0-or-later

// kavelin_startup_bench: starts Kavelin, the floor program and, when it is
// installed, a peer game in turn on the X display it is given, and reports
// for each, and as Kavelin's ratio to the others:
//   - the time from exec until the main window is mapped and painted, that
//     is, until the screen shows the finished window;
//   - the CPU time the program has used by then;
//   - the instructions executed until then, counted by callgrind;
//   - resident and proportional memory (VmRSS, PSS) after start-up;
//   - the CPU time used over some seconds of idling after start-up.
// It waits on the X server's own notifications (MapNotify, then Damage), so
// it takes no processor time from the program it is timing. Each program is
// watched where its own window stands, at the size it has.
//
//   kavelin_startup_bench --game PATH --floor PATH [--peer PATH] [--runs N]
//                         [--idle S] [--no-callgrind]
//
// A peer that is not installed is left out, with a note.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// Smaller windows than this are the toolkit's helpers, never a main window.
constexpr int kLeastSide = 100;

struct Options {
  std::string game;
  std::string floor;
  std::string peer;
  int runs = 7;
  int idleSeconds = 10;
  bool callgrind = true;
};

using Pixels = std::vector<char>;

// Where a main window stands on the screen.
struct Place {
  int left = 0, top = 0, width = 0, height = 0;
};

double Milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

class XScreen {
 public:
  XScreen() : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    // A window can go before its Damage does; such errors mean nothing here.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    int error = 0;
    damageOk_ = XDamageQueryExtension(display_, &damageEvent_, &error);
    XSelectInput(display_, DefaultRootWindow(display_), SubstructureNotifyMask);
    XSync(display_, False);
  }
  ~XScreen() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  bool ok() const { return display_ != nullptr && damageOk_; }

  // The pixels where the window stands, as the server holds them.
  Pixels Grab(const Place& place) const {
    Pixels pixels;
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), place.left, place.top,
                              static_cast<unsigned>(place.width),
                              static_cast<unsigned>(place.height), AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    pixels.assign(image->data,
                  image->data + static_cast<std::size_t>(image->bytes_per_line) * place.height);
    XDestroyImage(image);
    return pixels;
  }

  // Drops the notifications of windows gone by.
  void Drain() {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
    }
  }

  // Waits until a top-level window has been mapped and the screen where the
  // window stands equals `expected` (or, with no `expected`, until it has
  // stopped changing for `settle`). The time of that moment, or none.
  // `place` is where the window stands; with no `expected` it is learnt
  // from the window that maps.
  std::optional<Clock::time_point> WaitForWindow(
      const Pixels* expected, Pixels* shown, Place& place, Clock::duration limit,
      Clock::duration settle = std::chrono::milliseconds(400)) {
    const Clock::time_point end = Clock::now() + limit;
    Damage damage = 0;
    bool timedOut = false;
    Pixels last;
    Clock::time_point lastChange = Clock::now();
    while (Clock::now() < end) {
      bool check = false;
      while (XPending(display_) > 0) {
        XEvent event;
        XNextEvent(display_, &event);
        if (event.type == MapNotify && damage == 0) {
          XWindowAttributes attributes;
          if (XGetWindowAttributes(display_, event.xmap.window, &attributes) &&
              attributes.width >= kLeastSide && attributes.height >= kLeastSide) {
            if (expected == nullptr) {
              place = {attributes.x, attributes.y, attributes.width, attributes.height};
            }
            // A new Damage starts out holding the whole window; emptied,
            // it reports the next paint.
            damage = XDamageCreate(display_, event.xmap.window, XDamageReportNonEmpty);
            XDamageSubtract(display_, damage, None, None);
            check = true;
          }
        } else if (damage != 0 && event.type == damageEvent_ + XDamageNotify) {
          XDamageSubtract(display_, damage, None, None);
          check = true;
        }
      }
      if (check || (damage != 0 && (expected == nullptr || timedOut))) {
        Pixels now = Grab(place);
        if (expected != nullptr && now == *expected) {
          const Clock::time_point at = Clock::now();
          XDamageDestroy(display_, damage);
          if (shown != nullptr) *shown = std::move(now);
          return at;
        }
        if (expected == nullptr) {
          if (now != last) {
            last = std::move(now);
            lastChange = Clock::now();
          } else if (Clock::now() - lastChange > settle) {
            XDamageDestroy(display_, damage);
            if (shown != nullptr) *shown = last;
            return lastChange;
          }
        }
      }
      pollfd descriptor{ConnectionNumber(display_), POLLIN, 0};
      timedOut = poll(&descriptor, 1, 50) == 0;
    }
    if (damage != 0) XDamageDestroy(display_, damage);
    return std::nullopt;
  }

 private:
  Display* display_;
  int damageEvent_ = 0;
  bool damageOk_ = false;
};

pid_t Spawn(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed == 0 ? pid : -1;
}

void Stop(pid_t pid) {
  kill(pid, SIGTERM);
  int status = 0;
  waitpid(pid, &status, 0);
}

// A field of /proc/PID/status or smaps_rollup, in KiB.
long ProcKiB(pid_t pid, const char* file, const char* field) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/" + file);
  std::string line;
  const std::string prefix = std::string(field) + ":";
  while (std::getline(in, line)) {
    if (line.rfind(prefix, 0) == 0) return std::atol(line.c_str() + prefix.size());
  }
  return -1;
}

// User and system time of a process, in clock ticks.
long CpuTicks(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const std::size_t close = all.rfind(')');
  if (close == std::string::npos) return -1;
  std::istringstream fields(all.substr(close + 2));
  std::string field;
  long utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::atol(field.c_str());
    if (i == 15) {
      stime = std::atol(field.c_str());
      break;
    }
  }
  return utime + stime;
}

// Time on the processor of all of a process's threads, in milliseconds.
double CpuMilliseconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task/";
  double total = 0;
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return -1;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    std::ifstream in(tasks + entry->d_name + "/schedstat");
    long long nanoseconds = 0;
    if (in >> nanoseconds) total += double(nanoseconds) / 1e6;
  }
  closedir(dir);
  return total;
}

struct Sample {
  double milliseconds = 0;
  double cpu = 0;
  long rss = 0;
  long pss = 0;
};

struct Program {
  Program(std::string name_, std::string path_) : name(std::move(name_)), path(std::move(path_)) {}

  std::string name;
  std::string path;
  Place place;      // where its window stands
  Pixels finished;  // the screen there once the window is up
  std::vector<Sample> samples;
  long idleTicks = -1;
  long long instructions = -1;
};

bool TakeReference(XScreen& screen, Program& program) {
  screen.Drain();
  const pid_t pid = Spawn({program.path});
  if (pid < 0) return false;
  const auto done = screen.WaitForWindow(nullptr, &program.finished, program.place,
                                         std::chrono::seconds(30), std::chrono::milliseconds(800));
  Stop(pid);
  return done.has_value() && !program.finished.empty();
}

bool Run(XScreen& screen, Program& program, bool measureIdle, int idleSeconds) {
  screen.Drain();
  usleep(200000);
  const Clock::time_point started = Clock::now();
  const pid_t pid = Spawn({program.path});
  if (pid < 0) return false;
  const auto painted =
      screen.WaitForWindow(&program.finished, nullptr, program.place, std::chrono::seconds(30));
  if (!painted) {
    Stop(pid);
    return false;
  }
  Sample sample;
  sample.cpu = CpuMilliseconds(pid);
  usleep(500000);
  sample.milliseconds = Milliseconds(*painted - started);
  sample.rss = ProcKiB(pid, "status", "VmRSS");
  sample.pss = ProcKiB(pid, "smaps_rollup", "Pss");
  program.samples.push_back(sample);
  if (measureIdle) {
    const long before = CpuTicks(pid);
    sleep(static_cast<unsigned>(idleSeconds));
    program.idleTicks = CpuTicks(pid) - before;
  }
  Stop(pid);
  return true;
}

// Instructions until the window is painted, counted by callgrind: the run
// ends once the program has shown its window and gone idle.
long long CountInstructions(XScreen& screen, Program& program) {
  char out[] = "/tmp/kavelin-callgrind-XXXXXX";
  const int fd = mkstemp(out);
  if (fd < 0) return -1;
  close(fd);
  screen.Drain();
  const pid_t pid = Spawn(
      {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + std::string(out), program.path});
  if (pid < 0) return -1;
  const auto painted =
      screen.WaitForWindow(&program.finished, nullptr, program.place, std::chrono::seconds(180));
  // Idle: no processor time for a second.
  for (long last = -2, now = CpuTicks(pid); painted && now != last; now = CpuTicks(pid)) {
    last = now;
    sleep(1);
  }
  Stop(pid);
  long long total = -1;
  std::ifstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("summary:", 0) == 0) total = std::atoll(line.c_str() + 8);
  }
  unlink(out);
  return painted ? total : -1;
}

struct Spread {
  double median, min, max;
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  return n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

template <typename Get>
Spread Summarise(const Program& program, Get get) {
  std::vector<double> values;
  for (const Sample& s : program.samples) values.push_back(get(s));
  return {Median(values), *std::min_element(values.begin(), values.end()),
          *std::max_element(values.begin(), values.end())};
}

// The median over the runs of one program's figure divided by another's in
// the same round, which cancels what the machine did during that round.
template <typename Get>
double PairedRatio(const Program& program, const Program& other, Get get) {
  std::vector<double> ratios;
  for (std::size_t run = 0; run < program.samples.size() && run < other.samples.size(); ++run) {
    ratios.push_back(get(program.samples[run]) / get(other.samples[run]));
  }
  return Median(ratios);
}

std::optional<Options> Parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    const bool hasValue = i + 1 < argc;
    if (option == "--game" && hasValue) {
      options.game = argv[++i];
    } else if (option == "--floor" && hasValue) {
      options.floor = argv[++i];
    } else if (option == "--peer" && hasValue) {
      options.peer = argv[++i];
    } else if (option == "--runs" && hasValue) {
      options.runs = std::max(1, std::atoi(argv[++i]));
    } else if (option == "--idle" && hasValue) {
      options.idleSeconds = std::max(0, std::atoi(argv[++i]));
    } else if (option == "--no-callgrind") {
      options.callgrind = false;
    } else {
      std::fprintf(stderr, "kavelin_startup_bench: unknown option '%s'\n", option.c_str());
      return std::nullopt;
    }
  }
  if (options.game.empty() || options.floor.empty()) {
    std::fprintf(stderr,
                 "usage: kavelin_startup_bench --game PATH --floor PATH [--peer PATH] "
                 "[--runs N] [--idle S] [--no-callgrind]\n");
    return std::nullopt;
  }
  return options;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One line of the report: a label, then one cell a column.
void PrintLine(std::string label, const std::vector<std::string>& cells) {
  constexpr std::size_t kLabel = 28, kCell = 25;
  std::string line = label.size() < kLabel ? label.append(kLabel - label.size(), ' ') : label + " ";
  for (std::size_t k = 0; k < cells.size(); ++k) {
    line += cells[k];
    if (k + 1 < cells.size())
      line.append(kCell > cells[k].size() ? kCell - cells[k].size() : 1, ' ');
  }
  std::printf("%s\n", line.c_str());
}

template <typename... Values>
std::string Format(const char* format, Values... values) {
  char cell[96];
  std::snprintf(cell, sizeof cell, format, values...);
  return cell;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<Options> options = Parse(argc, argv);
  if (!options) return 2;
  XScreen screen;
  if (!screen.ok()) {
    std::fprintf(stderr, "kavelin_startup_bench: needs an X display with the Damage extension\n");
    return 2;
  }
  std::vector<Program> programs;
  programs.emplace_back("kavelin", options->game);
  programs.emplace_back("floor", options->floor);
  if (!options->peer.empty()) {
    if (access(options->peer.c_str(), X_OK) == 0) {
      programs.emplace_back(BaseName(options->peer), options->peer);
    } else {
      std::printf("%s is not installed: left out\n", options->peer.c_str());
    }
  }
  for (Program& program : programs) {
    if (!TakeReference(screen, program)) {
      std::fprintf(stderr, "kavelin_startup_bench: %s showed no window\n", program.name.c_str());
      return 1;
    }
  }
  // In turn, each round starting with the next program, so that whatever
  // else the machine does falls on all of them alike.
  const std::size_t count = programs.size();
  for (int run = 0; run < options->runs; ++run) {
    const bool last = run == options->runs - 1;
    for (std::size_t k = 0; k < count; ++k) {
      Program& program = programs[(static_cast<std::size_t>(run) + k) % count];
      if (!Run(screen, program, last && options->idleSeconds > 0, options->idleSeconds)) {
        std::fprintf(stderr, "kavelin_startup_bench: %s did not come up\n", program.name.c_str());
        return 1;
      }
    }
  }
  if (options->callgrind) {
    for (Program& program : programs) program.instructions = CountInstructions(screen, program);
  }

  std::printf("start-up, %d runs each, in turn (median, min..max)\n", options->runs);
  for (const Program& program : programs) {
    std::string times;
    for (const Sample& sample : program.samples) times += Format(" %.1f", sample.milliseconds);
    std::printf("  %-14s ms:%s\n", program.name.c_str(), times.c_str());
  }
  const auto column = [&](auto cell) {
    std::vector<std::string> cells;
    for (const Program& program : programs) cells.push_back(cell(program));
    return cells;
  };
  const auto spread = [&](double (*get)(const Sample&), double scale) {
    return column([=](const Program& program) {
      const Spread s = Summarise(program, get);
      return Format("%.1f (%.1f..%.1f)", s.median / scale, s.min / scale, s.max / scale);
    });
  };
  const auto time = [](const Sample& s) { return s.milliseconds; };
  const auto cpu = [](const Sample& s) { return s.cpu; };
  const auto rss = [](const Sample& s) { return double(s.rss); };
  const auto pss = [](const Sample& s) { return double(s.pss); };
  PrintLine("", column([](const Program& program) { return program.name; }));
  PrintLine("exec to painted window, ms", spread(time, 1));
  PrintLine("CPU to painted window, ms", spread(cpu, 1));
  PrintLine("VmRSS after start-up, MiB", spread(rss, 1024));
  PrintLine("PSS after start-up, MiB", spread(pss, 1024));
  if (options->callgrind) {
    PrintLine("instructions to painted, M", column([](const Program& program) {
                return Format("%.1f", double(program.instructions) / 1e6);
              }));
  }
  if (options->idleSeconds > 0) {
    PrintLine("CPU ticks over " + std::to_string(options->idleSeconds) + " s idle",
              column([](const Program& program) { return Format("%ld", program.idleTicks); }));
  }

  // Kavelin against each of the others.
  const Program& game = programs.front();
  const auto against = [&](auto cell) {
    std::vector<std::string> cells;
    for (std::size_t k = 1; k < count; ++k) cells.push_back(cell(programs[k]));
    return cells;
  };
  const auto paired = [&](double (*get)(const Sample&)) {
    return against(
        [=](const Program& other) { return Format("%.3f", PairedRatio(game, other, get)); });
  };
  std::printf("\n");
  PrintLine("kavelin's ratio, paired",
            against([](const Program& other) { return "to " + other.name; }));
  PrintLine("exec to painted window", paired(time));
  PrintLine("CPU to painted window", paired(cpu));
  PrintLine("VmRSS after start-up", paired(rss));
  PrintLine("PSS after start-up", paired(pss));
  if (options->callgrind) {
    PrintLine("instructions to painted", against([&](const Program& other) {
                return Format("%.3f", double(game.instructions) / double(other.instructions));
              }));
  }
  return game.idleTicks > 0 ? 1 : 0;
}
