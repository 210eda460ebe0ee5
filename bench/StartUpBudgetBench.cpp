// A start of the game as a player's start is: the executable's start-up in a process of its own,
// headless, against the local test server (as the walks start it), from the process's start to
// the start screen with its way in shown; the CPU time the process spent by then (every thread)
// and the real time it took. Against, in the same run, a bare platform start in a process of its
// own: SDL, the OpenGL renderer, a line of the game's font drawn in one frame, and the shipped
// tables read raw. The goals: the game's CPU at most 1.5 times the bare start's; its real time
// at most the start-up's own fixed wait (the first screen's one second) plus 0.3 s.
//
// The program runs the two starts as children of itself (`--game-start`, `--bare-start`), each a
// fresh process, so the figures include loading the program and the libraries as a player's
// start does. `tables_ms` tells the tables' parse (which the start-up does and the bare start
// does not) for what the difference is made of.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Launcher.h"
#include "Velisse.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/ui/QuickLoginUI.h"
#include "platform/app/Application.h"
#include "platform/core/Event.h"
#include "platform/core/NativeApplication.h"
#include "platform/io/Files.h"
#include "platform/io/Xml.h"
#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "support/BenchSupport.h"
#include "support/TestServer.h"
#include "vorn/data/Config.h"
#include "vorn/system/System.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
using Clock = std::chrono::steady_clock;

constexpr const char* kGameStart = "--game-start";
constexpr const char* kBareStart = "--bare-start";
// What a child writes once it is done: its CPU milliseconds so far.
constexpr const char* kReport = "cpu-ms ";

double cpuMsSoFar() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

// Real milliseconds since this process started.
double sinceStart() {
  static const auto started = [] {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    for (int i = 3; i <= 22; ++i) fields >> field;
    return std::stod(field) * 1e3 / static_cast<double>(sysconf(_SC_CLK_TCK));
  }();
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return now.tv_sec * 1e3 + now.tv_nsec / 1e6 - started;
}

void report() {
  std::printf("%s%.3f\n", kReport, cpuMsSoFar());
  std::fflush(stdout);
}

// The table files the start-up loads, as the resource list names them.
std::vector<std::string> tablePaths() {
  std::vector<std::string> paths;
  auto bytes = platform::Files::read(platform::Files::Folder::Application, "assets/data/init.xml");
  if (!bytes) return paths;
  auto doc = platform::Xml::parse(std::string(bytes->begin(), bytes->end()));
  for (auto res : platform::Xml::children(doc->child("Resource"), "res"))
    paths.push_back(Common::getPath(platform::Xml::attribute(res, "path"), 0));
  return paths;
}

// --- The children.

// The executable's start-up, until the start screen shows its way in; reported once a frame
// with it has been drawn.
int gameStart(int argc, char** argv) {
  platform::Listener frame;
  bool shown = false;
  int screen = -1;
  return Launcher::main(
      argc, argv, [&](platform::Application& app, const std::shared_ptr<Velisse>&) {
        frame = platform::makeListener([&](platform::Event&) {
          if (shown) {
            report();
            platform::NativeApplication::instance().exit(0);
            return;
          }
          auto nav = Navigator::getInstance();
          if (nav->current() != screen) {
            // Each screen of the start-up as it comes, on stderr, for a run by hand.
            screen = nav->current();
            std::fprintf(stderr, "screen %d at %.0f ms, cpu %.0f ms\n", screen, sinceStart(),
                         cpuMsSoFar());
          }
          auto start = std::dynamic_pointer_cast<cc::vyx::velisse::ui::QuickLoginUI>(nav->ui());
          shown = nav->current() == Navigator::LOGIN_QUICK && start && start->quickEnter() &&
                  start->quickEnter()->width() > 0;
        });
        app.stage()->addEventListener(platform::Event::ENTER_FRAME, frame);
      });
}

// The platform alone: the window's stage and renderer, one line of the game's font drawn in one
// frame, then the shipped tables read raw.
int bareStart() {
  vorn::system::System::setLanguage("zh-CN");
  platform::ApplicationOptions options;
  options.headless = true;
  options.frames = 1;
  {
    platform::Application app(options);
    auto line = std::make_shared<platform::TextField>();
    line->setDefaultTextFormat(platform::TextFormat("宋体", 24));
    line->setWidth(500);
    line->setText("载入中，请稍候……");
    app.stage()->addChild(line);
    app.run();
    for (const auto& path : tablePaths())
      benchmark::DoNotOptimize(platform::Files::read(platform::Files::Folder::Application, path));
  }
  report();
  return 0;
}

// --- The parent.

struct Start {
  double cpuMs = -1;
  double wallMs = -1;
};

