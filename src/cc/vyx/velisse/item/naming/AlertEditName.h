#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/data/CurrencysData.h"
#include "cc/vyx/velisse/item/kit/AlertWinItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/item/naming/NameField.h"
#include "platform/core/Event.h"

namespace cc::vyx::velisse::item {

// The rename dialog: a girl tab (target 1, current at start) and a player tab (target 0), the
// name field with the current tab's placeholder, the gold cost, OK sending CHANGE_NAME_KEY with
// the held name for the current target, and Cancel.
class AlertEditName : public AlertWinItem {
 public:
  static constexpr int WIDTH = 500;
  static constexpr int HEIGHT = 450;
  static constexpr int PLAYER = 0;
  static constexpr int GIRL = 1;
  static constexpr std::uint32_t PLACEHOLDER_COLOR = 0xCCCCCC;

  explicit AlertEditName(int state = 1) : AlertWinItem(WIDTH, HEIGHT, state) {}
  std::string className() const override { return "cc.vyx.velisse.item::AlertEditName"; }

  // A new dialog, not yet shown: the caller places it (modal and centred). A handler given here
  // hears its "close".
  static std::shared_ptr<AlertEditName> show(int state = 1,
                                             const platform::Listener& closeHandler = nullptr);

  // The rename cost of "sys_role" row "1" (`change_name_cost`): each currency's first pair; an
  // empty bundle for "0", an empty cell or pairs that are no pairs.
  static data::CurrencysDataPtr renameCost();

  int tab() const { return tab_; }
  // Makes `target` the current tab; the held name goes and the placeholder shows.
  void selectTab(int target);
  void confirm();

  NameField& name() { return name_; }
  const ButtonPtr& girlTab() const { return girlTab_; }
  const ButtonPtr& playerTab() const { return playerTab_; }
  const TextPtr& tipText() const { return tip_; }
  // Null when the cost holds no gold.
  const IconItemPtr& costChip() const { return cost_; }
  const ButtonPtr& enterButton() const { return enter_; }
  const ButtonPtr& cancelButton() const { return cancel_; }

 protected:
  void init() override;

 private:
  void showPlaceholder();
  ButtonPtr makeTab(const char* picture, int target, bool leftOfMiddle);

  NameField name_;
  int tab_ = GIRL;
  ButtonPtr girlTab_;
  ButtonPtr playerTab_;
  TextPtr tip_;
  IconItemPtr cost_;
  ButtonPtr enter_;
  ButtonPtr cancel_;
};

using AlertEditNamePtr = std::shared_ptr<AlertEditName>;

}  // namespace cc::vyx::velisse::item
