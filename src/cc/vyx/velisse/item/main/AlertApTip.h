#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/kit/AlertWinItem.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// The offer to buy energy with gold: title, text, then the energy gained and the gold paid as
// chips, from the role table's offer. It sends nothing itself.
class AlertApTip : public AlertWinItem {
 public:
  static constexpr int WIDTH = 500;
  static constexpr int HEIGHT = 300;

  AlertApTip(int w, int h, int state = 0) : AlertWinItem(w, h, state), w_(w) {}
  std::string className() const override { return "cc.vyx.velisse.item::AlertApTip"; }

  static std::shared_ptr<AlertApTip> show(const std::string& text, const std::string& title = "",
                                          int state = 1,
                                          const platform::Listener& closeHandler = nullptr);

  const TextPtr& titleText() const { return title_; }
  const TextPtr& bodyText() const { return body_; }
  const std::vector<IconItemPtr>& chips() const { return chips_; }

 protected:
  void init() override;

 private:
  int w_;
  TextPtr title_;
  TextPtr body_;
  std::vector<IconItemPtr> chips_;
};

}  // namespace cc::vyx::velisse::item
