/*
 * Runs a Python server as a child process for as long as a TestServer object lives, and reads back
 * the requests it logs. The constructor makes a temporary folder, spawns the script with pipes on
 * its stdin and stdout, and waits for a first output line carrying the port. If a step fails, the
 * constructor returns early or calls stop(), which also serves the destructor. The free functions
 * at the end run the main loop while a test waits.
 */
#include "support/TestServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>

#include "platform/core/MainLoop.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace testsupport {

namespace {

// Joined by the compiler from adjacent literals, so VELISSE_TEST_DIR must be defined as a quoted
// string.
constexpr const char* kScript = VELISSE_TEST_DIR "/../tools/testserver/testserver.py";

// Reads the first line of the child's stdout, waiting at most `timeoutMs`.
std::string readFirstLine(int fd, int timeoutMs) {
  std::string line;
  char c;
  while (true) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) return "";
    // One byte at a time, so nothing after the line break is consumed.
    ssize_t n = ::read(fd, &c, 1);
    // End of stream before a line break drops the partial line, so the caller never takes half a
    // line for a port.
    if (n <= 0) return "";
    if (c == '\n') return line;
    line.push_back(c);
  }
}

}  // namespace

TestServer::TestServer(const Options& options) {
  std::string base = (std::filesystem::temp_directory_path() / "velisse-ts-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so `base` holds the real name only after this
  // call. folder_ is set after it succeeds, which keeps the destructor from removing a folder that
  // was not made here.
  if (!::mkdtemp(base.data())) return;
  folder_ = base;
  log_ = folder_ + "/requests.log";

  int in[2], out[2];
  // Close-on-exec keeps the parent's pipe ends out of the child. The copies made by dup2 for
  // descriptors 0 and 1 do not carry the flag and stay open there.
  if (::pipe2(in, O_CLOEXEC) != 0) return;
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    return;
  }
  std::vector<std::string> args = {
      "python3",      kScript, "--port",     "0",
      "--log",        log_,    "--lifetime", std::to_string(options.lifetimeSeconds),
      "--watch-stdin"};
  if (!options.root.empty()) args.insert(args.end(), {"--root", options.root});
  if (!options.script.empty()) args.insert(args.end(), {"--script", options.script});
  if (options.maxSkewMs > 0)
    args.insert(args.end(), {"--max-skew-ms", std::to_string(options.maxSkewMs)});
  if (options.logSecrets) args.push_back("--log-secrets");
  if (!options.servers.empty()) args.insert(args.end(), {"--servers", options.servers});
  if (!options.updateRoot.empty()) args.insert(args.end(), {"--update-root", options.updateRoot});
  if (!options.storeLogins.empty())
    args.insert(args.end(), {"--store-logins", options.storeLogins});
  // Zero is a seed like any other; a negative value means none was given.
  if (options.seed >= 0) args.insert(args.end(), {"--seed", std::to_string(options.seed)});
  if (!options.periods.empty()) args.insert(args.end(), {"--periods", options.periods});
  if (!options.startFixture.empty())
    args.insert(args.end(), {"--start-fixture", options.startFixture});
  // These pointers lead into the strings of `args`, so `args` must not change until the spawn is
  // done. The same holds for `env` and `envp`.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // The child's environment is this one with the server's own key and start.
  std::vector<std::string> env;
  // The trailing equals sign makes the prefix test match a whole variable name. Inherited entries
  // with these names are dropped, so that a value from the developer's shell cannot stand in for
  // an option left unset.
  const char* own[] = {
      "VELISSE_SIGN_KEY=",       "VELISSE_START_GOLD=", "VELISSE_START_FUN_KEY=",
      "VELISSE_JOB_REFRESH_MS=", "VELISSE_DATE_MS=",    "VELISSE_CONTEST_DELAY_MS=",
      "VELISSE_JOB_SCRIPT="};
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    bool ours = false;
    for (const char* name : own) ours = ours || entry.starts_with(name);
    if (!ours) env.emplace_back(*e);
  }
  env.push_back("VELISSE_SIGN_KEY=" + options.signKey);
  // Zero is passed on as a real amount; a negative one leaves the variable out.
  if (options.startGold >= 0)
    env.push_back("VELISSE_START_GOLD=" + std::to_string(options.startGold));
  if (options.startFunKey >= 0)
    env.push_back("VELISSE_START_FUN_KEY=" + std::to_string(options.startFunKey));
  if (options.jobRefreshMs >= 0)
    env.push_back("VELISSE_JOB_REFRESH_MS=" + std::to_string(options.jobRefreshMs));
  if (options.contestDelayMs >= 0)
    env.push_back("VELISSE_CONTEST_DELAY_MS=" + std::to_string(options.contestDelayMs));
  if (!options.jobScript.empty()) env.push_back("VELISSE_JOB_SCRIPT=" + options.jobScript);
  if (options.periodMs > 0) env.push_back("VELISSE_PERIOD_MS=" + std::to_string(options.periodMs));
  if (options.dateMs >= 0) env.push_back("VELISSE_DATE_MS=" + std::to_string(options.dateMs));
  std::vector<char*> envp;
  for (auto& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  pid_t pid = -1;
  // The error comes back as the return value, not through errno.
  int rc = ::posix_spawnp(&pid, "python3", &actions, nullptr, argv.data(), envp.data());
  // The parent then closes its copies of the child's ends. With out[1] still open here, a child
  // that died early would not show as end of stream in readFirstLine.
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  if (rc != 0) {
    ::close(in[1]);
    ::close(out[0]);
    return;
  }
  pid_ = pid;
  stdin_ = in[1];
  std::string line = readFirstLine(out[0], 10000);
  ::close(out[0]);
  // atoi gives 0 for an empty or non-numeric line, so a timeout and unexpected output both end in
  // stop().
  port_ = std::atoi(line.c_str());
  if (port_ <= 0) stop();
}

