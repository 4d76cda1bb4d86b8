// kavelin_startup_bench: starts Kavelin and the floor program alternately on
// the X display it is given and reports, for both and as a ratio:
//   - the time from exec until the main window is mapped and painted, that
//     is, until the screen shows the finished window;
//   - the instructions executed until then, counted by callgrind;
//   - resident and proportional memory (VmRSS, PSS) after start-up;
//   - the CPU time used over some seconds of idling after start-up.
// It waits on the X server's own notifications (MapNotify, then Damage), so
// it takes no processor time from the program it is timing.
//
//   kavelin_startup_bench --game PATH --floor PATH [--runs N] [--idle S]
//                         [--no-callgrind]

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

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

// The window's place on the screen, as both programs put it.
constexpr int kLeft = 110;
constexpr int kTop = 5;
constexpr int kWidth = 477;
constexpr int kHeight = 630;

struct Options {
  std::string game;
  std::string floor;
  int runs = 7;
  int idleSeconds = 10;
  bool callgrind = true;
};

using Pixels = std::vector<char>;

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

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
  Pixels Grab() const {
    Pixels pixels;
    XImage* image = XGetImage(display_, DefaultRootWindow(display_), kLeft, kTop, kWidth, kHeight,
                              AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    pixels.assign(image->data, image->data + static_cast<std::size_t>(image->bytes_per_line) * kHeight);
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
  std::optional<Clock::time_point> WaitForWindow(const Pixels* expected,
                                                 Pixels* shown,
                                                 Clock::duration limit,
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
              attributes.width >= kWidth - 20) {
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
        Pixels now = Grab();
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

struct Sample {
  double milliseconds = 0;
  long rss = 0;
  long pss = 0;
};

struct Program {
  const char* name = "";
  std::string path;
  Pixels finished;  // the screen once the window is up
  std::vector<Sample> samples;
  long idleTicks = -1;
  long long instructions = -1;
};

bool TakeReference(XScreen& screen, Program& program) {
  screen.Drain();
  const pid_t pid = Spawn({program.path});
  if (pid < 0) return false;
  const auto done =
      screen.WaitForWindow(nullptr, &program.finished, std::chrono::seconds(30), std::chrono::milliseconds(800));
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
      screen.WaitForWindow(&program.finished, nullptr, std::chrono::seconds(30));
  if (!painted) {
    Stop(pid);
    return false;
  }
  usleep(500000);
  Sample sample;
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
long long CountInstructions(XScreen& screen, const Program& program) {
  char out[] = "/tmp/kavelin-callgrind-XXXXXX";
  const int fd = mkstemp(out);
  if (fd < 0) return -1;
  close(fd);
  screen.Drain();
  const pid_t pid = Spawn({"valgrind", "--tool=callgrind", "--callgrind-out-file=" + std::string(out),
                           program.path});
  if (pid < 0) return -1;
  const auto painted = screen.WaitForWindow(&program.finished, nullptr, std::chrono::seconds(180));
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

template <typename T>
struct Spread {
  T median, min, max;
};

template <typename T, typename Get>
Spread<T> Summarise(const std::vector<Sample>& samples, Get get) {
  std::vector<T> values;
  for (const Sample& s : samples) values.push_back(get(s));
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const T median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {median, values.front(), values.back()};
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
    std::fprintf(stderr, "usage: kavelin_startup_bench --game PATH --floor PATH [--runs N] "
                         "[--idle S] [--no-callgrind]\n");
    return std::nullopt;
  }
  return options;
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
  Program game;
  game.name = "kavelin";
  game.path = options->game;
  Program floor;
  floor.name = "floor";
  floor.path = options->floor;
  for (Program* program : {&game, &floor}) {
    if (!TakeReference(screen, *program)) {
      std::fprintf(stderr, "kavelin_startup_bench: %s showed no window\n", program->name);
      return 1;
    }
  }
  // Alternately, so that whatever else the machine does falls on both.
  for (int run = 0; run < options->runs; ++run) {
    const bool last = run == options->runs - 1;
    for (Program* program : {&game, &floor}) {
      if (!Run(screen, *program, last && options->idleSeconds > 0, options->idleSeconds)) {
        std::fprintf(stderr, "kavelin_startup_bench: %s did not come up\n", program->name);
        return 1;
      }
    }
  }
  if (options->callgrind) {
    for (Program* program : {&game, &floor}) program->instructions = CountInstructions(screen, *program);
  }

  const auto time = [](const Program& p) {
    return Summarise<double>(p.samples, [](const Sample& s) { return s.milliseconds; });
  };
  const auto rss = [](const Program& p) {
    return Summarise<long>(p.samples, [](const Sample& s) { return s.rss; });
  };
  const auto pss = [](const Program& p) {
    return Summarise<long>(p.samples, [](const Sample& s) { return s.pss; });
  };
  std::printf("start-up, %d runs each, alternating (median, min..max)\n", options->runs);
  for (const Program* program : {&game, &floor}) {
    std::printf("  %-8s ms:", program->name);
    for (const Sample& sample : program->samples) std::printf(" %.1f", sample.milliseconds);
    std::printf("\n");
  }
  std::printf("%-26s %-24s %-24s %s\n", "", "kavelin", "floor", "kavelin/floor");
  const auto row = [](const char* what, auto g, auto f, const char* unit) {
    char a[64], b[64];
    std::snprintf(a, sizeof a, "%.1f (%.1f..%.1f) %s", double(g.median), double(g.min), double(g.max), unit);
    std::snprintf(b, sizeof b, "%.1f (%.1f..%.1f) %s", double(f.median), double(f.min), double(f.max), unit);
    std::printf("%-26s %-24s %-24s %.3f\n", what, a, b, double(g.median) / double(f.median));
  };
  row("exec to painted window", time(game), time(floor), "ms");
  const auto mib = [](Spread<long> s) {
    return Spread<double>{double(s.median) / 1024, double(s.min) / 1024, double(s.max) / 1024};
  };
  row("VmRSS after start-up", mib(rss(game)), mib(rss(floor)), "MiB");
  row("PSS after start-up", mib(pss(game)), mib(pss(floor)), "MiB");
  if (options->callgrind) {
    std::printf("%-26s %-24.1f %-24.1f %.3f\n", "instructions to painted, M",
                double(game.instructions) / 1e6, double(floor.instructions) / 1e6, double(game.instructions) / double(floor.instructions));
  }
  if (options->idleSeconds > 0) {
    std::printf("%-26s %-24ld %-24ld\n",
                ("CPU ticks over " + std::to_string(options->idleSeconds) + " s idle").c_str(),
                game.idleTicks, floor.idleTicks);
  }
  return game.idleTicks > 0 ? 1 : 0;
}
