/*
 * Types a dialogue record's line out step by step and reports a tap on the finished line.
 * setDialog() stores the record; showItem() resets the views, counters and input and starts the
 * pump that drives run(). There elapsed time becomes shown text until finishLine() stops the pump.
 * A tap either completes the line or sends "dialog_next". A record may be set before init(), which
 * builds the views and then calls showItem() again.
 */
#include "cc/vyx/velisse/item/kit/DialogItem.h"

#include <charconv>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/core/Unicode.h"
#include "platform/display/MouseEvent.h"
#include "platform/tween/Tweener.h"
#include "vorn/display/IApp.h"
#include "vorn/system/System.h"
#include "vorn/utils/DateTimer.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr const char* FRAME = "ui/item/item_box_13.png";
constexpr const char* PLATE = "ui/item/item_box_12.png";
constexpr const char* ARROW = "ui/item/next.png";
const platform::Rectangle FRAME_CENTRE{30, 30, 540, 226};
constexpr double FRAME_Y = 70;
constexpr double FRAME_HEIGHT = 150;
constexpr double LINE_Y = 85;
constexpr double LINE_X = 25;
constexpr double LINE_X_BESIDE_PORTRAIT = 142;

Image::Source picture(const std::string& path) {
  return utils::AssetFile(Common::getPath(path));
}

}  // namespace

DialogItem::DialogItem() {
  auto app = vorn::system::System::app();
  w_ = (app ? app->width() : 0) - 40;
  setSize(w_, HEIGHT);
}

