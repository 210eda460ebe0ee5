/*
 * Builds the message box and holds the helpers for text records and centred texts. prepare()
 * stores a {title, text} record and attaches the close handler; showTexts() reads the record back
 * through textOf() and fills the two fields. Both setData() and init() end in showTexts(), so the
 * data and the build may come in either order.
 */
#include "cc/vyx/velisse/item/kit/AlertTip.h"

#include "cc/vyx/velisse/data/Reply.h"
#include "platform/core/JsonObject.h"
#include "vorn/events/CloseEvent.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double TEXT_SIZE = 24;
constexpr double TITLE_TOP = 30;
// In the default 500 x 300 box the body leaves 50 on either side and ends at y = 280. These values
// are fixed: a box of another width re-centres its title but not its body.
constexpr double BODY_X = 50;
constexpr double BODY_Y = 100;
constexpr double BODY_WIDTH = 400;
constexpr double BODY_HEIGHT = 180;

}  // namespace

// The colour is stored because the fields that use it are made later, in init().
AlertTip::AlertTip(int w, int h, int state, std::uint32_t color)
    : AlertWinItem(w, h, state), w_(w), color_(color) {}

std::shared_ptr<AlertTip> AlertTip::show(const std::string& text, const std::string& title,
                                         int state, const platform::Listener& closeHandler) {
  auto box = std::make_shared<AlertTip>(WIDTH, HEIGHT, state);
  prepare(*box, text, title, closeHandler);
  return box;
}

void AlertTip::prepare(AlertWinItem& box, const std::string& text, const std::string& title,
                       const platform::Listener& closeHandler) {
  // record() takes the title first, while show() and prepare() take the text first. All are
  // strings, so a swapped pair would still compile.
  box.setData(record(title, text));
  if (closeHandler) box.addEventListener(vorn::events::CloseEvent::CLOSE, closeHandler);
}

platform::Value AlertTip::record(const std::string& title, const std::string& text) {
  return std::make_shared<platform::JsonObject>(nlohmann::json{{"title", title}, {"text", text}});
}

std::string AlertTip::textOf(const platform::Value& data, std::string_view key) {
  auto object = data.toObject();
  // A value that holds no object and a JSON record without the key both give "", so a missing text
  // shows as blank.
  if (!object) return "";
  if (auto json = std::dynamic_pointer_cast<platform::JsonObject>(object)) {
    const auto* value = data::Reply::find(json->json(), key);
    return value ? data::Reply::toText(*value) : "";
  }
  return object->getProperty(std::string(key)).toString();
}

TextPtr AlertTip::addCentredLine(Item& box, double boxWidth, double size, double y,
                                 const std::string& text) {
  auto line = std::make_shared<Text>();
  line->setType(Text::TEXT_LABEL_CENTER);
  line->setSize(size);
  line->setColor(COLOR);
  line->setY(y);
  box.addChild(line);
  line->setText(text);
  line->setX((boxWidth - line->width()) / 2);
  return line;
}

TextPtr AlertTip::addCentredArea(Item& box, double boxWidth, double areaWidth, double areaHeight,
                                 double size, double y, const std::string& text) {
  auto area = std::make_shared<Text>();
  area->setType(Text::TEXT_AREA_CENTER);
  area->setWidth(areaWidth);
  area->setHeight(areaHeight);
  area->setSize(size);
  area->setColor(COLOR);
  // The area's width is given, so its place does not depend on the text: 400 in a dialog of 500
  // starts at 50.
  area->setX((boxWidth - areaWidth) / 2);
  area->setY(y);
  box.addChild(area);
  area->setText(text);
  return area;
}

void AlertTip::init() {
  AlertWinItem::init();
  title_ = std::make_shared<Text>();
  title_->setType(Text::TEXT_LABEL_CENTER);
  title_->setSize(TEXT_SIZE);
  title_->setColor(color_);
  title_->setY(TITLE_TOP);
  addChild(title_);

  body_ = std::make_shared<Text>();
  body_->setType(Text::TEXT_AREA);
  body_->setWidth(BODY_WIDTH);
  body_->setHeight(BODY_HEIGHT);
  body_->setSize(TEXT_SIZE);
  body_->setColor(color_);
  body_->setX(BODY_X);
  body_->setY(BODY_Y);
  addChild(body_);
  showTexts();
}

void AlertTip::setData(const platform::Value& value) {
  AlertWinItem::setData(value);
  showTexts();
}

void AlertTip::showTexts() {
  if (!title_ || !body_) return;
  auto value = data();
  title_->setText(textOf(value, "title"));
  // Centred again on each change, because a new title has a new width.
  title_->setX((w_ - title_->width()) / 2);
  body_->setText(textOf(value, "text"));
}

}  // namespace cc::vyx::velisse::item
