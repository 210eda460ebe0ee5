#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/item/bag/LockItem.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/ExpBarItem.h"
#include "cc/vyx/velisse/item/kit/ExpItem.h"
#include "cc/vyx/velisse/item/kit/IconStateItem.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/PropItem.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "vorn/utils/opers/Oper.h"

namespace cc::vyx::velisse::item {

// The prop detail of the entry handed over in the bag's `current`: its cell or picture, its
// abilities and buffs (from level 2 with the base value in brackets), its level and experience,
// or the description of goods; and what can be done with it: lock, upgrade, re-roll, put on or
// swap (equipment for the four slots), use (goods). Its height follows the kind: 563 for goods,
// 626 for equipment that cannot be worn, 746 for slots 1 to 3 and 809 for slot 4.
//
// Only the player's own entries (the bag's entry of that slot index and team is the one shown)
// offer anything; another player's piece is shown read-only. A re-roll and an upgrade apply the
// reply's `gf_ability` to the girl who wears the piece, none for a free one. The popup owns the
// chips its presentations put on the popup layer: closing it mid-way takes them off and sends
// the counters' keys they had not sent yet.
class AlertPropInfoItem : public AlertItem {
 public:
  static constexpr double WIDTH = 550;
  static constexpr double START_HEIGHT = 700;
  static constexpr double FRAME_Y = 32;
  static constexpr double UPPER_Y = 52;
  static constexpr double ROW_Y = 330;
  static constexpr double ROW_STEP = 63;
  static constexpr double INFO_Y = 340;
  static constexpr double CHIP_X = 180;
  static constexpr int FADE_MS = 200;

  AlertPropInfoItem();

  std::string className() const override { return "cc.vyx.velisse.item::AlertPropInfoItem"; }

  // CHANGE_EQUIP_KEY (the put-on), FLUSH_ABILITY_EQUIP_KEY (the re-roll), USE_ITEM_KEY and the
  // forwarded UP_EQUIP_KEY; others are not for this popup.
  void readDatas(int cmd, const platform::Value& data) override;
  // The shown entry told without a key: the layout and the information again; with none or
  // "lock": the lock toggle.
  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;
  // Steps the presentation; once it has ended the popup leaves the frame pump.
  void run(int interval = 0) override;
  // Stops observing the entry; chips still up leave the popup layer with their keys sent.
  void dispose() override;

  const data::PropDataPtr& entry() const { return entry_; }
  data::EquipDataPtr equip() const;
  // The shown entry is the bag's own, so its operations are offered.
  bool own() const;
  bool presenting() const { return queue() != nullptr; }

  const PropItemPtr& cell() const { return cell_; }
  const ImagePtr& picture() const { return picture_; }
  const LockItemPtr& lock() const { return lock_; }
  const std::shared_ptr<IconStateItem>& levelChip() const { return level_; }
  const ExpBarItemPtr& bar() const { return bar_; }
  const std::shared_ptr<Scale9Grid>& frame() const { return frame_; }
  const std::shared_ptr<Scale9Grid>& upperBox() const { return upper_; }
  const std::shared_ptr<Scale9Grid>& lowerBox() const { return lower_; }
  const ItemPtr& infoLayer() const { return info_; }
  const ItemPtr& layoutLayer() const { return layout_; }
  // The ability chips, then the buff chips, of the information shown.
  const std::vector<std::shared_ptr<IconStateItem>>& abilityChips() const { return chips_; }
  const std::vector<std::shared_ptr<IconStateItem>>& buffChips() const { return buffs_; }
  const TextPtr& description() const { return description_; }
  const ButtonPtr& upgradeButton() const { return upgrade_; }
  const ButtonPtr& rerollButton() const { return reroll_; }
  const ButtonPtr& putOnButton() const { return putOn_; }
  const ButtonPtr& useButton() const { return use_; }
  const ButtonPtr& closeButton() const { return close_; }
  // The gain label of an upgrade while it shows.
  const std::shared_ptr<ExpItem>& expLabel() const { return expLabel_; }

