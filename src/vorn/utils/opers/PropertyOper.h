#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "vorn/utils/opers/Oper.h"

namespace vorn::utils::opers {

// Sets named properties of a target when started, then ends with result() at once.
class PropertyOper : public Oper {
 public:
  // Written in this order.
  using Values = std::vector<std::pair<std::string, platform::Value>>;

  explicit PropertyOper(platform::ObjectPtr target = nullptr, Values values = {})
      : target_(std::move(target)), values_(std::move(values)) {}

  std::string className() const override { return "vorn.utils.opers::PropertyOper"; }

  void execute() override;
  void dispose() override;

  const platform::ObjectPtr& target() const { return target_; }
  const Values& values() const { return values_; }

 private:
  platform::ObjectPtr target_;
  Values values_;
};

}  // namespace vorn::utils::opers
