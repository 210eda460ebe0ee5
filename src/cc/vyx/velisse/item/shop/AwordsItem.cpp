/*
 * Builds a gift row from a list entry and redraws it when its state changes. The constructor reads
 * the entry and looks up the gift's type, init creates the lasting parts once, and draw then sets
 * whatever depends on the state. The reward chips do not last: showChips discards them and makes
 * new ones at each draw, in the colours draw picked for the name.
 */
#include "cc/vyx/velisse/item/shop/AwordsItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/IconItem.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr std::int32_t REWARD_FLAGS = Common::CURRENCY_FLAG | Common::AP_FLAG | Common::GOODS_FLAG;
constexpr double NAME_X = 20;
constexpr double NAME_SIZE = 30;
constexpr double MARK_GAP = 6;
constexpr double BOX_X = AwordsItem::WIDTH - 200;
constexpr double BOX_Y = 2;
// A chip is 60 high before its scale.
constexpr double CHIP_Y = (AwordsItem::HEIGHT - 60 * AwordsItem::CHIP_SCALE) / 2;

std::int32_t readInt(const data::Json& entry, const char* key) {
  const data::Json* value = data::Reply::find(entry, key);
  return value ? data::Reply::toInt(*value) : 0;
}

}  // namespace

AwordsItem::AwordsItem(data::Json entry) : entry_(std::move(entry)) {
  setWidth(WIDTH);
  setHeight(HEIGHT);
  // An entry that is no object becomes an empty one, so that `type` can be written into it by key
  // below. Its id and state then read 0, and state 0 is CLAIMABLE.
  if (!entry_.is_object()) entry_ = data::Json::object();
  id_ = readInt(entry_, "id");
  state_ = readInt(entry_, "state");
  type_ =
      data::Reply::textToInt(Common::getConfigValue("sys_daily_gift", std::to_string(id_), "type"));
  entry_["type"] = type_;
}

// One chip: the gap is 20 / 2 = 10, so it stands at 301. Two chips: the gap is -160 / 3 = -53, so
// they stand at 238 and 335. From two chips on the gap is negative, which starts the chips left of
// the box's edge at 291 and sets them less than 150 apart.
double AwordsItem::chipX(int n, int i) {
  // Integer division cuts toward zero, as the gap is meant to.
  int gap = (200 - 180 * n) / (n + 1);
  return WIDTH - 200 + gap + i * (150 + gap);
}

std::string AwordsItem::barName(std::int32_t state) {
  return state == CLAIMABLE ? "item_bar_3" : "item_bar_2";
}

void AwordsItem::setState(std::int32_t value) {
  if (value == state_) return;
  state_ = value;
  entry_["state"] = value;
  // Before init there is nothing to draw on; the draw that ends init picks up the stored state.
  if (content_) draw();
}

void AwordsItem::init() {
  Item::init();
  setMouseEnabled(true);
  bar_ = PictureUtil::image("ui/item/item_bar_2.png");
  addChild(bar_);
  content_ = std::make_shared<Item>();
  addChild(content_);
  box_ = PictureUtil::image("ui/item/item_box_2.png", false, BOX_X, BOX_Y);
  content_->addChild(box_);
  name_ = std::make_shared<Text>();
  name_->setType(Text::TEXT_LABEL);
  name_->setSize(NAME_SIZE);
  name_->setX(NAME_X);
  content_->addChild(name_);
  mark_ = PictureUtil::image("ui/item/select.png");
  content_->addChild(mark_);
  // The callback holds the mark weakly, so it does not keep alive the image it waits for.
  PictureUtil::whenShown(mark_, [weak = std::weak_ptr<Image>(mark_)] {
    if (auto mark = weak.lock()) mark->setY((HEIGHT - mark->height()) / 2);
  });
  draw();
}

void AwordsItem::draw() {
  ++draws_;
  auto row = Common::getConfigObject("sys_daily_gift", std::to_string(id_));
  bar_->setSource(PictureUtil::asset("ui/item/" + barName(state_) + ".png"));
  // A state outside the three known ones gets the pale colours too, but not the grey.
  const bool pale = state_ != CLAIMABLE && state_ != CLAIMED;
  const std::uint32_t color = pale ? CYAN : GOLD;
  const std::uint32_t outline = pale ? TEAL : BROWN;
  name_->setColor(color);
  name_->setBColor(outline);
  name_->setText(row ? Common::cellText(*row, "name") : "");
  name_->setY((HEIGHT - name_->height()) / 2);
  mark_->setVisible(state_ == CLAIMED);
  // The text must be set before this, since the name's width decides where the mark goes.
  mark_->setX(name_->x() + name_->width() + MARK_GAP);
  showChips(color, outline);
  // Called on every draw, so a row that leaves NOT_YET passes false here and is not left grey.
  Common::setColorGray(content_, state_ == NOT_YET);
}

void AwordsItem::showChips(std::uint32_t color, std::uint32_t outline) {
  // The old chips leave the content first, or a redraw would stack the new ones on top of them.
  for (const auto& chip : chips_) chip->remove();
  chips_.clear();
  auto row = Common::getConfigObject("sys_daily_gift", std::to_string(id_));
  auto reward = row ? Common::getRewardData(row, REWARD_FLAGS) : nullptr;
  auto chips = reward ? Common::getReward(reward, 1, REWARD_FLAGS) : std::nullopt;
  if (!chips) return;
  // Null chips are dropped before the count, so n matches the chips that get placed.
  for (const auto& chip : *chips) {
    if (chip) chips_.push_back(chip);
  }
  const int n = static_cast<int>(chips_.size());
  for (int i = 0; i < n; ++i) {
    const auto& chip = chips_[static_cast<std::size_t>(i)];
    if (auto icon = std::dynamic_pointer_cast<IconItem>(chip)) {
      icon->setColor(color);
      icon->setBColor(outline);
    }
    chip->setScaleX(CHIP_SCALE);
    chip->setScaleY(CHIP_SCALE);
    chip->setX(chipX(n, i));
    chip->setY(CHIP_Y);
    content_->addChild(chip);
  }
}

}  // namespace cc::vyx::velisse::item
