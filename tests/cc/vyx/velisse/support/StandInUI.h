#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cc/vyx/velisse/item/kit/Layer.h"
#include "platform/core/Event.h"
#include "platform/core/Value.h"
#include "platform/text/TextField.h"

namespace velisse_test {

// Takes the place of a root screen in the tests of the shell: it fills the stage, shows the name
// it stands for and writes down what the navigator does with it. A start-up stand-in
// (`flows`) asks for the next screen on its first frame, as the real screen does when done.
class StandInUI : public cc::vyx::velisse::item::Layer {
 public:
  StandInUI(std::string name, bool flows);

  // The class it stands for, so the navigator tells screens apart by name.
  std::string className() const override { return name_; }

  void show() override { calls_.push_back("show"); }
  void hide() override { calls_.push_back("hide"); }
  void update(const std::shared_ptr<vorn::utils::Observable>& = nullptr,
              const platform::Value& = {}) override {
    calls_.push_back("update");
  }
  void readDatas(int cmd, const platform::Value& data) override {
    replies_.emplace_back(cmd, data);
  }

  // "show", "hide" and "update", in call order.
  const std::vector<std::string>& calls() const { return calls_; }
  const std::vector<std::pair<int, platform::Value>>& replies() const { return replies_; }

  void dispose() override;

  // The last part of a qualified class name in a text of `size`, centred in a box of w by h.
  static std::shared_ptr<platform::TextField> nameLabel(const std::string& name, double size,
                                                        double w, double h);

 protected:
  void init() override;

 private:
  void firstFrame();

  std::string name_;
  bool flows_;
  std::vector<std::string> calls_;
  std::vector<std::pair<int, platform::Value>> replies_;
  platform::Listener frame_;
};

using StandInUIPtr = std::shared_ptr<StandInUI>;

}  // namespace velisse_test
