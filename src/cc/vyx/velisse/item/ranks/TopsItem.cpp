/*
 * Turns a leaderboard entry into three texts laid over a bar picture. Static helpers work out each
 * text and the place's size and drop from the JSON alone, and show() writes the results into the
 * labels and centres them again. The entry and the colour scheme may be set before the labels
 * exist, because init() applies both once it has made them.
 */
#include "cc/vyx/velisse/item/ranks/TopsItem.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr const char* NONE = "--";

// A missing rank reads as 0, so it shows the dash just as an explicit 0 does.
std::int32_t rankOf(const data::Json& line) {
  const auto* rank = data::Reply::find(line, "rank");
  return rank ? data::Reply::toInt(*rank) : 0;
}

}  // namespace

TopsItem::TopsItem(const data::Json& line) : line_(line.is_object() ? line : data::Json()) {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

std::string TopsItem::placeText(const data::Json& line) {
  auto rank = rankOf(line);
  return rank == 0 ? "-" : std::to_string(rank);
}

std::string TopsItem::nameText(const data::Json& line) {
  const auto* name = data::Reply::find(line, "gf_name");
  auto text = name ? data::Reply::toText(*name) : "";
  return text.empty() ? NONE : text;
}

std::string TopsItem::valueText(const data::Json& line) {
  const auto* value = data::Reply::find(line, "value");
  auto n = value ? data::Reply::toInt(*value) : 0;
  return n == 0 ? NONE : std::to_string(n);
}

// "-" counts as one character and gives 42. Rank 100 has three, giving 45 - 3 * 3 = 36 and a drop
// of 6.
double TopsItem::placeSize(const data::Json& line) {
  return 45 - 3 * static_cast<double>(placeText(line).size());
}

double TopsItem::placeDrop(const data::Json& line) {
  return rankOf(line) == 0 ? 0 : 2 * static_cast<double>(placeText(line).size());
}

void TopsItem::setLine(const data::Json& line) {
  line_ = line.is_object() ? line : data::Json();
  show();
}

void TopsItem::setData(const platform::Value& value) {
  Item::setData(value);
  setLine(value.toJson());
}

void TopsItem::setColorType(int type) {
  colorType_ = type;
  colour();
}

void TopsItem::init() {
  Item::init();
  bar_ = PictureUtil::image(BAR);
  addChild(bar_);
  place_ = label();
  name_ = label();
  value_ = label();
  colour();
  show();
}

TextPtr TopsItem::label() {
  auto t = std::make_shared<Text>();
  t->setType(Text::TEXT_LABEL_CENTER);
  t->setSize(TEXT_SIZE);
  addChild(t);
  return t;
}

void TopsItem::colour() {
  // Before init() there is nothing to colour and the scheme is only stored. Testing place_ is
  // enough for all three, since init() makes them together before it calls colour().
  if (!place_) return;
  for (const auto& t : {place_, name_, value_}) {
    t->setColor(colorType_ == 0 ? CREAM : MINT);
    t->setBColor(OUTLINE);
  }
}

void TopsItem::show() {
  if (!place_) return;
  place_->setSize(placeSize(line_));
  // The outline's blur follows the size.
  place_->setBColor(OUTLINE);
  place_->setText(placeText(line_));
  centre(place_, 0, placeDrop(line_));
  name_->setText(nameText(line_));
  centre(name_, 1, 0);
  value_->setText(valueText(line_));
  centre(value_, 2, 0);
}

// Call it after the size and text are set: the position comes from the measured width and height.
void TopsItem::centre(const TextPtr& text, int column, double drop) const {
  text->setX(COLUMNS[static_cast<std::size_t>(column)] - text->width() / 2);
  text->setY((HEIGHT - text->height()) / 2 + drop);
}

}  // namespace cc::vyx::velisse::item
