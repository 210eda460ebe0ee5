#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Button.h"

namespace cc::vyx::velisse::item {

// The base of the function menu's buttons: a button that takes touches from its first arrival on
// the stage, with an icon path that the base itself does not show.
class MeunButton : public Button {
 public:
  explicit MeunButton(platform::DisplayObjectPtr up = nullptr,
                      platform::DisplayObjectPtr hit = nullptr)
      : Button(std::move(up), nullptr, nullptr, std::move(hit)) {}

  std::string className() const override { return "cc.vyx.velisse.item::MeunButton"; }

  virtual void setIcon(const std::string&) {}

 protected:
  void init() override;
};

using MeunButtonPtr = std::shared_ptr<MeunButton>;

}  // namespace cc::vyx::velisse::item
