#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cc/vyx/velisse/item/AlertItem.h"
#include "platform/core/Event.h"
#include "platform/core/Value.h"

namespace cc::vyx::velisse::item {

// Takes the place of a popup whose subsystem is not built yet: a box showing the name it stands
// for that writes down the replies it gets and steps back when tapped, as popups close. One that
// `backs` steps back by itself on its first frame, as a popup that plays out and ends.
class StandInItem : public AlertItem {
 public:
  static constexpr double WIDTH = 400;
  static constexpr double HEIGHT = 240;

  explicit StandInItem(std::string name, bool backs = false);

  std::string className() const override { return name_; }

  void readDatas(int cmd, const platform::Value& data) override {
    replies_.emplace_back(cmd, data);
  }
  const std::vector<std::pair<int, platform::Value>>& replies() const { return replies_; }

 protected:
  void init() override;

 private:
  std::string name_;
  std::vector<std::pair<int, platform::Value>> replies_;
  bool backs_;
  platform::Listener frame_;
};

using StandInItemPtr = std::shared_ptr<StandInItem>;

}  // namespace cc::vyx::velisse::item
