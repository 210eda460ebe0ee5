// The local test server as the tests of every layer see it, through the platform's loader.
#include "support/TestServer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/ErrorEvent.h"
#include "platform/io/Json.h"
#include "platform/net/URLLoader.h"

namespace fs = std::filesystem;
using platform::ErrorEvent;
using platform::Event;
using platform::URLLoader;
using platform::URLRequest;
using testsupport::runFramesUntil;
using testsupport::TestServer;

namespace {

// Both flags stay false when the wait ends before either event came, so a load that never ends
// fails a check on complete as well as one on failed.
struct Result {
  bool complete = false;
  bool failed = false;
  int status = 0;
  std::string text;
};

Result fetch(const std::string& url, const char* method = URLRequest::GET,
             platform::FormFields fields = {}) {
  auto loader = std::make_shared<URLLoader>();
  Result result;
  auto done = platform::makeListener([&](Event& e) {
    result.complete = e.type() == Event::COMPLETE;
    result.failed = e.type() == ErrorEvent::IO_ERROR;
  });
  loader->addEventListener(Event::COMPLETE, done);
  loader->addEventListener(ErrorEvent::IO_ERROR, done);
  URLRequest request(url);
  request.method = method;
  request.data = std::move(fields);
  loader->load(request);
  // The result of the wait is not looked at here; callers see a missing end in the two flags.
  runFramesUntil([&] { return result.complete || result.failed; });
  result.status = loader->httpStatus();
  result.text = loader->text();
  return result;
}

class TestServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string base = (fs::temp_directory_path() / "velisse-tst-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so root may be taken from base only
    // after this call.
    ASSERT_TRUE(::mkdtemp(base.data()));
    root = base;
    fs::create_directories(root / "files/update");
    std::ofstream(root / "files/update/update.xml") << "<Update/>";
    // Lies beside the files folder, one level above what the first test serves, so a path that
    // climbs out with ".." would find it.
    std::ofstream(root / "secret.txt") << "outside the served folder";
    std::ofstream(root / "script.json") << R"({"routes": [
        {"path": "/scripted", "status": 201, "json": {"ok": 1}},
        {"path": "/slow", "delay_ms": 50, "body": "late"},
        {"path": "/gone", "close": true}]})";
  }
  void TearDown() override { fs::remove_all(root); }
  fs::path root;
};

}  // namespace

TEST_F(TestServerTest, ServesFilesScriptedRepliesAndCommandsAndLogsEachRequest) {
  TestServer server({(root / "files").string(), (root / "script.json").string()});
  ASSERT_TRUE(server.running());

  auto file = fetch(server.url("/update/update.xml"));
  EXPECT_TRUE(file.complete);
  EXPECT_EQ(file.text, "<Update/>");
  EXPECT_TRUE(fetch(server.url("/missing.xml")).failed);
  // The log is searched below for "/../secret.txt", which shows that the request got as far as the
  // server and that the refusal came from there.
  EXPECT_TRUE(fetch(server.url("/%2e%2e/secret.txt")).failed);

  auto scripted = fetch(server.url("/scripted"));
  EXPECT_EQ(scripted.status, 201);
  EXPECT_EQ(platform::Json::parse(scripted.text)["ok"], 1);
  EXPECT_EQ(fetch(server.url("/slow")).text, "late");
  EXPECT_TRUE(fetch(server.url("/gone")).failed);

  auto command = fetch(server.url("/gf.action"), URLRequest::POST, {{"m", "echo"}, {"v", "2.0"}});
  ASSERT_TRUE(command.complete);
  // The fields are an array of pairs, so their order is compared too.
  EXPECT_EQ(platform::Json::parse(command.text)["fields"],
            nlohmann::json::parse(R"([["m","echo"],["v","2.0"]])"));
  // A command the server does not know is refused in the reply, not by the status.
  auto unknown = fetch(server.url("/gf.action"), URLRequest::POST, {{"m", "nothing"}});
  ASSERT_TRUE(unknown.complete);
  EXPECT_EQ(unknown.status, 200);
  // Indexing a missing key gives null, so this asks for the key to be there with a value.
  EXPECT_NE(platform::Json::parse(unknown.text)["error_code"], nullptr);

  // One line per request received (curl may send a request again after a silently closed
  // connection, so count by path).
  std::vector<std::string> paths;
  nlohmann::json echoed;
  for (const auto& entry : server.requests()) {
    paths.push_back(entry["path"]);
    // The fields are read only for a POST. Both POSTs above carry at least one field, which the
    // [0][1] needs; a POST without fields added to this test would break it.
    if (entry["method"] == "POST" && entry["fields"][0][1] == "echo") echoed = entry;
  }
  for (const char* path :
       {"/update/update.xml", "/missing.xml", "/../secret.txt", "/scripted", "/slow", "/gone"})
    EXPECT_NE(std::find(paths.begin(), paths.end(), path), paths.end()) << path;
  EXPECT_EQ(std::count(paths.begin(), paths.end(), "/gf.action"), 2);
  EXPECT_EQ(echoed["path"], "/gf.action");
  EXPECT_EQ(echoed["fields"], nlohmann::json::parse(R"([["m","echo"],["v","2.0"]])"));
}

TEST_F(TestServerTest, ExitsByItselfAfterItsLifetime) {
  TestServer::Options options;
  options.lifetimeSeconds = 0.3;
  TestServer server(options);
  ASSERT_TRUE(server.running());
  std::string url = server.url("/_/echo");
  // Once the lifetime is over, connections are refused.
  bool refused = runFramesUntil([&] { return fetch(url).failed; }, 10000);
  EXPECT_TRUE(refused);
}
