/*
 * Draws one score card from five stored texts. Each setter goes through take(), and only a changed
 * text leads to draw(), which rewrites the portrait and all the labels from the fields. Before
 * init() has made those children draw() does nothing, so earlier texts are just kept until the
 * draw() that ends init().
 */
#include "cc/vyx/velisse/item/ranks/ScoreItem1.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/utils/AssetFile.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double PORTRAIT_X = 10;
constexpr double PORTRAIT_Y = 5;
constexpr double TEXT_X = 145;
constexpr double RIGHT = ScoreItem1::WIDTH - 15;
constexpr std::uint32_t TEXT_COLOR = 0xFFEBC5;
constexpr std::uint32_t TOTAL_COLOR = 0xFFD500;
constexpr std::uint32_t OUTLINE = 0x4D4545;

}  // namespace

ScoreItem1::ScoreItem1() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

bool ScoreItem1::take(std::string& field, const std::string& text) {
  // An empty text is refused, so a field that has been filled can be replaced but not cleared.
  if (text.empty() || text == field) return false;
  field = text;
  return true;
}

void ScoreItem1::setIcon(const std::string& value) {
  if (take(icon_, value)) draw();
}

void ScoreItem1::setSname(const std::string& value) {
  if (take(sname_, value)) draw();
}

void ScoreItem1::setValue1(const std::string& value) {
  if (take(value1_, value)) draw();
}

void ScoreItem1::setValue2(const std::string& value) {
  if (take(value2_, value)) draw();
}

void ScoreItem1::setValue(const std::string& value) {
  if (take(value_, value)) draw();
}

void ScoreItem1::init() {
  Item::init();
  frame_ = std::make_shared<Scale9Grid>(PictureUtil::asset(FRAME, true),
                                        platform::Rectangle(20, 20, 211, 25));
  frame_->setWidth(WIDTH);
  frame_->setHeight(HEIGHT);
  addChild(frame_);
  portrait_ = std::make_shared<Image>();
  portrait_->setX(PORTRAIT_X);
  portrait_->setY(PORTRAIT_Y);
  addChild(portrait_);
  snameText_ = label(26, TEXT_X, 12);
  snameText_->setBold(true);
  value1Text_ = label(22, TEXT_X, 55);
  value2Text_ = label(22, TEXT_X, 90);
  // The x of 0 is provisional: draw() places this label by its width.
  valueText_ = label(30, 0, 10);
  valueText_->setColor(TOTAL_COLOR);
  valueText_->setBColor(OUTLINE);
  draw();
}

TextPtr ScoreItem1::label(double size, double x, double y) {
  auto t = std::make_shared<Text>();
  t->setType(Text::TEXT_LABEL);
  t->setSize(size);
  t->setColor(TEXT_COLOR);
  t->setBColor(OUTLINE);
  t->setX(x);
  t->setY(y);
  addChild(t);
  return t;
}

void ScoreItem1::draw() {
  // portrait_ answers for the labels too, since init() makes them all without calling a setter in
  // between.
  if (!portrait_) return;
  auto path = Common::getCellPath("ui/npc/", icon_, ".png");
  // Without a path the old picture is taken away rather than left standing.
  if (path.empty()) {
    portrait_->setSource({});
  } else {
    portrait_->setSource(utils::AssetFile(Common::getPath(path), true));
  }
  snameText_->setText(sname_);
  value1Text_->setText(value1_);
  value2Text_->setText(value2_);
  valueText_->setText(value_);
  // Keeps the total's right edge at RIGHT, 485: a text 120 wide starts at x 365. It must follow
  // setText(), which changes the width.
  valueText_->setX(RIGHT - valueText_->width());
}

}  // namespace cc::vyx::velisse::item
