/*
 * Shows what a granted achievement gave and books it on the client in the same pass. init builds
 * the frame and the tile, then calls pay, which parses the entry's reward into reward_ and adds it
 * to the role. The chips are made from that same reward_, so pay has to run before them. The
 * height is settled after the chips, from how many were placed.
 */
#include "cc/vyx/velisse/item/tasks/AlertHonorRewardTip.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr const char* BACK = "ui/item/item_back.png";
const platform::Rectangle BACK_CENTRE(40, 40, 469, 587);
constexpr double TILE_Y = 40;
constexpr double CHIP_X = 110;
constexpr double CLOSE_INSET = 70;
// Girl 1 is the one the server books achievement experience on.
constexpr std::int32_t FIRST_GIRL = 1;

}  // namespace

AlertHonorRewardTip::AlertHonorRewardTip(platform::Value data) {
  setData(std::move(data));
  setWidth(WIDTH);
  setHeight(START_HEIGHT);
}

void AlertHonorRewardTip::init() {
  AlertItem::init();
  setMouseChildren(true);
  frame_ = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath(BACK)), BACK_CENTRE);
  frame_->setWidth(WIDTH);
  frame_->setHeight(START_HEIGHT);
  addChild(frame_);

  auto entry = data().toJson();
  const auto& role = data::UserData::getInstance()->role();
  const data::Json* id = data::Reply::get(entry, "id");
  if (role && id) {
    // An id the role's honors do not know leaves the tip without a tile; the reward is still paid
    // and listed.
    if (auto honor = role->honors()->getHonor(data::Reply::toInt(*id))) {
      tile_ = std::make_shared<HonorItem>(honor);
      tile_->setX((WIDTH - HonorItem::SIZE) / 2.0);
      tile_->setY(TILE_Y);
      addChild(tile_);
    }
  }

  pay();
  if (auto items = Common::getReward(reward_, 0, Common::ALL_FLAGS)) {
    double y = CHIPS_Y;
    for (const auto& chip : *items) {
      if (!chip) continue;
      chip->setX(CHIP_X);
      chip->setY(y);
      addChild(chip);
      chips_.push_back(chip);
      y += CHIP_STEP;
    }
  }
  // Three chips give 264 + 50 * 3 + 30 = 444. Null chips were skipped above, so they take no room.
  setHeight(heightFor(static_cast<int>(chips_.size())));
  frame_->setHeight(height());

  close_ = std::make_shared<Button>(PictureUtil::image("ui/button/close_1.png"));
  close_->setX(WIDTH - CLOSE_INSET);
  close_->setY(10);
  close_->addEventListener(platform::MouseEvent::CLICK,
                           guardedListener([this](platform::Event&) { remove(); }));
  addChild(close_);
}

void AlertHonorRewardTip::pay() {
  reward_ = std::make_shared<data::RewardData>();
  auto entry = data().toJson();
  const data::Json* reward = data::Reply::get(entry, "reward");
  // reward_ is already an empty object here, so init can go on with it when the entry has no
  // reward.
  if (!reward || !reward->is_object()) return;
  reward_->parse(*reward);
  const auto& role = data::UserData::getInstance()->role();
  if (!role) return;
  role->bag()->addCurrency(*reward_->currencys());
  role->bag()->addPropList(*reward_->props());
  // The server booked the experience on girl 1: she follows it.
  if (auto girl = role->girls()->getGirl(FIRST_GIRL)) {
    // Each record is matched to her ability by type; one without a counterpart is passed over.
    for (const auto& record : reward_->exps()->list())
      if (record)
        if (auto ability = girl->ability()->getAbilityData(record->type())) record->copy(*ability);
  }
}

}  // namespace cc::vyx::velisse::item
