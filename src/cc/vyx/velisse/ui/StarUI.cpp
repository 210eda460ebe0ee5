/*
 * Shows one ranked girl at a time in a single view that moves along the slider. init() builds the
 * widgets and asks for the first page; after that turned() asks whenever the slider settles on
 * another page. Each reply reaches showPage() through readDatas(), which refreshes the girl, page
 * count, dots, claim button, title and columns together. page_ counts from 0, while the id sent to
 * the server counts from 1.
 */
#include "cc/vyx/velisse/ui/StarUI.h"

#include <algorithm>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/action/AwordsAction.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/ui/GirlScreens.h"

namespace cc::vyx::velisse::ui {

namespace {

constexpr std::uint32_t DOT_COLOR = 0xFFD500;

void replaceFirst(std::string& text, std::string_view what, const std::string& with) {
  if (auto at = text.find(what); at != std::string::npos) text.replace(at, what.size(), with);
}

}  // namespace

StarUI::StarUI() {
  setSize(item::PictureUtil::stageWidth(), item::PictureUtil::stageHeight());
}

std::string StarUI::titleOf(int page, const std::string& name) {
  std::string text;
  if (page == 0) {
    text = Common::getConfigValue("ui", "DAILY_STAR", "value");
  } else {
    text = Common::getConfigValue("ui", "TOP_STAR", "value");
    // Page 1 reads as place 2, the day's star being page 0. The name goes in last, so a "{n}"
    // inside a girl's name is left as it is.
    replaceFirst(text, "{n}", std::to_string(page + 1));
  }
  replaceFirst(text, "{name}", name);
  return text;
}

void StarUI::init() {
  Item::init();
  double w = width();
  double h = height();
  slider_ = GirlScreens::base(*this);
  // pageCount_ is still 1 here, which gives the slider a first page before the server has told the
  // real count.
  slider_->setCount(pageCount_);
  view_ = std::make_shared<item::GirlInfoItem>();
  GirlScreens::addPage(slider_, view_);
  slider_->addEventListener("complete", guardedListener([this](platform::Event&) { turned(); }));

  dots_ = std::make_shared<item::PagesBar>(0, 0, std::vector<std::uint32_t>{DOT_COLOR}, DOT_COLOR);
  dots_->setX(static_cast<int>((w - dots_->width()) / 2));
  dots_->setY(h - 30);
  addChild(dots_);

  columns_ = item::GirlColumns::create(
      std::dynamic_pointer_cast<platform::DisplayObjectContainer>(self()), true, true);
  GirlScreens::deafSlots(*columns_);

  title_ = GirlScreens::titleBar(w);
  addChild(title_);
  pageTitle_ = GirlScreens::nameText(40);
  addChild(pageTitle_);
  claim_ = std::make_shared<item::Button>(
      item::PictureUtil::image("ui/{lang}button/registration_t.png"));
  claim_->setX(static_cast<int>(0.65 * w - 58));
  claim_->setY(20);
  claim_->setVisible(false);
  claim_->addEventListener("click", guardedListener([](platform::Event&) {
                             Command::send(Command::REWARD_TOP_STAR_KEY);
                           }));
  addChild(claim_);

  Command::send(Command::SHOW_TOP_STAR_KEY, {{"id", platform::Value(page_ + 1)}});
}

void StarUI::turned() {
  int index = slider_->index();
  // The slider can complete on the page it started from; that page is not asked for again.
  if (index == page_) return;
  page_ = index;
  Command::send(Command::SHOW_TOP_STAR_KEY, {{"id", platform::Value(page_ + 1)}});
}

void StarUI::readDatas(int cmd, const platform::Value& data) {
  if (cmd == Command::SHOW_TOP_STAR_KEY) {
    // The slider exists only once init() has run; a page reply before that has no widgets to fill.
    if (!slider_) return;
    auto reply = data.toJson();
    showPage(reply);
  } else if (cmd == Command::REWARD_TOP_STAR_KEY) {
    std::make_shared<action::AwordsAction>()->readDatas(cmd, data);
    if (claim_) claim_->setVisible(false);
  }
}

void StarUI::showPage(const data::Json& reply) {
  pageTitle_->setVisible(true);
  // A new record for each reply, so no field of the previous girl shows through; a reply that is
  // no object leaves it unfilled.
  girl_ = std::make_shared<data::GirlData>();
  if (reply.is_object()) girl_->parse(reply);
  view_->setGirl(girl_);

  const auto* rank = data::Reply::find(reply, "rank_count");
  // A count that is no number (or none) gives no pages; fewer than none is none too.
  pageCount_ = std::clamp(rank ? data::Reply::toInt(*rank) : 0, 0, MAX_PAGES);
  slider_->setCount(pageCount_);
  // A single page gets no dots. The bar is centred again because its width follows the count.
  dots_->setCount(pageCount_ > 1 ? pageCount_ : 0);
  dots_->setX(static_cast<int>((width() - dots_->width()) / 2));

  if (page_ == 0) {
    const auto* rewarded = data::Reply::find(reply, "is_rewarded");
    // The button needs an explicit "not taken": an is_rewarded of 0 shows it, while a missing or
    // null one hides it.
    claim_->setVisible(rewarded && !rewarded->is_null() && !data::Reply::truthy(*rewarded));
  } else {
    claim_->setVisible(false);
  }
  pageTitle_->setText(titleOf(page_, girl_->name()));

  columns_->abilitys()->readDatas(0, platform::Value(girl_));
  GirlScreens::wear(*columns_, *girl_);
  dots_->setIndex(page_);
  // The one view is moved under the page in sight: page 2 on a width of 640 puts it at x 1280.
  view_->setX(page_ * width());
}

void StarUI::dispose() {
  // The columns are missing when the screen is disposed before init().
  if (columns_) columns_->dispose();
  girl_.reset();
  Item::dispose();
}

}  // namespace cc::vyx::velisse::ui