  // The text of an ability's chip: the value, and from level 2 the base value in brackets.
  static std::string abilityText(std::int32_t value, std::int32_t baseValue, std::int32_t level);
  // The bar's percent of a piece: int(exp / maxExp x 100), 0 without a next level.
  static std::int32_t percentOf(std::int32_t exp, std::int32_t maxExp);
  // How long filling the bar from `percent` takes: int(500 (100 - percent) / 100) ms.
  static int fillMs(std::int32_t percent);
  // The girl wearing the piece of that slot index; none for a free piece.
  static data::GirlDataPtr wearerOf(const std::string& oid);

 protected:
  void init() override;

 private:
  struct Landing {
    platform::DisplayObjectPtr chip;
    std::string key;
    bool sent = false;
  };

  void refresh();
  void layout();
  void information();
  void equipInformation(const data::EquipData& piece);
  void goodsInformation(const data::PropData& entry);
  void placeButtons(double lowerTop);
  ButtonPtr operationButton(const std::string& path, double x, double y,
                            void (AlertPropInfoItem::*tap)());
  void removeButtons();

  void tapClose();
  void tapLock();
  void tapUpgrade();
  void tapReroll();
  void tapPutOn();
  void tapUse();

  void putOnReply(const data::Json& reply);
  void useReply(const platform::Value& data);
  void rerollReply(const data::Json& reply);
  void upgradeReply(const data::Json& reply);
  void rerollCost(std::vector<vorn::utils::opers::OperPtr>& lanes, const data::EquipData& piece);
  void rerollRedraw(std::vector<vorn::utils::opers::OperPtr>& lanes);
  void upgradeCash(std::vector<vorn::utils::opers::OperPtr>& steps, std::int32_t cash);
  void upgradeExperience(std::vector<vorn::utils::opers::OperPtr>& steps, const data::Json& reply,
                         std::int32_t oldLevel, std::int32_t oldPercent);

  // The girl the put-on acts on (the current index), her worn piece of the shown slot in the
  // bag, and whether there is one.
  data::GirlDataPtr putOnGirl() const;
  data::PropDataPtr wornEntryOf(const data::GirlData& girl, std::int32_t slot) const;
  static void clearHandOver();

  void play(std::vector<vorn::utils::opers::OperPtr> steps);
  // A step that sends the landing's key once.
  vorn::utils::opers::OperPtr landStep(const std::shared_ptr<Landing>& landing);
  void cutChips();

  data::PropDataPtr entry_;
  bool observing_ = false;
  std::shared_ptr<Scale9Grid> frame_;
  std::shared_ptr<Scale9Grid> upper_;
  std::shared_ptr<Scale9Grid> lower_;
  ImagePtr picture_;
  PropItemPtr cell_;
  LockItemPtr lock_;
  ItemPtr layout_;
  ItemPtr info_;
  std::shared_ptr<IconStateItem> level_;
  ExpBarItemPtr bar_;
  std::vector<std::shared_ptr<IconStateItem>> chips_;
  std::vector<std::shared_ptr<IconStateItem>> buffs_;
  TextPtr description_;
  ButtonPtr upgrade_;
  ButtonPtr reroll_;
  ButtonPtr putOn_;
  ButtonPtr use_;
  ButtonPtr close_;
  std::shared_ptr<ExpItem> expLabel_;
  // The re-roll's gold chip grows about the point 70 right of and 28 below its corner, which the
  // flight tables do not express (they grow a chip about its middle), so its landing is kept
  // here; the upgrade's cash chip flies by a flight table.
  std::vector<std::shared_ptr<Landing>> landings_;
  action::ChipSteps::Flights cashFlight_;
};

using AlertPropInfoItemPtr = std::shared_ptr<AlertPropInfoItem>;

}  // namespace cc::vyx::velisse::item
