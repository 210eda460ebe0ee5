#pragma once

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cc/vyx/velisse/data/ByteBuffer.h"
#include "cc/vyx/velisse/data/SaveFiles.h"
#include "cc/vyx/velisse/data/TasksData.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/stories/AlertStoryItem.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "cc/vyx/velisse/support/StandIns.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"
#include "support/TestMovies.h"

namespace velisse_test {

// The story popups on a 640 x 960 stage over the main screen's stand-in, with an application
// folder holding their pictures and models and the story rows each test gives.
class StoryFixture : public ScreensTest {
 protected:
  int stageWidth() const override { return 640; }
  int stageHeight() const override { return 960; }

  void SetUp() override {
    ScreensTest::SetUp();
    StandIns::registerRoot("MainUI");
    StandIns::registerRoot("InfoUI");
    app_ = std::filesystem::temp_directory_path() /
           ("velisse-stories-" + std::to_string(std::random_device{}()));
    platform::Files::setFolder(platform::Files::Folder::Application, app_);
    picture("ui/scene/a.jpg", 800, 1000);
    picture("ui/scene/b.jpg", 640, 960);
    picture("ui/npc/n.png", 300, 500);
    picture("ui/gc/g.png", 200, 100);
    picture("ui/gc/h.png", 100, 100);
    model("tex/1_0.dbs");
    model("tex/9_0.dbs");
    model("tex/q1.dbs");
    model("tex/w_1_0.dbs");
    table("sys_npc", {"id", "name", "icon"},
          {{"10001", "制作人", "10"}, {"1001", "林小夏", "1"}, {"4001", "王经纪", "41"}});
    cc::vyx::velisse::data::UserData::getInstance()->setAcct("tester");
  }
  void TearDown() override {
    ScreensTest::TearDown();
    platform::Files::setFolder(platform::Files::Folder::Application, {});
    std::error_code ec;
    std::filesystem::remove_all(app_, ec);
  }

  void put(const std::string& relative, const platform::Bytes& bytes) {
    auto file = app_ / "assets" / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  void picture(const std::string& relative, int w, int h) {
    put(relative, testmovies::png(w, h, 0xFF336699));
  }
  // A model with two motions, "c4" and "c5", each stopping at its end.
  void model(const std::string& relative) {
    put(relative,
        testmovies::bytes(testmovies::movie(8, {{1, "c4"}, {4, "c4@"}, {5, "c5"}, {8, "c5@"}})));
  }

  // A table in place of the one of that name.
  static void table(const std::string& name, const std::vector<std::string>& header,
                    const std::vector<std::vector<std::string>>& rows) {
    vorn::data::DataManager::remove(name);
    addTable(name, header, rows);
  }
  // The story rows, each {id, scene, sound, action, pic, action_pic, active_gf, obj, text,
  // nextid, function, effType}.
  static void stories(const std::vector<std::vector<std::string>>& rows) {
    table("sys_story",
          {"id", "scene", "sound", "action", "pic", "action_pic", "active_gf", "obj", "text",
           "nextid", "function", "effType"},
          rows);
  }
  // A row with a line and a next id only.
  static std::vector<std::string> line(const std::string& id, const std::string& text,
                                       const std::string& next = "0",
                                       const std::string& function = "",
                                       const std::string& effType = "") {
    return {id, "", "", "", "", "", "", "", text, next, function, effType};
  }

  // Frames (work on worker threads goes on meanwhile) until `done` holds or about five seconds
  // have passed.
  bool until(const std::function<bool()>& done) {
    for (int i = 0; i < 5000 && !done(); ++i) {
      frame(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  static bool loaded(const cc::vyx::velisse::item::ImagePtr& image) {
    return image && image->bitmap() && image->bitmap()->bitmapData();
  }

  static std::shared_ptr<cc::vyx::velisse::item::AlertStoryItem> story() {
    return std::dynamic_pointer_cast<cc::vyx::velisse::item::AlertStoryItem>(nav()->alert());
  }
  // A tap on the box: the first completes a line still typing, the next moves on.
  static void tap(const cc::vyx::velisse::item::DialogItemPtr& box) {
    platform::MouseEvent click(platform::MouseEvent::CLICK);
    box->dispatchEvent(click);
  }
  static void click(const platform::DisplayObjectPtr& target) {
    platform::MouseEvent e(platform::MouseEvent::CLICK);
    target->dispatchEvent(e);
  }
  // The line shown completed and left.
  static void onward(const cc::vyx::velisse::item::DialogItemPtr& box) {
    tap(box);
    tap(box);
  }
  std::vector<std::shared_ptr<cc::vyx::velisse::item::AlertTip>> tips() const {
    return popupsOf<cc::vyx::velisse::item::AlertTip>(root->popupLayer());
  }
  template <class T>
  static std::vector<std::shared_ptr<T>> popupsOf(
      const std::shared_ptr<platform::DisplayObjectContainer>& layer) {
    std::vector<std::shared_ptr<T>> found;
    for (int i = 0; i < layer->numChildren(); ++i)
      if (auto t = std::dynamic_pointer_cast<T>(layer->getChildAt(i))) found.push_back(t);
    return found;
  }
  bool onPopupLayer(const platform::DisplayObjectPtr& item) const {
    return item && root->popupLayer()->getChildIndex(item) >= 0;
  }

  // The tasks the role file holds now.
  static std::shared_ptr<cc::vyx::velisse::data::TasksData> savedTasks() {
    auto tasks = std::make_shared<cc::vyx::velisse::data::TasksData>();
    auto name = cc::vyx::velisse::data::SaveFiles::roleFileName("tester");
    auto bytes = name ? cc::vyx::velisse::data::SaveFiles::load(*name) : std::nullopt;
    if (bytes) {
      cc::vyx::velisse::data::ByteBuffer buffer(*bytes);
      tasks->write(buffer);
    }
    return tasks;
  }
  static cc::vyx::velisse::utils::AssetDataPtr entry(const std::string& relative) {
    return cc::vyx::velisse::utils::AssetFile(cc::vyx::velisse::Common::getPath(relative));
  }

  std::filesystem::path app_;
};

}  // namespace velisse_test
