/*
 * Shows the menu's functions as a paged strip of buttons and carries out the one tapped. init
 * joins the role's function list as an observer and then notifies it, so the first filling takes
 * the same path as later changes: update() checks the sender and build() replaces the buttons and
 * sets the page count. The slider reports the page it stops on to the dots. Most taps go straight
 * to a screen, while the girl's info and work first look at the role's data.
 */
#include "cc/vyx/velisse/item/main/MenuItem.h"

#include <algorithm>
#include <cmath>

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr int CELL = MenuBtn::WIDTH;
constexpr double AREA_HEIGHT = 220;
constexpr const char* BACK = "ui/item/menu_back.png";
const platform::Rectangle BACK_CENTRE{50, 50, 540, 59};
constexpr double BACK_HEIGHT = 159;
constexpr double SLIDER_HEIGHT = 130;
constexpr double SLIDER_Y = 10;
constexpr std::uint32_t DOT_COLOR = 0xFFD500;
constexpr double DOTS_Y = 150;
constexpr std::int32_t STORY_TYPE = 1;

const data::RoleDataPtr& role() {
  return data::UserData::getInstance()->role();
}

}  // namespace

MenuItem::MenuItem() {
  width_ = static_cast<int>(PictureUtil::stageWidth());
  setSize(width_, HEIGHT);
}

// At least 1, so a stage narrower than one cell cannot make buttonX or pagesFor divide by zero.
int MenuItem::perPage(int width) {
  return std::max(1, width / CELL);
}

// Spreads the space left over evenly, in whole pixels. At width 640 five cells fit and the gap is
// (640 - 580) / 5 = 12, so the buttons start at 6, 134, 262 and so on; the sixth starts at 646,
// which is 6 into the second page.
int MenuItem::buttonX(int width, int i) {
  int n = perPage(width);
  int gap = (width - CELL * n) / n;
  return gap / 2 + i * (CELL + gap);
}

// Rounds up: at five a page, 10 entries take 2 pages and 11 take 3. An empty menu has no page.
int MenuItem::pagesFor(int width, int entries) {
  if (entries <= 0) return 0;
  int n = perPage(width);
  return entries / n + (entries % n != 0 ? 1 : 0);
}

void MenuItem::init() {
  Item::init();
  setMouseEnabled(true);
  setMouseChildren(true);
  // The list is kept so that update() can tell its notifications from others and dispose() leaves
  // the very list joined here.
  fun_ = role()->fun();
  fun_->add(std::dynamic_pointer_cast<vorn::utils::Observer>(self()));

  // Presses anywhere over the strip end here, not on what lies beneath.
  auto area = std::make_shared<platform::Shape>();
  area->graphics().beginFill(0x000000, 0);
  area->graphics().drawRect(0, 0, width_, AREA_HEIGHT);
  area->graphics().endFill();
  addChild(area);

  auto back = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath(BACK)), BACK_CENTRE);
  back->setWidth(width_);
  back->setHeight(BACK_HEIGHT);
  addChild(back);

  platform::Rectangle view{0, 0, static_cast<double>(width_), SLIDER_HEIGHT};
  slider_ = std::make_shared<SlideItem>(SlideItem::HORIZONTAL, view, view);
  slider_->setY(SLIDER_Y);
  // setLocked may have been called before the slider existed; the value it kept is applied here.
  slider_->setTouched(locked_);
  addChild(slider_);
  slider_->addEventListener("complete", guardedListener([this](platform::Event&) {
                              page_ = slider_->index();
                              dots_->setIndex(page_);
                            }));

  dots_ = std::make_shared<PagesBar>(0, 0, std::vector<std::uint32_t>{DOT_COLOR}, DOT_COLOR);
  dots_->setY(DOTS_Y);
  addChild(dots_);

  // Comes last, because build() fills both the slider and the dots.
  fun_->notify();
}

void MenuItem::setLocked(bool value) {
  locked_ = value;
  if (slider_) slider_->setTouched(value);
}

void MenuItem::update(const std::shared_ptr<vorn::utils::Observable>& obs, const platform::Value&) {
  if (!obs || obs != fun_ || !slider_) return;
  build();
}

void MenuItem::build() {
  // Every page of the slider ends at once, listeners and all.
  slider_->removeChildren();
  buttons_.clear();
  auto entries = Common::getMeun();
  for (std::size_t i = 0; i < entries.size(); ++i) {
    auto row = Common::getConfigObject("fun_key", std::to_string(entries[i]));
    auto button = std::make_shared<MenuBtn>();
    // Positions run on in one row across the pages; the slider's view shows one stretch of it.
    button->setX(buttonX(width_, static_cast<int>(i)));
    // Without a table row the entry itself serves as the id, so the tap still finds its case.
    button->setId(row ? data::Reply::textToInt(Common::cellText(*row, "id")) : entries[i]);
    slider_->addChild(button);
    button->setIcon("ui/{lang}item/" + (row ? Common::cellText(*row, "iconId") : "") + ".png");
    // The button holds this listener, so a shared pointer to itself in here would keep it alive
    // for good.
    std::weak_ptr<MenuBtn> weak = button;
    button->addEventListener(platform::MouseEvent::CLICK, guardedListener([weak](platform::Event&) {
                               if (auto tapped = weak.lock()) tap(tapped->id());
                             }));
    buttons_.push_back(button);
  }
  int pages = pagesFor(width_, static_cast<int>(entries.size()));
  slider_->setCount(pages);
  dots_->setCount(pages);
  // Centred after the count is set, since the number of dots decides the bar's width.
  dots_->setX(static_cast<int>((width_ - dots_->width()) / 2));
}

