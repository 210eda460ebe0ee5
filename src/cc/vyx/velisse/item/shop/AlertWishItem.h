#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/WishData.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/IconItem2.h"
#include "cc/vyx/velisse/item/kit/PagedSlider.h"
#include "cc/vyx/velisse/item/shop/WishItem.h"

namespace cc::vyx::velisse::item {

// The wishes: one box per page, each for a fixed price in one currency. A tap on a box asks
// the server for a wish; the reply is booked at once (the price out of the bag, the reward in)
// and presented: the price chip flies up to its counter while the box opens and the reward's
// props and currencies come up one after another. The box then stays open until the next tap
// on the popup. The honour counter at the top left follows the bag's honour.
class AlertWishItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int HEIGHT = 655;
  static constexpr double SLIDER_X = (WIDTH - WishItem::WIDTH) / 2.0;
  static constexpr double SLIDER_Y = 26;
  // Where reward cells and currency chips come up, in the popup's space.
  static constexpr double CELL_X = 207;
  static constexpr double CHIP_X = 205;
  static constexpr double REWARD_Y = 300;
  static constexpr double SMALL = 0.7;
  static constexpr double CELL_END_Y = 200;
  static constexpr double CHIP_STEP_Y = 40;

  AlertWishItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertWishItem"; }

  // WISH_KEY opens the current box and presents the wish; other replies are not for it.
  void readDatas(int cmd, const platform::Value& data) override;
  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;
  void run(int interval = 0) override;
  void dispose() override;

  // What the controls do.
  void tapBox(const WishItemPtr& box);
  void tapClose();
  // The boxes "wish_cost" of "sys_role" row "1" names, "id:currency:price" each; an entry
  // short of a field makes no box.
  static std::vector<data::WishDataPtr> boxes();

  bool presenting() const { return queue() != nullptr; }
  bool open() const { return open_; }
  const std::vector<WishItemPtr>& pages() const { return pages_; }
  const WishItemPtr& current() const { return current_; }
  const data::Json& lastReply() const { return reply_; }
  const IconItem2Ptr& honorCounter() const { return honor_; }
  const ItemPtr& rewardLayer() const { return rewards_; }
  const SlideItemPtr& slider() const { return paged_.slider(); }
  const PagesBarPtr& dots() const { return paged_.dots(); }
  const ButtonPtr& closeButton() const { return close_; }
  // The price chips of the presentation under way or last shown.
  const action::ChipSteps::Flights& costFlights() const { return costs_; }

 protected:
  void init() override;

 private:
  void buildBoxes();
  void turned();
  vorn::utils::opers::OperPtr costSteps();
  vorn::utils::opers::OperPtr rewardSteps(const data::Json& reply);
  void propSteps(action::ChipSteps::Steps& steps, const std::shared_ptr<Item>& cell, int i);
  void chipSteps(action::ChipSteps::Steps& steps, const std::shared_ptr<Item>& chip, int i);
  void endPresentation();
  void closeBox();
  std::int32_t honor() const;

  PagedSlider paged_;
  std::vector<WishItemPtr> pages_;
  WishItemPtr current_;
  bool open_ = false;
  bool observing_ = false;
  data::Json reply_;
  IconItem2Ptr honor_;
  ItemPtr rewards_;
  ButtonPtr close_;
  platform::Listener closeTap_;
  action::ChipSteps::Flights costs_;
};

using AlertWishItemPtr = std::shared_ptr<AlertWishItem>;

}  // namespace cc::vyx::velisse::item
