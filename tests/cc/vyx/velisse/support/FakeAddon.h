#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/utils/stores/BaiduUtil.h"
#include "cc/vyx/velisse/utils/stores/GfanUtil.h"
#include "cc/vyx/velisse/utils/stores/KyUtil.h"
#include "cc/vyx/velisse/utils/stores/Nd91Util.h"
#include "cc/vyx/velisse/utils/stores/NduoUtil.h"
#include "cc/vyx/velisse/utils/stores/Qh360Util.h"
#include "cc/vyx/velisse/utils/stores/TencentUtil.h"
#include "platform/core/NativeAddon.h"
#include "platform/core/StatusEvent.h"

namespace velisse_test {

// A vendor add-on: records every call, answers queries from a table and sends statuses.
class FakeAddon : public platform::NativeAddon {
 public:
  platform::Value call(const std::string& name, const std::vector<platform::Value>& args) override {
    calls.push_back(name);
    argsOf[name] = args;
    auto it = answers.find(name);
    return it == answers.end() ? platform::Value() : it->second;
  }
  void status(const std::string& code, const std::string& payload) {
    platform::StatusEvent event(platform::StatusEvent::STATUS, code, payload);
    dispatchEvent(event);
  }
  std::vector<std::string> calls;
  std::map<std::string, std::vector<platform::Value>> argsOf;
  std::map<std::string, platform::Value> answers;
};

// Installs a fake under the add-on name the facades look up.
inline std::shared_ptr<FakeAddon> installAddon(const char* name) {
  auto addon = std::make_shared<FakeAddon>();
  platform::NativeAddon::install(name, addon);
  return addon;
}

// The app-store facades as a fresh process has them, and no add-on installed.
inline void resetStoreFacades() {
  using namespace cc::vyx::velisse::utils;
  Qh360Util::reset();
  BaiduUtil::reset();
  TencentUtil::reset();
  NduoUtil::reset();
  GfanUtil::reset();
  Nd91Util::reset();
  KyUtil::reset();
}

inline void uninstallAddons() {
  using namespace cc::vyx::velisse::utils;
  for (const char* name : {Qh360Util::ADDON, BaiduUtil::ADDON, TencentUtil::ADDON, NduoUtil::ADDON,
                           GfanUtil::ADDON, Nd91Util::ADDON, KyUtil::ADDON})
    platform::NativeAddon::install(name, nullptr);
}

}  // namespace velisse_test
