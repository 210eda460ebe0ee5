// The start-up's update check and loading on the shipped assets, frames back to back: the
// manifest is up to date and the update base and load list are file URLs. Against the same
// files read raw and parsed into tables as the loader parses them.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/LoadUtil.h"
#include "cc/vyx/velisse/utils/UpdateUtil.h"
#include "platform/core/MainLoop.h"
#include "platform/io/Files.h"
#include "platform/io/Xml.h"
#include "support/BenchSupport.h"
#include "vorn/data/Config.h"
#include "vorn/data/DataManager.h"
#include "vorn/net/LoadManager.h"
#include "vorn/system/System.h"

namespace {

namespace fs = std::filesystem;
using cc::vyx::velisse::Common;
using cc::vyx::velisse::utils::LoadUtil;
using cc::vyx::velisse::utils::UpdateUtil;
using platform::Files;

// A storage folder whose update server is a folder holding the shipped manifest itself, so the
// check finds the two manifests equal, and whose load list is a file.
struct Setting {
  Setting() {
    storage = benchsupport::uniqueTempFolder();
    fs::create_directories(storage / "remote/update");
    Files::setFolder(Files::Folder::Storage, storage);
    fs::path shipped = Files::folder(Files::Folder::Application) / "assets";
    fs::copy_file(shipped / "update.xml", storage / "remote/update/update.xml");
    std::ofstream(storage / "remote/load_info.txt") << "127.0.0.1\t1\n";
    vorn::system::System::setLanguage("zh-CN");
  }
  ~Setting() {
    Files::setFolder(Files::Folder::Storage, {});
    std::error_code ec;
    fs::remove_all(storage, ec);
  }
  fs::path storage;
};

std::vector<std::string> tablePaths() {
  std::vector<std::string> paths;
  auto bytes = Files::read(Files::Folder::Application, "assets/data/init.xml");
  if (!bytes) return paths;
  auto doc = platform::Xml::parse(std::string(bytes->begin(), bytes->end()));
  for (auto res : platform::Xml::children(doc->child("Resource"), "res"))
    paths.push_back(Common::getPath(platform::Xml::attribute(res, "path"), 0));
  return paths;
}

void BM_UpdateThenLoad(benchmark::State& state) {
  Setting setting;
  for (auto _ : state) {
    Common::resetSettings();
    vorn::data::DataManager::dispose(true);
    Common::update = Files::urlOf(setting.storage / "remote") + "/";
    Common::loadInfo = Files::urlOf(setting.storage / "remote/load_info.txt");
    bool done = false;
    UpdateUtil::onComplete = [&] {
      LoadUtil::onComplete = [&] { done = true; };
      LoadUtil::initLoad();
    };
    UpdateUtil::initUpdate();
    while (!done) platform::MainLoop::instance().runFrame();
  }
  vorn::net::LoadManager::getInstance()->dispose();
  vorn::data::DataManager::dispose(true);
}
BENCHMARK(BM_UpdateThenLoad)->Unit(benchmark::kMillisecond);

// What the loading reads and parses, without the queue, the events or the frames.
void BM_RawReadAndParse(benchmark::State& state) {
  Setting setting;
  auto paths = tablePaths();
  for (auto _ : state) {
    std::vector<std::shared_ptr<vorn::data::Config>> tables;
    for (const char* file : {"assets/update.xml", "assets/config.xml"}) {
      auto bytes = Files::read(Files::Folder::Application, file);
      benchmark::DoNotOptimize(platform::Xml::parse(std::string(bytes->begin(), bytes->end())));
    }
    for (const auto& path : paths) {
      auto bytes = Files::read(Files::Folder::Application, path);
      if (!bytes) continue;
      auto table = std::make_shared<vorn::data::Config>();
      table->setParseLayer(Common::separated);
      table->setParseStartRow(1);
      table->parseDatas(std::span<const std::uint8_t>(bytes->data(), bytes->size()), true);
      tables.push_back(std::move(table));
    }
    benchmark::DoNotOptimize(tables);
  }
}
BENCHMARK(BM_RawReadAndParse)->Unit(benchmark::kMillisecond);

// The raw reads alone.
void BM_RawRead(benchmark::State& state) {
  Setting setting;
  auto paths = tablePaths();
  for (auto _ : state) {
    for (const auto& path : paths)
      benchmark::DoNotOptimize(Files::read(Files::Folder::Application, path));
  }
}
BENCHMARK(BM_RawRead)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
