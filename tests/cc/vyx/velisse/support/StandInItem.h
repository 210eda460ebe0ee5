#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "platform/core/Event.h"
#include "platform/core/Value.h"

namespace velisse_test {

// Takes the place of a popup in the tests of the shell: a box showing the name it stands for
// that writes down the replies it gets and steps back when tapped, as popups close.
class StandInItem : public cc::vyx::velisse::item::AlertItem {
 public:
  static constexpr double WIDTH = 400;
  static constexpr double HEIGHT = 240;

  // With `flowTo`, it asks for that screen id on its first frame.
  explicit StandInItem(std::string name, int flowTo = 0);
  void dispose() override;

  std::string className() const override { return name_; }

  void readDatas(int cmd, const platform::Value& data) override {
    replies_.emplace_back(cmd, data);
  }
  const std::vector<std::pair<int, platform::Value>>& replies() const { return replies_; }

 protected:
  void init() override;

 private:
  void firstFrame();

  std::string name_;
  int flowTo_ = 0;
  platform::Listener frame_;
  std::vector<std::pair<int, platform::Value>> replies_;
};

using StandInItemPtr = std::shared_ptr<StandInItem>;

}  // namespace velisse_test
