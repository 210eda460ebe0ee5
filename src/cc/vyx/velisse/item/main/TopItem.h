#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/TimeItem1.h"
#include "cc/vyx/velisse/item/main/ApItem.h"
#include "cc/vyx/velisse/item/main/CashItem.h"
#include "cc/vyx/velisse/item/main/GoldItem.h"
#include "vorn/utils/Observer.h"

namespace cc::vyx::velisse::item {

// The main screen's top bar: cash, gold and energy counters following the role, and the
// client-side energy regeneration with its countdown. Taps on cash open the cash shop, taps on
// energy offer energy for gold.
class TopItem : public Item {
 public:
  static constexpr int HEIGHT = 86;

  explicit TopItem(bool isShowCD = true) : isShowCD_(isShowCD) {}
  std::string className() const override { return "cc.vyx.velisse.item::TopItem"; }

  void update(const std::shared_ptr<vorn::utils::Observable>& obs = nullptr,
              const platform::Value& key = {}) override;
  void dispose() override;

  const std::shared_ptr<CashItem>& cash() const { return cash_; }
  const std::shared_ptr<GoldItem>& gold() const { return gold_; }
  const std::shared_ptr<ApItem>& ap() const { return ap_; }
  const std::shared_ptr<TimeItem1>& countdown() const { return countdown_; }
  const platform::DisplayObjectPtr& cashArea() const { return cashArea_; }
  const platform::DisplayObjectPtr& apArea() const { return apArea_; }

 protected:
  void init() override;

 private:
  void countdownRules();
  void showCountdown();
  void hideCountdown();
  void regenerate();
  void offerEnergy();
  platform::DisplayObjectPtr tapArea(double x, double y, std::function<void()> onTap);
  static void count(const std::shared_ptr<CounterItem>& counter, std::int32_t target);

  bool isShowCD_;
  std::shared_ptr<CashItem> cash_;
  std::shared_ptr<GoldItem> gold_;
  std::shared_ptr<ApItem> ap_;
  std::shared_ptr<TimeItem1> countdown_;
  platform::DisplayObjectPtr cashArea_;
  platform::DisplayObjectPtr apArea_;
  bool observing_ = false;
};

using TopItemPtr = std::shared_ptr<TopItem>;

}  // namespace cc::vyx::velisse::item