// The digits are parsed and printed again, so leading zeros vanish: "007" gives "ui/npc/7.png".
// "0", "12a" and a number too large for 64 bits give no path.
std::optional<std::string> DialogItem::portraitPath(const std::string& icon) {
  if (icon.empty()) return std::nullopt;
  std::uint64_t number = 0;
  auto [end, ec] = std::from_chars(icon.data(), icon.data() + icon.size(), number);
  if (ec != std::errc() || end != icon.data() + icon.size() || number == 0 ||
      icon.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  return "ui/npc/" + std::to_string(number) + ".png";
}

void DialogItem::setDialog(data::DialogDataPtr value) {
  dialog_ = std::move(value);
  setData(dialog_);
  showItem();
}

void DialogItem::init() {
  AlertItem::init();
  // Taps stay off until showItem() has a record to show.
  setInput(false);
  frame_ = std::make_shared<Scale9Grid>(picture(FRAME), FRAME_CENTRE);
  frame_->setWidth(w_);
  frame_->setHeight(FRAME_HEIGHT);
  frame_->setY(FRAME_Y);
  addChild(frame_);

  plate_ = std::make_shared<Image>(picture(PLATE));
  plate_->setScaleX(0.8);
  plate_->setScaleY(0.8);
  plate_->setVisible(false);
  addChild(plate_);

  portrait_ = std::make_shared<Image>();
  portrait_->setX(15);
  portrait_->setY(LINE_Y);
  portrait_->setVisible(false);
  addChild(portrait_);

  name_ = std::make_shared<Text>();
  name_->setType(Text::TEXT_LABEL_CENTER);
  name_->setSize(24);
  name_->setBold(true);
  name_->setColor(0xFFFFFF);
  name_->setBColor(0x64B6E1);
  name_->setX(60);
  name_->setY(10);
  addChild(name_);

  lineView_ =
      std::make_shared<platform::RichTextView>(platform::TextFormat("黑体", 30.0, 0x000000u));
  lineView_->setX(LINE_X);
  lineView_->setY(LINE_Y);
  lineView_->setSize(w_ - 30, HEIGHT);
  addChild(lineView_);

  arrow_ = std::make_shared<Button>(std::make_shared<Image>(picture(ARROW)));
  arrow_->setScaleX(0.5);
  arrow_->setScaleY(0.5);
  arrow_->setX(w_ - 45);
  arrow_->setY(175);
  arrow_->setMouseEnabled(false);
  arrow_->setVisible(false);
  addChild(arrow_);

  addEventListener(platform::MouseEvent::CLICK, guardedListener([this](platform::Event& event) {
                     if (event.target() == this) tapped();
                   }));
  // Set only once all the views exist, because showItem() uses them without null checks when this
  // is true.
  built_ = true;
  showItem();
}

void DialogItem::showItem() {
  if (!dialog_) return;
  if (built_) {
    const std::string& name = dialog_->name();
    name_->setText(name);
    plate_->setVisible(!name.empty());
  }
  text_ = platform::Unicode::decodeUtf8(dialog_->text());
  line_ = dialog_->text();
  // Counted in UTF-16 units, the measure typed_ uses, so a character outside the basic plane
  // counts as two.
  length_ = platform::Unicode::utf16Length(text_);
  if (built_) {
    lineView_->clear();
    if (auto path = portraitPath(dialog_->icon())) {
      portrait_->setSource(picture(*path));
      lineView_->setX(LINE_X_BESIDE_PORTRAIT);
      lineView_->setSize(w_ - 147, HEIGHT);
      portrait_->setVisible(true);
    } else {
      portrait_->setVisible(false);
      portrait_->setSource({});
      // The hidden picture keeps no pixels alive.
      if (const auto& shown = portrait_->bitmap()) shown->setBitmapData(nullptr);
      lineView_->setX(LINE_X);
      lineView_->setSize(w_ - 30, HEIGHT);
    }
    arrow_->setVisible(false);
  }
  typed_ = 0;
  complete_ = false;
  setInput(true);
  // Restarted before the pump, so time that passed before this line is not counted as typing.
  lastStep_ = vorn::utils::getTimer();
  pump(true);
}

void DialogItem::run(int) {
  std::uint32_t now = vorn::utils::getTimer();
  // Unsigned subtraction gives the right difference even if the 32-bit clock wraps between two
  // steps.
  std::uint32_t elapsed = now - lastStep_;
  if (elapsed <= STEP_MS) return;
  auto hold = self();
  lastStep_ = now;
  // 150 ms adds 150 / 60 = 2 units, while exactly 60 ms has already returned above.
  typed_ += elapsed / STEP_MS;
  showLine(typed_);
  if (typed_ >= length_) finishLine();
}

void DialogItem::showLine(std::size_t units) {
  // A record set before init() starts the pump too, so there may be no view to write to yet.
  if (!lineView_) return;
  // A cut inside a surrogate pair takes the whole character.
  std::size_t points = platform::Unicode::codePointIndexOfUtf16(text_, units);
  lineView_->clear();
  lineView_->appendText(
      platform::Unicode::encodeUtf8(std::u32string_view(text_).substr(0, points)));
}

void DialogItem::finishLine() {
  pump(false);
  if (arrow_) arrow_->setVisible(true);
  complete_ = true;
  // Back to 0 although the whole line is shown; from here complete_ alone tells that typing is
  // over.
  typed_ = 0;
}

void DialogItem::tapped() {
  if (complete_) {
    // State and input change before the event goes out: a listener may set the next record at
    // once, and showItem() then turns input on. Switching it off afterwards would leave the new
    // line deaf to taps.
    complete_ = false;
    setInput(false);
    next();
    return;
  }
  showLine(length_);
  finishLine();
}

void DialogItem::next() {
  dispatchWithEvent(DIALOG_NEXT);
}

void DialogItem::setInput(bool on) {
  // A tap anywhere on the box counts: its parts never take input of their own.
  setMouseEnabled(on);
  setMouseChildren(false);
}

void DialogItem::dispose() {
  // The pump stops before the views are released, and built_ ends false so that a later showItem()
  // does not touch them.
  pump(false);
  if (arrow_) platform::Tweener::killTweensOf(arrow_);
  AlertItem::dispose();
  frame_.reset();
  plate_.reset();
  portrait_.reset();
  name_.reset();
  lineView_.reset();
  arrow_.reset();
  built_ = false;
}

}  // namespace cc::vyx::velisse::item