// One child of this program in a fresh storage area against the server, timed from its spawn to
// its report.
Start runChild(const char* mode, const testsupport::TestServer& server) {
  fs::path area = benchsupport::uniqueTempFolder();
  for (const char* d : {"data", "cache", "config", "home"}) fs::create_directories(area / d);
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    if (entry.starts_with("VELISSE_") || entry.starts_with("XDG_") || entry.starts_with("HOME=") ||
        entry.starts_with("DBUS_SESSION_BUS_ADDRESS=") || entry.starts_with("SDL_"))
      continue;
    env.push_back(entry);
  }
  env.push_back("XDG_DATA_HOME=" + (area / "data").string());
  env.push_back("XDG_CACHE_HOME=" + (area / "cache").string());
  env.push_back("XDG_CONFIG_HOME=" + (area / "config").string());
  env.push_back("HOME=" + (area / "home").string());
  env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (area / "no-bus").string());
  env.push_back("SDL_VIDEODRIVER=offscreen");
  env.push_back("SDL_AUDIODRIVER=dummy");
  env.push_back("VELISSE_SERVER_URL=" + server.url("/g1/"));
  env.push_back(std::string("VELISSE_SIGN_KEY=") + testsupport::TestServer::kSignKey);
  env.push_back("VELISSE_APP_DIR=" +
                platform::Files::folder(platform::Files::Folder::Application).string());
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::string self = fs::read_symlink("/proc/self/exe").string();
  std::string modeArg = mode, headless = "--headless";
  std::vector<char*> args = {self.data(), modeArg.data(), headless.data(), nullptr};

  int out[2];
  Start start;
  if (pipe2(out, O_CLOEXEC) != 0) return start;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  auto spawned = Clock::now();
  bool ok = posix_spawn(&pid, self.c_str(), &actions, nullptr, args.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  std::string text;
  char buffer[256];
  while (ok) {
    pollfd p{out[0], POLLIN, 0};
    if (poll(&p, 1, 60000) <= 0) break;
    ssize_t n = read(out[0], buffer, sizeof buffer);
    if (n <= 0) break;
    text.append(buffer, static_cast<std::size_t>(n));
    if (auto at = text.find(kReport);
        at != std::string::npos && text.find('\n', at) != std::string::npos) {
      start.wallMs = std::chrono::duration<double, std::milli>(Clock::now() - spawned).count();
      start.cpuMs = std::strtod(text.c_str() + at + std::strlen(kReport), nullptr);
      break;
    }
  }
  close(out[0]);
  if (pid > 0) {
    int status = 0;
    waitpid(pid, &status, 0);
  }
  std::error_code ec;
  fs::remove_all(area, ec);
  return start;
}

testsupport::TestServer& server() {
  static testsupport::TestServer s([] {
    testsupport::TestServer::Options o;
    o.lifetimeSeconds = 3600;
    return o;
  }());
  return s;
}

double bareCpuMs = 0;

void starts(benchmark::State& state, const char* mode) {
  if (!server().running()) {
    state.SkipWithError("the test server did not start");
    return;
  }
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    Start s = runChild(mode, server());
    if (s.cpuMs < 0) {
      state.SkipWithError("the start did not report");
      return;
    }
    cpu += s.cpuMs;
    wall += s.wallMs;
    state.SetIterationTime(s.wallMs / 1e3);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = cpu / n;
  state.counters["wall_ms"] = wall / n;
  if (mode == kBareStart) {
    bareCpuMs = cpu / n;
  } else {
    if (bareCpuMs > 0) state.counters["cpu_of_bare"] = cpu / n / bareCpuMs;
    state.counters["wall_past_waits_ms"] = wall / n - Velisse::FIRST_FLOW_DELAY;
  }
}

void BM_BarePlatformStart(benchmark::State& state) {
  starts(state, kBareStart);
}
BENCHMARK(BM_BarePlatformStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_GameStartToStartScreen(benchmark::State& state) {
  starts(state, kGameStart);
}
BENCHMARK(BM_GameStartToStartScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The tables' parse as the loader does it, in this process, for the breakdown.
void BM_TablesParsed(benchmark::State& state) {
  auto paths = tablePaths();
  for (auto _ : state) {
    for (const auto& path : paths) {
      auto bytes = platform::Files::read(platform::Files::Folder::Application, path);
      if (!bytes) continue;
      auto table = std::make_shared<vorn::data::Config>();
      table->setParseLayer(Common::separated);
      table->setParseStartRow(1);
      table->parseDatas(std::span<const std::uint8_t>(bytes->data(), bytes->size()), true);
      benchmark::DoNotOptimize(table);
    }
  }
}
BENCHMARK(BM_TablesParsed)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], kGameStart) == 0) {
    // The game sees its own command line: the program and --headless.
    argv[1] = argv[0];
    return gameStart(argc - 1, argv + 1);
  }
  if (argc > 1 && std::strcmp(argv[1], kBareStart) == 0) return bareStart();
  SDL_setenv("SDL_VIDEODRIVER", "offscreen", 0);
  vorn::system::System::setLanguage("zh-CN");
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
