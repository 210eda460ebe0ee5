#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestServer.h"

extern char** environ;

namespace velisse_test {

// One run of the game as a separate process, with what it wrote.
struct GameRun {
  int status = -1;
  std::string out;
  std::string err;
  bool exitedWith(int code) const { return WIFEXITED(status) && WEXITSTATUS(status) == code; }
};

// Starts `argv` (the program first) with this process's environment, less the game's settings
// and the desktop's folders, in a storage area of its own (folders data, cache, config, home)
// against the test server, plus `extra` entries (which replace those of their names); waits for it
// and reads back what it wrote. With `offscreen` the video goes to the offscreen driver; without it
// the program finds the display it is given.
inline GameRun runGame(const std::filesystem::path& area, const testsupport::TestServer& server,
                       std::vector<std::string> argv, const std::vector<std::string>& extra = {},
                       bool offscreen = true) {
  namespace fs = std::filesystem;
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry(*e);
    if (entry.starts_with("VELISSE_") || entry.starts_with("XDG_") || entry.starts_with("HOME=") ||
        entry.starts_with("DBUS_SESSION_BUS_ADDRESS=") || entry.starts_with("SDL_VIDEODRIVER=") ||
        entry.starts_with("DISPLAY="))
      continue;
    env.push_back(entry);
  }
  for (const char* d : {"data", "cache", "config", "home"}) fs::create_directories(area / d);
  env.push_back("XDG_DATA_HOME=" + (area / "data").string());
  env.push_back("XDG_CACHE_HOME=" + (area / "cache").string());
  env.push_back("XDG_CONFIG_HOME=" + (area / "config").string());
  env.push_back("HOME=" + (area / "home").string());
  // No desktop keyring is reachable: the secret falls to the private credential file.
  env.push_back("DBUS_SESSION_BUS_ADDRESS=unix:path=" + (area / "no-bus").string());
  if (offscreen) env.push_back("SDL_VIDEODRIVER=offscreen");
  env.push_back("SDL_AUDIODRIVER=dummy");
  env.push_back("VELISSE_SERVER_URL=" + server.url("/g1/"));
  env.push_back(std::string("VELISSE_SIGN_KEY=") + testsupport::TestServer::kSignKey);
  // Under the sanitizers, the leak check at a whole game's exit now and then crashes in the leak
  // checker's own thread stopper (its tracer faults while the renderer's and the audio's threads
  // wind down) and fails a walk that passed. The game's objects are checked for leaks by the
  // in-process tests; a game process is checked for every other fault.
  for (auto& entry : env)
    if (entry.starts_with("ASAN_OPTIONS=")) entry += ":detect_leaks=0";
  // An extra entry replaces the one of the same name.
  for (const auto& entry : extra) {
    std::string name = entry.substr(0, entry.find('=') + 1);
    std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
    env.push_back(entry);
  }
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<char*> args;
  for (auto& a : argv) args.push_back(a.data());
  args.push_back(nullptr);

  fs::path out = area / "run.out";
  fs::path err = area / "run.err";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = -1;
  GameRun run;
  if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data()) == 0)
    waitpid(pid, &run.status, 0);
  posix_spawn_file_actions_destroy(&actions);
  auto slurp = [](const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  run.out = slurp(out);
  run.err = slurp(err);
  fs::remove(out);
  fs::remove(err);
  return run;
}

}  // namespace velisse_test