TestServer::~TestServer() {
  // The server has to be gone before its folder is removed, as its log lies in there. The
  // error_code overload reports failure without throwing, which a destructor must not do.
  stop();
  if (!folder_.empty()) {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
}

// `path` is appended as it stands, so it needs its own leading slash.
std::string TestServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<nlohmann::json> TestServer::requests() const {
  std::vector<nlohmann::json> out;
  std::ifstream in(log_);
  std::string line;
  while (std::getline(in, line)) {
    // Parsing without exceptions lets a line the running server has only half written be skipped;
    // a later call reads the file again from the start.
    auto entry = nlohmann::json::parse(line, nullptr, false);
    if (!entry.is_discarded()) out.push_back(std::move(entry));
  }
  return out;
}

// Each handle is reset once released, so a second call does nothing; that happens when a failed
// start is followed by the destructor. waitpid blocks until the child has ended and keeps it from
// staying behind as a zombie.
void TestServer::stop() {
  port_ = 0;
  if (stdin_ >= 0) {
    ::close(stdin_);
    stdin_ = -1;
  }
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
}

int TestServer::closedPort() {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, which getsockname then reads back; if either call
  // fails the result is 0.
  addr.sin_port = 0;
  socklen_t len = sizeof addr;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);  // bound but never listening: connections to it are refused
  return port;
}

// The condition is tested before the deadline, so a result that arrives in the last frame still
// counts even if time ran out meanwhile. A condition that already holds runs no frame at all.
bool runFramesUntil(const std::function<bool()>& done, int maxRealMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxRealMs);
  while (!done()) {
    if (std::chrono::steady_clock::now() >= until) return false;
    platform::MainLoop::instance().runFrame();
    // The pause keeps the loop from spinning and gives other threads and the server process time
    // to work.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

void runFramesFor(int realMs) {
  // The condition never holds, so frames run until the time is up and the false result is
  // expected.
  runFramesUntil([] { return false; }, realMs);
}

}  // namespace testsupport
