#pragma once

#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace cc::vyx::velisse::utils {

// What the KuaiYong add-on calls back on the delegate it is given (through its "setDelegate"
// call, the delegate as the argument).
class KyDelegate : public platform::Object {
 public:
  std::string className() const override { return "cc.vyx.velisse.utils::KyDelegate"; }

  virtual void loginCallBack(const std::string& token) = 0;
  virtual void quickLogCallBack(const std::string& token) = 0;
  virtual void logOutCallBack(const std::string& id) = 0;
  virtual void cancelUpdateCallBack() {}
  virtual void gameLoginSuc() {}
  virtual void gameLoginCallback(const std::string& /*name*/, const std::string& /*password*/) {}
  virtual void backCheckDel(const std::vector<std::string>& /*list*/) {}
  virtual void callBackForgetGamePwd() {}
};

}  // namespace cc::vyx::velisse::utils
