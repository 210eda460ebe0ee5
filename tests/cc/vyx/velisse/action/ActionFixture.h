#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/support/Screens.h"
#include "platform/core/JsonObject.h"
#include "platform/media/Sound.h"
#include "vorn/utils/Observer.h"
#include "vorn/utils/opers/SoundOper.h"

namespace velisse_test {

// A started root, a manual clock and a watch on the role's keys, each with the time it came; the
// keys and the sounds asked for, in one line of events.
class ActionTest : public ScreensTest {
 protected:
  struct Watch : vorn::utils::Observer {
    std::vector<std::pair<std::string, double>> keys;
    ActionTest* owner = nullptr;
    void update(const std::shared_ptr<vorn::utils::Observable>&,
                const platform::Value& key) override {
      keys.emplace_back(key.toString(), owner->elapsed);
      owner->events.push_back(key.toString());
    }
  };

  void SetUp() override {
    ScreensTest::SetUp();
    watch = std::make_shared<Watch>();
    watch->owner = this;
    role()->add(watch);
    // Every sound file a sequence asks for reaches the fetcher below, which writes down its name
    // and has nothing to give: the step ends as for a missing file.
    vorn::utils::opers::SoundOper::setUrlBase("heard://");
    platform::Sound::setUrlFetcher([this](const std::string& url, platform::Sound::FetchDone done) {
      events.push_back("sound " + url.substr(url.rfind('/') + 1));
      sounds.push_back(elapsed);
      done(std::nullopt);
    });
  }
  void TearDown() override {
    platform::Sound::setUrlFetcher({});
    vorn::utils::opers::SoundOper::setUrlBase("");
    role()->remove(watch);
    ScreensTest::TearDown();
  }

  // A reply as the command layer hands it over.
  static platform::Value data(nlohmann::json reply) {
    return platform::Value(std::make_shared<platform::JsonObject>(std::move(reply)));
  }
  static const std::shared_ptr<cc::vyx::velisse::data::RoleData>& role() {
    return cc::vyx::velisse::data::UserData::getInstance()->role();
  }
  static std::int32_t money(std::int32_t type) {
    return role()->bag()->currency()->getCurrency(type)->value();
  }
  static void setMoney(std::int32_t type, std::int32_t value) {
    role()->bag()->currency()->getCurrency(type)->setValue(value);
  }
  std::size_t popups() const { return root->popupLayer()->numChildren(); }

  // Frames of 16 ms until `ms` more have passed.
  void run(double ms) {
    for (double t = 0; t < ms; t += 16) {
      frame(16);
      elapsed += 16;
    }
  }
  // The sum of the waits, holds and tweens, plus the frames a sequence spends between steps.
  static void expectAround(double at, double sum) {
    EXPECT_GE(at, sum);
    EXPECT_LE(at, sum + 32 * 16) << "more than 32 frames late";
  }
  std::vector<std::string> keyNames() const {
    std::vector<std::string> out;
    for (const auto& [key, at] : watch->keys) out.push_back(key);
    return out;
  }

  std::shared_ptr<Watch> watch;
  double elapsed = 0;
  // Keys by name and sounds as "sound <file name>", in the order they came.
  std::vector<std::string> events;
  // When each sound was asked for.
  std::vector<double> sounds;
};

}  // namespace velisse_test
