#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/utils/stores/KyDelegate.h"

namespace cc::vyx::velisse::utils {

// The KuaiYong store's login service over the vendor's add-on, which answers through the
// delegate callbacks. One instance, made by getInstance(); without the add-on nothing is
// initialised and a login sends nothing.
class KyUtil : public KyDelegate {
  struct Private {};

 public:
  static constexpr const char* ADDON = "store.ky";

  explicit KyUtil(Private) {}
  std::string className() const override { return "cc.vyx.velisse.utils::KyUtil"; }

  static std::shared_ptr<KyUtil> getInstance();

  static bool isInit;

  static void init();
  static void login();
  static void userCenter();

  void loginCallBack(const std::string& token) override;
  void quickLogCallBack(const std::string& token) override;
  void logOutCallBack(const std::string& id) override;

  // Back to a fresh process (for tests).
  static void reset();

 private:
  static std::shared_ptr<KyUtil>& instance();
  static void sendLogin(const std::string& token);
};

}  // namespace cc::vyx::velisse::utils
