#pragma once

#include <sys/types.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace testsupport {

// The local test server (tools/testserver) run as a child process on a free loopback port for
// the life of this object.
class TestServer {
 public:
  // The request signature constant the server is given unless the options say otherwise.
  static constexpr const char* kSignKey = "test-sign-key-0123456789";

  struct Options {
    std::string root;    // folder of files to serve
    std::string script;  // JSON file of scripted replies
    double lifetimeSeconds = 120;
    // VELISSE_SIGN_KEY of the server; empty gives it no key (every signed request is refused).
    std::string signKey = kSignKey;
    // How far a form's `t` may be from the server clock; 0 keeps the server's default.
    double maxSkewMs = 0;
    // The log keeps the values of `pwd` and `sn`, so tests can see what went on the wire.
    bool logSecrets = true;
    // Announced game servers, "id,name,suggest,hide,load;..."; empty keeps the one default.
    std::string servers{};
    // Files the update manifest lists besides the configuration it writes.
    std::string updateRoot{};
    // Gold every new player starts with (VELISSE_START_GOLD); below 0 keeps the shipped start.
    int startGold = -1;
    // JSON file standing for the stores' check of their logins (see tools/testserver/naming.py).
    std::string storeLogins{};
    // --seed of the server (the game's draws repeat); below 0 gives none.
    int seed = -1;
    // The feature level new players start at (VELISSE_START_FUN_KEY); below 0 keeps 0.
    int startFunKey = -1;
    // The time to a new player's first free job refresh (VELISSE_JOB_REFRESH_MS); below 0 keeps
    // the table's period.
    int jobRefreshMs = -1;
    // The time until a new player's contest opens (VELISSE_CONTEST_DELAY_MS); below 0 keeps an
    // hour.
    int contestDelayMs = -1;
    // Every job's step outcomes in order, "w" won and "l" lost (VELISSE_JOB_SCRIPT); empty draws
    // them all.
    std::string jobScript{};
    // Length of every leaderboard period (VELISSE_PERIOD_MS); 0 keeps weeks and days.
    long long periodMs = 0;
    // JSON file seeding the leaderboards' period boards (see tools/testserver/rankings.py).
    std::string periods{};
    // Every date's length (VELISSE_DATE_MS); below 0 keeps each place's own.
    int dateMs = -1;
    // JSON file of what every new player owns (--start-fixture, see tools/testserver/fixtures.py).
    std::string startFixture{};
  };

  TestServer() : TestServer(Options{}) {}
  explicit TestServer(const Options& options);
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  bool running() const { return port_ > 0; }
  int port() const { return port_; }
  // "http://127.0.0.1:<port>" followed by the path.
  std::string url(const std::string& path = "/") const;
  // Every request the server logged so far, oldest first: {"method","path","query","fields"}.
  std::vector<nlohmann::json> requests() const;
  void stop();

  // A loopback port that nothing listens on at the moment of asking.
  static int closedPort();

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  int port_ = 0;
  std::string folder_;
  std::string log_;
};

// Runs main-loop frames, pausing 1 ms of real time between them, until `done` holds or
// `maxRealMs` of real time have passed; whether `done` held. Waits for network and child processes
// only; it measures nothing.
bool runFramesUntil(const std::function<bool()>& done, int maxRealMs = 30000);
// Runs frames for `realMs` of real time (to see that nothing more arrives).
void runFramesFor(int realMs);

}  // namespace testsupport
