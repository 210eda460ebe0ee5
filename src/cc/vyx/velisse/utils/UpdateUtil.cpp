#include "cc/vyx/velisse/utils/UpdateUtil.h"

#include <map>
#include <memory>
#include <pugixml.hpp>
#include <sstream>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/DeleteFile.h"
#include "cc/vyx/velisse/utils/LoadFile.h"
#include "cc/vyx/velisse/utils/LoadQueueWatch.h"
#include "cc/vyx/velisse/utils/SaveFile.h"
#include "cc/vyx/velisse/utils/UpdateManifest.h"
#include "cc/vyx/velisse/utils/UrlPolicy.h"
#include "platform/core/MainLoop.h"
#include "platform/io/Md5.h"
#include "platform/io/Xml.h"
#include "vorn/events/LoadEvent.h"
#include "vorn/net/LoadManager.h"

namespace cc::vyx::velisse::utils {

std::function<void()> UpdateUtil::onComplete;
std::function<void(const UpdateReport&)> UpdateUtil::onProgress;

namespace {

using vorn::events::LoadEvent;
using vorn::net::LoadManager;

constexpr const char* kManifest = "update.xml";
constexpr const char* kRemoteFolder = "update/";

enum class Phase { Idle, Checking, Downloading };

// The state of the run under way; a new run starts from a fresh one.
struct Run {
  Phase phase = Phase::Idle;
  std::string remoteUrl;
  bool remoteArrived = false;
  std::string remoteDigest;
  std::shared_ptr<pugi::xml_document> remote;
  pugi::xml_document local;
  // Address queued for download -> the manifest path of the entry it was queued for.
  std::map<std::string, std::string> queued;
  std::unique_ptr<LoadQueueWatch> watch;
};

Run& run() {
  static Run current;
  return current;
}

void report(const std::string& tip, double value) {
  if (UpdateUtil::onProgress) UpdateUtil::onProgress(UpdateReport{tip, value});
}

void listen(bool on) {
  run().watch->listen(on);
}

void finish() {
  Run& r = run();
  if (r.phase == Phase::Idle) return;
  listen(false);
  r.phase = Phase::Idle;
  r.queued.clear();
  r.watch->clearFailures();
  r.remote.reset();
  // The caller's function may dispose the screen that started the update: call a copy, last.
  auto done = UpdateUtil::onComplete;
  if (done) done();
}

std::string text(const platform::Bytes& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

pugi::xml_node manifestRoot(pugi::xml_document& doc) {
  pugi::xml_node root = doc.child("Update");
  return root ? root : doc.append_child("Update");
}

pugi::xml_node firstEntry(const pugi::xml_node& root, const std::string& path) {
  return UpdateManifest::firstEntry(root, path);
}

void writeLocal() {
  std::ostringstream out;
  run().local.save(out, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
  std::string xml = out.str();
  SaveFile(Common::getPath(kManifest, Common::WRITE_PATH), platform::Bytes(xml.begin(), xml.end()));
}

void removeStale() {
  Run& r = run();
  pugi::xml_node local = manifestRoot(r.local);
  pugi::xml_node remote = r.remote ? r.remote->child("Update") : pugi::xml_node();
  std::vector<pugi::xml_node> entries;
  for (auto file : local.children("file")) entries.push_back(file);
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    std::string path = it->attribute("path").as_string();
    if (firstEntry(remote, path)) continue;
    // An entry that would leave the assets folder is dropped, but nothing outside is deleted.
    if (UpdateManifest::isSafePath(path)) DeleteFile(Common::getPath(path, Common::WRITE_PATH));
    local.remove_child(*it);
  }
  writeLocal();
  report("更新完成：", 100);
}

void readLocal() {
  Run& r = run();
  r.local.reset();
  std::string localDigest;
  if (auto bytes = LoadFile(Common::getPath(kManifest))) {
    std::string xml = text(*bytes);
    // A local copy that is not a manifest counts as none: everything is fetched and the
    // rewrite repairs it.
    if (auto doc = platform::Xml::parse(xml); doc && doc->child("Update")) {
      r.local.reset(*doc);
      localDigest = platform::Md5::hex(xml);
    }
  }
  manifestRoot(r.local);
  if (!localDigest.empty() && localDigest == r.remoteDigest) {
    report("检测完成", 100);
    finish();
    return;
  }
}

void startDownloads() {
  Run& r = run();
  std::vector<pugi::xml_node> fetch =
      UpdateManifest::toFetch(r.remote->child("Update"), manifestRoot(r.local));
  auto queue = LoadManager::getInstance();
  for (const auto& entry : fetch) {
    std::string path = entry.attribute("path").as_string();
    std::string url = Common::getResSevPath(kRemoteFolder + Common::getPath(path, 0));
    // A body longer than the entry declares could never be kept: it is cut off at that size.
    if (queue->add(url, *UpdateManifest::declaredSize(entry))) r.queued.emplace(url, path);
  }
  report("开始更新...", 100);
  if (r.queued.empty()) {
    removeStale();
    finish();
    return;
  }
  r.phase = Phase::Downloading;
  listen(true);
  queue->startLoad(false);
}

void afterCheck() {
  Run& r = run();
  listen(false);
  if (!r.remote || !r.remote->child("Update")) {
    // A manifest that is not one is a failed check: the run goes on with the assets in place.
    report("检测失败...", 100);
    finish();
    return;
  }
  readLocal();
  if (r.phase == Phase::Idle) return;
  startDownloads();
}

// Goes on with the next file, or ends the batch, once the queue is free again.
void nextFile() {
  auto queue = LoadManager::getInstance();
  if (queue->isLoading()) return;
  if (queue->length() > 0)
    queue->startLoad(false);
  else
    finish();
}

void keepDownload(const std::string& path, const platform::Bytes& bytes) {
  Run& r = run();
  pugi::xml_node remoteEntry = firstEntry(r.remote->child("Update"), path);
  if (!remoteEntry || !UpdateManifest::accepts(remoteEntry, bytes)) return;
  if (!SaveFile(Common::getPath(path, Common::WRITE_PATH), bytes)) return;
  pugi::xml_node local = manifestRoot(r.local);
  pugi::xml_node localEntry = firstEntry(local, path);
  if (!localEntry)
    local.append_copy(remoteEntry);
  else if (!UpdateManifest::sameDigest(localEntry.attribute("md5").as_string(),
                                       remoteEntry.attribute("md5").as_string()))
    localEntry.attribute("md5").set_value(remoteEntry.attribute("md5").as_string());
}

void onCheckEvent(LoadEvent& event) {
  Run& r = run();
  const std::string& type = event.type();
  const std::string path = event.file() ? event.file()->path() : "";
  if (type == LoadEvent::COMPLETE && path == r.remoteUrl) {
    r.remoteArrived = true;
    platform::Bytes empty;
    const platform::Bytes& bytes = event.file()->data() ? *event.file()->data() : empty;
    std::string xml = text(bytes);
    r.remoteDigest = platform::Md5::hex(xml);
    r.remote = platform::Xml::parse(xml);
  } else if (type == LoadEvent::IO_ERROR && path == r.remoteUrl) {
    listen(false);
    LoadManager::getInstance()->clear();
    report("检测失败...", 100);
    finish();
  } else if (type == LoadEvent::ALLCOMPLETE && r.remoteArrived) {
    afterCheck();
  }
}

void onDownloadEvent(LoadEvent& event) {
  Run& r = run();
  const std::string& type = event.type();
  if (type == LoadEvent::ALLCOMPLETE) {
    listen(false);
    removeStale();
    finish();
    return;
  }
  const std::string url = event.file() ? event.file()->path() : "";
  auto mine = r.queued.find(url);
  if (mine == r.queued.end()) return;
  if (type == LoadEvent::COMPLETE) {
    platform::Bytes empty;
    keepDownload(mine->second, event.file()->data() ? *event.file()->data() : empty);
    // Rewritten after every file, kept or not.
    writeLocal();
    nextFile();
  } else if (type == LoadEvent::PROGRESS) {
    report("更新...", LoadManager::getInstance()->percent());
  } else if (type == LoadEvent::IO_ERROR) {
    if (!r.watch->abandoned(url)) return;
    // The queue goes idle only after this event: go on from the next frame.
    platform::MainLoop::instance().post([] {
      if (run().phase == Phase::Downloading) nextFile();
    });
  }
}

void onEvent(LoadEvent& event) {
  if (run().phase == Phase::Checking)
    onCheckEvent(event);
  else if (run().phase == Phase::Downloading)
    onDownloadEvent(event);
}

}  // namespace

bool UpdateUtil::isRunning() {
  return run().phase != Phase::Idle;
}

void UpdateUtil::initUpdate() {
  Run& r = run();
  if (r.phase != Phase::Idle) return;
  r = Run();
  r.watch = std::make_unique<LoadQueueWatch>([](LoadEvent& e) { onEvent(e); });
  r.phase = Phase::Checking;
  r.remoteUrl = Common::getResSevPath("update/update.xml");
  report("检测更新...", 100);
  // Over plain http anywhere but this machine the files could be changed on their way.
  if (!UrlPolicy::isTrustedBase(Common::update)) {
    report("检测失败...", 100);
    finish();
    return;
  }
  auto queue = LoadManager::getInstance();
  listen(true);
  queue->add(r.remoteUrl, UpdateManifest::MAX_BYTES);
  queue->startLoad(true);
}

}  // namespace cc::vyx::velisse::utils
