/*
 * Builds one row of a job ranking as four text labels, all in init(). The constructor only stores
 * the type, the place and the row; init() then looks up names through Common and passes each text
 * to label(), which styles, centres and adds it. Nothing here retypes a label afterwards.
 */
#include "cc/vyx/velisse/item/ranks/WorkTopItem.h"

#include "cc/vyx/velisse/Common.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr const char* NONE = "--";

std::int32_t intOf(const data::Json& row, const char* key) {
  const auto* value = data::Reply::find(row, key);
  return value ? data::Reply::toInt(*value) : 0;
}

}  // namespace

WorkTopItem::WorkTopItem(std::int32_t type, std::int32_t top, const data::Json& row)
    : type_(type), top_(top), row_(row.is_object() ? row : data::Json()) {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

std::string WorkTopItem::placeText(std::int32_t top) {
  return top == 0 ? "-" : std::to_string(top);
}

// Place 10 has two characters, giving size 35 and drop 4. The dash of place 0 counts as one,
// giving 40 and 2.
double WorkTopItem::placeSize(std::int32_t top) {
  return 45 - 5 * static_cast<double>(placeText(top).size());
}

double WorkTopItem::placeDrop(std::int32_t top) {
  return 2 * static_cast<double>(placeText(top).size());
}

std::string WorkTopItem::nameOf(const data::Json& row) {
  // A missing player_id also reads as 0, so such an object takes the sys_npc branch too. The
  // is_object test keeps a line without a row out of it.
  if (row.is_object() && intOf(row, "player_id") == 0)
    return Common::getConfigValue("sys_npc", std::to_string(intOf(row, "gf_id")), "name");
  auto own = Common::getGfName(1);
  return own.empty() ? Common::getConfigValue("sys_npc", DEFAULT_GIRL, "name") : own;
}

void WorkTopItem::init() {
  Item::init();
  place_ = label(placeText(top_), placeSize(top_), 0, placeDrop(top_));
  name_ = label(nameOf(row_), TEXT_SIZE, 1);
  if (!hasRow()) {
    job_ = label(NONE, TEXT_SIZE, 2);
    figure_ = label(NONE, TEXT_SIZE, 3);
    return;
  }
  job_ = label(Common::getConfigValue("sys_job", std::to_string(intOf(row_, "job_id")), "name"),
               TEXT_SIZE, 2);
  auto figure = Common::getRankFigure(intOf(row_, "score"), type_);
  figure_ = label(Common::getTenThousand(figure), TEXT_SIZE, 3);
}

TextPtr WorkTopItem::label(const std::string& text, double size, int column, double drop) {
  auto t = std::make_shared<Text>();
  t->setType(Text::TEXT_LABEL_CENTER);
  t->setSize(size);
  t->setColor(TEXT_COLOR);
  t->setBColor(OUTLINE);
  t->setText(text);
  // Size and text must be set by now, as the centring uses the measured width and height.
  t->setX(COLUMNS[static_cast<std::size_t>(column)] - t->width() / 2);
  t->setY((HEIGHT - t->height()) / 2 + drop);
  addChild(t);
  return t;
}

}  // namespace cc::vyx::velisse::item
