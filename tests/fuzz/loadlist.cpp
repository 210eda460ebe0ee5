// The server load list: any text gives each configured server a load and ranks the same
// servers, the same way every time.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/LoadUtil.h"

using cc::vyx::velisse::Common;
using cc::vyx::velisse::data::ServerData;
using cc::vyx::velisse::data::ServerDataPtr;
using cc::vyx::velisse::utils::LoadUtil;

namespace {

// New server objects are built on each call, so a second pass starts with neither the order nor
// the loads that an earlier pass left on the shared objects.
std::vector<ServerDataPtr> configured() {
  std::vector<ServerDataPtr> servers;
  // The addresses differ in host, scheme, port and path, so a load line can match one server
  // without matching the others.
  const char* urls[] = {"http://10.0.0.1:8080/a/", "http://10.0.0.2:8080/b/", "http://10.0.0.3/c/",
                        "https://game.example/d/"};
  for (int i = 0; i < 4; ++i) {
    auto server = std::make_shared<ServerData>();
    server->id = i + 1;
    server->name = "s" + std::to_string(i + 1);
    server->url = urls[i];
    // Only the server with id 2 gets a non-zero suggest value.
    server->suggest = i == 1 ? 5 : 0;
    servers.push_back(server);
  }
  return servers;
}

std::vector<std::int32_t> ranking() {
  std::vector<std::int32_t> ids;
  for (const auto& server : Common::servers) ids.push_back(server->id);
  return ids;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(velisse_fuzz::textOf(data, size));
  Common::servers = configured();
  LoadUtil::readLoadList(text);
  auto first = ranking();
  std::vector<std::int32_t> sorted = first;
  std::sort(sorted.begin(), sorted.end());
  // Sorting a copy compares the set of ids alone: a dropped, doubled or foreign server aborts,
  // while any order passes.
  if (sorted != std::vector<std::int32_t>{1, 2, 3, 4}) std::abort();
  Common::servers = configured();
  LoadUtil::readLoadList(text);
  // Equal text must give an equal order, so a ranking that leaned on state kept from the first
  // pass would abort here.
  if (ranking() != first) std::abort();
  return 0;
}