void MenuItem::tap(std::int32_t id) {
  // Asked at the tap: the contest may open while the menu still shows.
  if (Common::contested()) return;
  // An id without a case, such as 14, does nothing.
  switch (id) {
    case 1:
      Navigator::flow(Navigator::GAME_TASK);
      break;
    case 2:
      Navigator::flow(Navigator::GAME_STUDY);
      break;
    case 3:
      girlInfo();
      break;
    case 4:
      work();
      break;
    case 5:
      Navigator::flow(role()->date()->id() == 0 ? Navigator::GAME_DATE : Navigator::GAME_DATEING);
      break;
    case 6:
      Navigator::flow(Navigator::GAME_INFO_BAG);
      break;
    case 7:
      Navigator::flow(Navigator::GAME_SHOP);
      break;
    case 8:
      Navigator::flow(Navigator::GAME_INFO_FRIEND);
      break;
    case 9:
      Navigator::flow(Navigator::GAME_HONOR);
      break;
    case 10:
      Navigator::flow(Navigator::GAME_TOPS);
      break;
    case 11:
      Navigator::flow(Navigator::GAME_WORK_TOP);
      break;
    case 12:
      Navigator::flow(Navigator::GAME_HELP);
      break;
    case 13:
      Navigator::flow(Navigator::GAME_WISH);
      break;
    case 15:
      Navigator::flow(Navigator::GAME_BIND);
      break;
    default:
      break;
  }
}

void MenuItem::girlInfo() {
  // Set at each tap that gets this far, whether or not a story comes up.
  Common::infoActioned = true;
  // The girl the info screen shows; her clothes may hold a story with a chance to come up.
  int next = Navigator::GAME_INFO;
  auto girl = role()->girls()->getCurrentGirl();
  auto clothes = girl ? girl->getEquip(1) : nullptr;
  if (clothes) {
    std::string plot = Common::getConfigValue("sys_equip", std::to_string(clothes->id()), "plot");
    // The cell holds a story and its chance, parted by a colon: "s7:30" gives story s7 and chance
    // 30. Without a colon the whole text is the story and the chance is 0.
    auto colon = plot.find(':');
    std::string story = plot.substr(0, colon);
    std::int32_t chance =
        colon == std::string::npos ? 0 : data::Reply::textToInt(plot.substr(colon + 1));
    if (!story.empty()) {
      double u1 = Common::random();
      double u2 = Common::random();
      // Two rolls are scaled to 100 and multiplied, so the chance is no plain percentage. With
      // chance 30, rolls of 0.05 and 0.05 give 25 - 30 = -5 and the story comes up; 0.5 and 0.5
      // give 2470 and it does not. Cutting toward zero turns -0.5 into zero, so the product must
      // be at least 1 below the chance.
      double r = std::trunc(u1 * 100 * (u2 * 100) - chance);
      if (r < 0) {
        // The story is left in the role's data before the flow, which carries only the screen's
        // number.
        const auto& pending = role()->girls()->story();
        pending->setType(STORY_TYPE);
        pending->setOid(story);
        next = Navigator::GAME_INFO_STORY;
      }
    }
  }
  Navigator::flow(next);
}

void MenuItem::work() {
  const auto& job = role()->job();
  // Any state but 0 just opens the work screen and sends nothing.
  if (job->state() != 0) {
    Navigator::flow(Navigator::GAME_WORK);
    return;
  }
  // A job under way resumes with the first girl; without a girl there is nobody to send.
  auto girl = role()->girls()->getGirlIndex(0);
  if (!girl) return;
  // The job takes the girl's id first, so the local data names the same girl as the command.
  job->setGfId(girl->id());
  Command::send(Command::WORK_KEY, {{"pos", job->pos()}, {"gfId", girl->id()}, {"jId", job->id()}});
}

void MenuItem::dispose() {
  if (disposeed()) return;
  // Keeps the item alive through the base dispose and supplies the pointer that is then taken off
  // the list.
  auto hold = self();
  Item::dispose();
  // The list is null when the item is disposed of without having been built.
  if (fun_) fun_->remove(std::dynamic_pointer_cast<vorn::utils::Observer>(hold));
  fun_.reset();
  buttons_.clear();
}

}  // namespace cc::vyx::velisse::item
