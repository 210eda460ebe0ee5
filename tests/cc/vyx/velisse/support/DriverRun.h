#pragma once

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "cc/vyx/velisse/support/GameProcess.h"

namespace velisse_test {

// One run of the accounts driver: what the process wrote and the display-list dump it left.
struct DriverRun {
  GameRun run;
  nlohmann::json dump;
  // Its contact sheet.
  std::filesystem::path sheet;
};

// What a run of the accounts driver is asked for.
struct DriverOptions {
  // The files it leaves in the test output: `<name>.png` (its last frame), `<name>.json` (the
  // dump) and `<name>-sheet.png` (the contact sheet of the screens it held).
  std::string name;
  // In a window under xvfb-run; else headless.
  bool window = false;
  // The feature walk after the main screen ("" for none).
  std::string walk{};
  // Real time before the driver gives up.
  int limitMs = 90000;
  // More settings (each replaces the one of its name).
  std::vector<std::string> extra{};
};

// The accounts driver run once in `area` against `server`.
inline DriverRun runDriver(const std::filesystem::path& area, const testsupport::TestServer& server,
                           const DriverOptions& o) {
  namespace fs = std::filesystem;
  fs::path output = VELISSE_TEST_OUTPUT;
  fs::create_directories(output);
  fs::path screenshot = output / (o.name + ".png");
  fs::path dump = output / (o.name + ".json");
  fs::path sheet = output / (o.name + "-sheet.png");
  // None of them left from an earlier run, so a run that writes none is seen.
  fs::remove(screenshot);
  fs::remove(dump);
  fs::remove(sheet);
  std::vector<std::string> argv;
  if (o.window)
    argv = {"xvfb-run",
            "-a",
            "-s",
            "-screen 0 800x1000x24",
            VELISSE_ACCOUNTS_DRIVER,
            "--screenshot",
            screenshot.string()};
  else
    argv = {VELISSE_ACCOUNTS_DRIVER, "--headless", "--screenshot", screenshot.string()};
  std::vector<std::string> extra{"VELISSE_DRIVER_LIMIT_MS=" + std::to_string(o.limitMs),
                                 "VELISSE_DRIVER_DUMP=" + dump.string(),
                                 "VELISSE_DRIVER_SHEET=" + sheet.string()};
  if (!o.walk.empty()) extra.push_back("VELISSE_DRIVER_WALK=" + o.walk);
  extra.insert(extra.end(), o.extra.begin(), o.extra.end());
  DriverRun r;
  r.sheet = sheet;
  r.run = runGame(area, server, argv, extra, !o.window);
  std::ifstream in(dump);
  if (in) r.dump = nlohmann::json::parse(in, nullptr, false);
  return r;
}

// Storage areas of a test's game processes, each new, all removed with it.
class ScratchAreas {
 public:
  ScratchAreas() = default;
  ScratchAreas(const ScratchAreas&) = delete;
  ScratchAreas& operator=(const ScratchAreas&) = delete;
  ~ScratchAreas() {
    std::error_code ec;
    for (const auto& area : areas_) std::filesystem::remove_all(area, ec);
  }

  std::filesystem::path make(const std::string& name) {
    auto area = std::filesystem::temp_directory_path() /
                ("velisse-" + name + "-" + std::to_string(std::random_device{}()));
    areas_.push_back(area);
    return area;
  }

 private:
  std::vector<std::filesystem::path> areas_;
};

}  // namespace velisse_test
