#include "cc/vyx/velisse/item/study/StudyTypeItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/CurrencyData.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double TEXT_SIZE = 22;
constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;
constexpr std::uint32_t TEXT_OUTLINE = 0x3A2A4A;
// The badge pokes out of the card: over its top edge in the first row, over its bottom edge in
// the later ones, so it never covers the row above it.
constexpr double BADGE_X = StudyTypeItem::WIDTH - 250 * StudyTypeItem::BADGE_SCALE;
constexpr double BADGE_ABOVE_Y = -30;
constexpr double BADGE_BELOW_Y = 127;
constexpr int ROW_LENGTH = 3;

TextPtr label(double x, double y) {
  auto text = std::make_shared<Text>();
  text->setType(Text::TEXT_LABEL);
  text->setSize(TEXT_SIZE);
  text->setBold(true);
  text->setColor(TEXT_COLOR);
  text->setBColor(TEXT_OUTLINE);
  text->setX(x);
  text->setY(y);
  return text;
}

}  // namespace

StudyTypeItem::StudyTypeItem(int index, data::StudyDataPtr data, std::int32_t count)
    : index_(index), count_(count), line_(std::move(data)) {
  setSize(WIDTH, HEIGHT);
}

std::int32_t StudyTypeItem::id() const {
  return line_ ? line_->id() : 0;
}

std::int32_t StudyTypeItem::type() const {
  return line_ ? line_->type() : 0;
}

std::int32_t StudyTypeItem::level() const {
  return line_ ? line_->value() : 0;
}

std::shared_ptr<vorn::utils::Observer> StudyTypeItem::asObserver() {
  return std::dynamic_pointer_cast<vorn::utils::Observer>(self());
}

void StudyTypeItem::setLine(data::StudyDataPtr line) {
  if (line_ && line_ != line) line_->remove(asObserver());
  line_ = std::move(line);
  if (!line_) {
    draw();
    return;
  }
  line_->add(asObserver());
  line_->notify();
}

void StudyTypeItem::init() {
  Item::init();
  setMouseEnabled(true);
  background_ = std::make_shared<Image>();
  addChild(background_);
  level_ = label(12, 8);
  addChild(level_);
  progress_ = label(12, 40);
  addChild(progress_);
  if (count_ > 0) {
    badge_ = std::make_shared<HitItem>();
    badge_->setScaleX(BADGE_SCALE);
    badge_->setScaleY(BADGE_SCALE);
    badge_->setX(BADGE_X);
    badge_->setY(index_ < ROW_LENGTH ? BADGE_ABOVE_Y : BADGE_BELOW_Y);
    addChild(badge_);
    // The badge shows its count only once it stands on the stage.
    badge_->setValue(count_);
  }
  // The line given to the constructor is observed from here, where the card can be named.
  setLine(line_);
}

void StudyTypeItem::update(const std::shared_ptr<vorn::utils::Observable>&,
                           const platform::Value&) {
  draw();
}

std::int32_t StudyTypeItem::progressOf(const data::StudyData& line) {
  if (line.nextExp() == 0) return 0;
  return static_cast<std::int32_t>(static_cast<std::int64_t>(line.exp()) * 100 / line.nextExp());
}

std::vector<std::shared_ptr<IconItem>> StudyTypeItem::priceOf(std::int32_t courseId) {
  auto row = Common::getConfigObject("sys_study", std::to_string(courseId));
  auto chips =
      Common::getNeed(Common::getNeedData(row, Common::CURRENCY_FLAG), 1, Common::CURRENCY_FLAG);
  if (!chips) return {};
  // The chooser shows what a course costs, not a spending: plain amounts, no minus sign.
  for (const auto& chip : *chips) {
    if (auto currency = chip->data().as<data::CurrencyData>())
      chip->setValue(std::to_string(currency->value()));
  }
  return *chips;
}

void StudyTypeItem::draw() {
  if (!background_ || disposeed()) return;
  for (const auto& chip : price_) chip->remove();
  price_.clear();
  if (!line_) return;
  background_->setSource(
      PictureUtil::asset("ui/{lang}item/study_back_" + std::to_string(line_->type()) + ".png"));
  level_->setText("Lv" + std::to_string(line_->value()));
  progress_->setText(std::to_string(progressOf(*line_)) + "%");
  price_ = priceOf(line_->id());
  for (std::size_t i = 0; i < price_.size(); ++i) {
    const auto& chip = price_[i];
    chip->setScaleX(PRICE_SCALE);
    chip->setScaleY(PRICE_SCALE);
    chip->setX(PRICE_X);
    chip->setY(PRICE_Y + PRICE_STEP * static_cast<double>(i));
    addChild(chip);
  }
  // The badge stays over the price and the texts.
  if (badge_) addChild(badge_);
}

void StudyTypeItem::dispose() {
  if (disposeed()) return;
  if (line_) line_->remove(asObserver());
  line_.reset();
  price_.clear();
  Item::dispose();
}

}  // namespace cc::vyx::velisse::item
