/*
 * Lays out a shop offer from its data. The constructor keeps the offer, and init builds the cell
 * and the price chips, which layChips then places once their values and widths are set. The
 * selection flag may be set at any time, and dispose also disposes the offer handed in.
 */
#include "cc/vyx/velisse/item/shop/ShopItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/CurrencysData.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

ShopItem::ShopItem(data::ShopDataPtr offer) : offer_(std::move(offer)) {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

// A null prop, a type without a table and an id without a row all give false. description relies
// on this check before it passes the table name on.
bool ShopItem::known(const data::PropDataPtr& prop) {
  const char* table = prop ? data::PropData::tableOf(prop->type()) : nullptr;
  return table && Common::getConfigObject(table, std::to_string(prop->id())) != nullptr;
}

std::string ShopItem::description(const data::PropDataPtr& prop) {
  if (!known(prop)) return "";
  return Common::getConfigValue(data::PropData::tableOf(prop->type()), std::to_string(prop->id()),
                                "desc");
}

void ShopItem::init() {
  Item::init();
  setMouseEnabled(true);
  cell_ = std::make_shared<PropItem>();
  cell_->setY(CELL_Y);
  addChild(cell_);
  // An offer of no known prop still shows its price, over an empty cell.
  cell_->setProp(offer_ && known(offer_->prop()) ? offer_->prop() : nullptr);
  // A selection made before init had no cell to go to, so it is applied here.
  if (checked_) cell_->setChecked(true);

  if (offer_) {
    auto price = Common::getCurrencys(offer_->price());
    for (std::int32_t type = 1; type <= 5; ++type) {
      std::int32_t amount = price->getCurrency(type)->value();
      // A currency the offer does not cost gets no chip and leaves no gap in the row.
      if (amount <= 0) continue;
      auto chip = std::make_shared<IconNumItem>("num1");
      chip->setIcon("ui/icon/c_" + std::to_string(type) + ".png");
      chip->setValue(amount);
      chip->setScaleX(CHIP_SCALE);
      chip->setScaleY(CHIP_SCALE);
      addChild(chip);
      chips_.push_back(chip);
    }
  }
  layChips();
}

void ShopItem::layChips() {
  // Side by side, the row centred across the top, so that a price of two currencies stays
  // readable.
  double total = 0;
  for (const auto& chip : chips_) total += chip->width() * CHIP_SCALE;
  // The size is unsigned, so without the check an empty row would wrap 0 - 1 to a huge number. Two
  // chips 100 wide give 60 + 60 + 6 = 126.
  if (!chips_.empty()) total += CHIP_GAP * static_cast<double>(chips_.size() - 1);
  double x = PictureUtil::halfDown(WIDTH - total);
  for (const auto& chip : chips_) {
    chip->setX(x);
    chip->setY(0);
    x += chip->width() * CHIP_SCALE + CHIP_GAP;
  }
}

void ShopItem::setChecked(bool value) {
  checked_ = value;
  if (cell_) cell_->setChecked(value);
}

void ShopItem::dispose() {
  // The guard keeps a second call from disposing the offer again.
  if (disposeed()) return;
  chips_.clear();
  cell_.reset();
  Item::dispose();
  if (offer_) offer_->dispose();
}

}  // namespace cc::vyx::velisse::item
