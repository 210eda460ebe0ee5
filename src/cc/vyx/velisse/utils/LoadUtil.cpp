/*
 * Runs the start-up loading in phases: initLoad() reads config.xml at once, fetches the server
 * load list when an address is set, and then queues the tables named in data/init.xml. Queue
 * events go through onEvent(), which picks the handler by the phase kept in the single static Run.
 * A load list or table that fails does not stop the run; finish() closes it with progress 100 and
 * onComplete. Both callbacks must be set before initLoad(), because with nothing to load the run
 * can end inside that call.
 */
#include "cc/vyx/velisse/utils/LoadUtil.h"

#include <cmath>
#include <map>
#include <memory>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/ServerData.h"
#include "cc/vyx/velisse/utils/LoadFile.h"
#include "cc/vyx/velisse/utils/LoadQueueWatch.h"
#include "platform/core/MainLoop.h"
#include "platform/core/Value.h"
#include "platform/io/Files.h"
#include "platform/io/Xml.h"
#include "vorn/data/Config.h"
#include "vorn/data/DataManager.h"
#include "vorn/data/FileData.h"
#include "vorn/events/LoadEvent.h"
#include "vorn/net/LoadManager.h"

namespace cc::vyx::velisse::utils {

std::function<void()> LoadUtil::onComplete;
std::function<void(int)> LoadUtil::onProgress;

namespace {

using vorn::events::LoadEvent;
using vorn::net::LoadManager;

// Chooses which handler gets a queue event; in Idle events are dropped.
enum class Phase { Idle, LoadList, Tables };

// The state of one loading, replaced as a whole when the next one starts.
struct Run {
  Phase phase = Phase::Idle;
  std::string loadListUrl;
  // Table address queued -> the registry name it is filed under.
  std::map<std::string, std::string> tables;
  std::unique_ptr<LoadQueueWatch> watch;
};

Run& run() {
  static Run current;
  return current;
}

// Needs the watch that initLoad() creates, so it must not be called before that.
void listen(bool on) {
  run().watch->listen(on);
}

std::string textOf(const vorn::data::FileData::Data& data) {
  return data ? std::string(data->begin(), data->end()) : std::string();
}

std::int32_t wholeNumber(const std::string& text) {
  double n = platform::Value(text).toNumber();
  if (!std::isfinite(n)) return 0;
  // Cuts toward zero, so 3.9 gives 3 and -3.9 gives -3. Going through 64 bits makes a number just
  // past the 32-bit range wrap: 4294967297 becomes 1.
  return static_cast<std::int32_t>(static_cast<std::int64_t>(std::trunc(n)));
}

// The version only rises: the shortest text of the larger number.
void applyVersion(const std::string& text) {
  if (text.empty()) return;
  double offered = platform::Value(text).toNumber();
  double current = platform::Value(Common::versionCode).toNumber();
  // When either side is NaN the comparison is false and the version stays as it is.
  if (offered > current) Common::versionCode = platform::numberToText(offered);
}

void finish() {
  Run& r = run();
  // Lets onComplete be called only once for a run.
  if (r.phase == Phase::Idle) return;
  listen(false);
  // The phase is reset before the callbacks, so isRunning() is already false when they are called.
  r.phase = Phase::Idle;
  r.tables.clear();
  r.watch->clearFailures();
  if (LoadUtil::onProgress) LoadUtil::onProgress(100);
  // Calling a copy keeps the function alive even if it replaces onComplete while it runs.
  auto done = LoadUtil::onComplete;
  if (done) done();
}

void queueTables() {
  Run& r = run();
  r.phase = Phase::Tables;
  auto queue = LoadManager::getInstance();
  std::vector<std::string> paths;
  // A list that cannot be read or parsed leaves paths empty, and the loading then ends without
  // tables.
  if (auto bytes = LoadFile(Common::getPath("data/init.xml"))) {
    if (auto doc = platform::Xml::parse(std::string(bytes->begin(), bytes->end()))) {
      for (auto res : platform::Xml::children(doc->child("Resource"), "res"))
        paths.push_back(platform::Xml::attribute(res, "path"));
    }
  }
  for (auto it = paths.rbegin(); it != paths.rend(); ++it) {
    // A downloaded resource list is outside input: its tables must stay in the assets folder.
    if (!platform::Files::isConfined(*it)) continue;
    std::string url = Common::getPath(*it, Common::READ_PATH | Common::URL_PATH);
    if (url.empty()) continue;
    // Only addresses the queue accepted are remembered; onTableEvent() ignores files not in this
    // map.
    if (queue->add(url)) r.tables.emplace(url, vorn::data::FileData::getName(url));
  }
  // The phase and the listener must be in place before startLoad(), or the end of an empty queue
  // would go unheard and the run would never finish.
  listen(true);
  // With nothing queued the queue ends inside this call, and so does the loading.
  queue->startLoad(true);
}

void registerTable(const std::string& name, const vorn::data::FileData::Data& data) {
  auto table = std::make_shared<vorn::data::Config>();
  table->setParseLayer(Common::separated);
  table->setParseStartRow(1);
  // A file without data still registers a table, just an empty one.
  if (data) table->parseDatas(std::span<const std::uint8_t>(data->data(), data->size()), true);
  vorn::data::DataManager::add(name, platform::Value(table));
}

void onLoadListEvent(LoadEvent& event) {
  Run& r = run();
  const std::string& type = event.type();
  std::string path = event.file() ? event.file()->path() : "";
  // Completion only stores the loads; the tables are queued later, when the queue reports that
  // everything is done.
  if (type == LoadEvent::COMPLETE && path == r.loadListUrl) {
    LoadUtil::readLoadList(textOf(event.file()->data()));
  } else if (type == LoadEvent::IO_ERROR && path == r.loadListUrl) {
    // One failed attempt is enough: every server keeps load 0 and the configuration's order.
    listen(false);
    LoadManager::getInstance()->clear();
    queueTables();
  } else if (type == LoadEvent::ALLCOMPLETE) {
    listen(false);
    queueTables();
  }
}

void onTableEvent(LoadEvent& event) {
  Run& r = run();
  const std::string& type = event.type();
  if (type == LoadEvent::ALLCOMPLETE) {
    finish();
    return;
  }
  std::string url = event.file() ? event.file()->path() : "";
  auto mine = r.tables.find(url);
  if (mine == r.tables.end()) return;
  if (type == LoadEvent::COMPLETE) {
    registerTable(mine->second, event.file()->data());
  } else if (type == LoadEvent::PROGRESS) {
    if (LoadUtil::onProgress)
      LoadUtil::onProgress(static_cast<int>(90 * LoadManager::getInstance()->percent() / 100));
  } else if (type == LoadEvent::IO_ERROR) {
    // Earlier failures need no action, as the queue tries the address again.
    if (!r.watch->abandoned(url)) return;
    // The queue abandons the table after this event and goes idle: the loading goes on with
    // the next table from the next frame, and the table stays unregistered.
    platform::MainLoop::instance().post([] {
      auto queue = LoadManager::getInstance();
      // Checked again because by the next frame the run may have ended or the queue may have been
      // started elsewhere.
      if (run().phase == Phase::Tables && !queue->isLoading()) queue->startLoad(true);
    });
  }
}

void onEvent(LoadEvent& event) {
  // The phase is tested once for each event. The ALLCOMPLETE that moves the run on to the tables
  // must not reach onTableEvent() as well, where it would end the run at once.
  if (run().phase == Phase::LoadList)
    onLoadListEvent(event);
  else if (run().phase == Phase::Tables)
    onTableEvent(event);
}

// A load-list line's load. Missing, blank or not a number, it reads as no number, which means
// maintenance, rather than as the idle load 0 an empty text gives as a number.
double loadOf(const std::string& text) {
  if (text.find_first_not_of(" \t\r\f\v") == std::string::npos) return NAN;
  return platform::Value(text).toNumber();
}

}  // namespace

bool LoadUtil::isRunning() {
  return run().phase != Phase::Idle;
}

// Takes settings from config.xml into Common. A file that is missing, cannot be parsed or has no
// config element leaves every setting as it was.
void LoadUtil::readConfig() {
  auto bytes = LoadFile(Common::getPath("config.xml"));
  if (!bytes) return;
  auto doc = platform::Xml::parse(std::string(bytes->begin(), bytes->end()));
  if (!doc) return;
  pugi::xml_node config = doc->child("config");
  if (!config) return;
  std::vector<data::ServerDataPtr> servers;
  for (auto node : platform::Xml::children(config.child("servers"), "server")) {
    auto server = std::make_shared<data::ServerData>();
    server->id = wholeNumber(platform::Xml::attribute(node, "id"));
    server->name = platform::Xml::attribute(node, "name");
    server->url = platform::Xml::text(node);
    server->sort = wholeNumber(platform::Xml::attribute(node, "sort"));
    server->suggest = wholeNumber(platform::Xml::attribute(node, "suggest"));
    server->setHide(platform::Xml::attribute(node, "hide"));
    servers.push_back(std::move(server));
  }
  // A servers element without entries empties the list, while a file without the element keeps the
  // current one.
  if (config.child("servers")) Common::servers = std::move(servers);
  auto apply = [&](const char* name, std::string& setting) {
    std::string value = platform::Xml::childText(config, name);
    // An absent or empty element keeps the value already set.
    if (!value.empty()) setting = value;
  };
  apply("update", Common::update);
  apply("adsrv", Common::adsrv);
  apply("home", Common::home);
  std::string appid = platform::Xml::childText(config, "appid");
  // Text that is not a number sets the id to 0.
  if (!appid.empty()) Common::appid = wholeNumber(appid);
  applyVersion(platform::Xml::childText(config, "version"));
}

void LoadUtil::readLoadList(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // With <= the piece after the last line break is also taken, even when empty; such empty lines
  // are skipped below. For a, a line break and b, the size is 3 and start moves from 0 to 2 to 4,
  // which ends the loop.
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // From the last line up, so the line nearer the top decides a server named twice.
  for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
    std::size_t tab = it->find('\t');
    // Fields are split by tabs: from a, 12 and x, the address is a, the load is 12 and the rest is
    // ignored. Without a tab the whole line is the address and the load stays empty, which
    // loadOf() reads as NaN.
    std::string address = it->substr(0, tab);
    std::string load;
    if (tab != std::string::npos) {
      std::size_t next = it->find('\t', tab + 1);
      load = it->substr(tab + 1, next == std::string::npos ? std::string::npos : next - tab - 1);
    }
    if (address.empty()) continue;
    if (auto server = Common::getIPServerData(address)) server->setBurden(loadOf(load));
  }
  // Sorting waits until every line has been applied.
  Common::serverSort();
}

void LoadUtil::initLoad() {
  Run& r = run();
  // A call while a run is under way is ignored, so its state is not overwritten.
  if (r.phase != Phase::Idle) return;
  r = Run();
  r.watch = std::make_unique<LoadQueueWatch>([](LoadEvent& e) { onEvent(e); });
  // The configuration comes first, because readLoadList() sets loads only on servers that are
  // already known.
  readConfig();
  r.loadListUrl = Common::loadInfo;
  if (r.loadListUrl.empty()) {
    queueTables();
    return;
  }
  r.phase = Phase::LoadList;
  auto queue = LoadManager::getInstance();
  // Listening starts before the queue does, so no event of the load list is missed.
  listen(true);
  queue->add(r.loadListUrl, LoadUtil::MAX_LOAD_LIST_BYTES);
  queue->startLoad(true);
}

}  // namespace cc::vyx::velisse::utils
