#include "WorkWalk.h"

#include <cstdlib>
#include <string_view>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkExpandItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkPlayItem.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkRefreshTip.h"
#include "cc/vyx/velisse/item/jobs/AlertWorkedTip.h"
#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/main/CounterItem.h"
#include "cc/vyx/velisse/item/main/ExpandItem.h"
#include "cc/vyx/velisse/item/main/MenuItem.h"
#include "cc/vyx/velisse/item/main/PlayItem.h"
#include "cc/vyx/velisse/ui/MainUI.h"
#include "cc/vyx/velisse/ui/StandInItem.h"
#include "vorn/display/IApp.h"
#include "vorn/net/HttpRequest.h"
#include "vorn/system/System.h"

namespace {

using cc::vyx::velisse::Common;
using cc::vyx::velisse::Navigator;
namespace item = cc::vyx::velisse::item;
using nlohmann::json;

// Frames a screen is left to stand, its pictures in, before it is held and tapped.
constexpr int STANDING_FRAMES = 5;
constexpr int WORK_ENTRY = 4;

const cc::vyx::velisse::data::RoleDataPtr& role() {
  return cc::vyx::velisse::data::UserData::getInstance()->role();
}

bool picturesIn(const platform::DisplayObject& o) {
  if (const auto* picture = dynamic_cast<const item::Image*>(&o))
    if (!std::holds_alternative<std::monostate>(picture->source()) && picture->width() <= 0)
      return false;
  if (const auto* frame = dynamic_cast<const item::Scale9Grid*>(&o))
    if (frame->numChildren() == 0) return false;
  if (const auto* box = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
    for (int i = 0; i < box->numChildren(); ++i)
      if (auto child = box->getChildAt(i); child && !picturesIn(*child)) return false;
  return true;
}

bool idle() {
  return vorn::net::HttpRequest::getInstance()->inFlight() == 0;
}

template <class T>
std::shared_ptr<T> onPopupLayer() {
  auto app = vorn::system::System::app();
  auto layer = app ? app->popupLayer() : nullptr;
  for (int i = layer ? layer->numChildren() - 1 : -1; i >= 0; --i)
    if (auto found = std::dynamic_pointer_cast<T>(layer->getChildAt(i))) return found;
  return nullptr;
}

// The main screen with no popup over it, or null.
std::shared_ptr<cc::vyx::velisse::ui::MainUI> bareMainScreen() {
  auto nav = Navigator::getInstance();
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  if (nav->current() != Navigator::GAME || nav->alert() || !main) return nullptr;
  return main;
}

template <class T>
std::shared_ptr<T> rightButton(const cc::vyx::velisse::ui::MainUI& main) {
  for (const auto& button : main.rightColumn())
    if (auto found = std::dynamic_pointer_cast<T>(button)) return found;
  return nullptr;
}

std::shared_ptr<item::AlertWorkItem> board() {
  return std::dynamic_pointer_cast<item::AlertWorkItem>(Navigator::getInstance()->alert());
}

json counters() {
  json out = json::object();
  auto main = cc::vyx::velisse::ui::MainUI::ui();
  std::function<void(const platform::DisplayObject&)> walk = [&](const platform::DisplayObject& o) {
    if (const auto* counter = dynamic_cast<const item::CounterItem*>(&o)) {
      std::string name(o.className());
      out[name.substr(name.rfind(':') + 1)] = counter->value();
    }
    if (const auto* box = dynamic_cast<const platform::DisplayObjectContainer*>(&o))
      for (int i = 0; i < box->numChildren(); ++i)
        if (auto child = box->getChildAt(i)) walk(*child);
  };
  if (main) walk(*main);
  return out;
}

json boardSummary(const item::AlertWorkItem& b) {
  json tabs = json::array();
  for (const auto& tab : b.tabs()) tabs.push_back(tab->type());
  json cards = json::array();
  for (const auto& card : b.cards()) cards.push_back(card->id());
  return {{"tabs", tabs},
          {"cards", cards},
          {"selected", b.selected()},
          {"countdown", b.countdown()->visible() && b.countdown()->text()->visible()
                            ? b.countdown()->text()->text()
                            : ""},
          {"counters", counters()}};
}

}  // namespace

WorkWalk::WorkWalk(Node node) : node_(std::move(node)) {}

bool WorkWalk::wanted() {
  const char* walk = std::getenv("VELISSE_DRIVER_WALK");
  return walk && std::string_view(walk) == "work";
}

json WorkWalk::roleOf() {
  const auto& job = role()->job();
  json offers = json::object();
  for (const auto& category : job->list()) {
    if (!category || !category->jobIds()) continue;
    json ids = json::array();
    for (const auto& id : *category->jobIds()) ids.push_back(std::stoi(id));
    offers[std::to_string(category->type())] = ids;
  }
  return {{"offers", offers},
          {"state", job->state()},
          {"pos", job->pos()},
          {"id", job->id()},
          {"gfId", job->gfId()},
          {"story", {{"type", job->story()->type()}, {"oid", job->story()->oid()}}}};
}

const char* WorkWalk::waiting() const {
  static const char* names[] = {"menu",    "board",   "price tip", "refreshed", "card",
                                "confirm", "working", "special",   "expand",    "contest",
                                "preview", "message", "done"};
  return names[static_cast<int>(step_)];
}

void WorkWalk::tap(platform::Stage& stage, const platform::DisplayObject& target, double w,
                   double h) {
  auto at = target.localToGlobal({w / 2, h / 2});
  stage.injectMouseDown(at.x, at.y);
  stage.injectMouseUp(at.x, at.y);
}

void WorkWalk::hold(const std::string& name, const platform::DisplayObject& screen) {
  json held = {{"screen", name}, {"tree", node_(screen)}, {"role", roleOf()}};
  const auto& money = role()->bag()->currency();
  held["purse"] = {{"cash", money->cash()->value()}, {"gold", money->gold()->value()}};
  if (auto b = board()) held["board"] = boardSummary(*b);
  dump_.push_back(std::move(held));
}

bool WorkWalk::step(platform::Stage& stage) {
  auto nav = Navigator::getInstance();
  // Each screen stands a few frames, its pictures in, before it is tapped.
  auto standing = [this](const platform::DisplayObject& screen) {
    if (!picturesIn(screen) || !idle()) {
      settled_ = 0;
      return false;
    }
    return ++settled_ >= STANDING_FRAMES;
  };
  switch (step_) {
    case Step::Menu: {
      auto main = cc::vyx::velisse::ui::MainUI::ui();
      if (!main) return false;
      for (const auto& button : main->menu()->buttons()) {
        if (button->id() != WORK_ENTRY) continue;
        hold("main screen", *main);
        tap(stage, *button, button->width(), button->height());
        step_ = Step::Board;
        settled_ = 0;
        return false;
      }
      // No work entry: the feature level is too low.
      step_ = Step::Done;
      return true;
    }
    case Step::Board: {
      auto b = board();
      if (!b || b->presenting() || b->cards().empty() || !standing(*b)) return false;
      hold("board", *b);
      tap(stage, *b->cards()[0]->refreshArea(), item::WorkItem::REFRESH_SIDE,
          item::WorkItem::REFRESH_SIDE);
      step_ = Step::PriceTip;
      settled_ = 0;
      return false;
    }
    case Step::PriceTip: {
      auto tip = onPopupLayer<item::AlertWorkRefreshTip>();
      if (!tip || !tip->okButton() || !standing(*tip)) return false;
      hold("price tip", *tip);
      tap(stage, *tip->okButton(), tip->okButton()->width(), tip->okButton()->height());
      step_ = Step::Refreshed;
      settled_ = 0;
      return false;
    }
    case Step::Refreshed: {
      auto b = board();
      if (!b) return false;
      if (b->presenting()) sawPresentation_ = true;
      if (!sawPresentation_ || b->presenting() || !standing(*b)) return false;
      hold("refreshed", *b);
      step_ = Step::Card;
      return false;
    }
    case Step::Card: {
      auto b = board();
      if (!b) return false;
      for (const auto& card : b->cards()) {
        auto id = std::to_string(card->id());
        if (!Common::getConfigValue("sys_job", id, "need_ability").empty()) continue;
        tap(stage, *card->title(), card->title()->width(), card->title()->height());
        step_ = Step::Confirm;
        settled_ = 0;
        return false;
      }
      step_ = Step::Done;
      return true;
    }
    case Step::Confirm: {
      auto tip = onPopupLayer<item::AlertWorkedTip>();
      if (!tip || !tip->okButton() || !standing(*tip)) return false;
      hold("confirmation", *tip);
      tap(stage, *tip->okButton(), tip->okButton()->width(), tip->okButton()->height());
      step_ = Step::Working;
      settled_ = 0;
      return false;
    }
    case Step::Working: {
      auto working = std::dynamic_pointer_cast<item::StandInItem>(nav->alert());
      if (!working || nav->current() != Navigator::GAME_WORKING || working->replies().empty() ||
          !standing(*working))
        return false;
      hold("working", *working);
      dump_.back()["reply"] = working->replies().back().second.toJson();
      // A tap steps the stand-in back: to the board (the stand-in kept no record of the job under
      // way), whose close button leads to the main screen.
      tap(stage, *working, working->width(), working->height());
      step_ = Step::Special;
      settled_ = 0;
      return false;
    }
    case Step::Special: {
      if (auto b = board()) {
        if (standing(*b)) {
          tap(stage, *b->closeButton(), b->closeButton()->width(), b->closeButton()->height());
          settled_ = 0;
        }
        return false;
      }
      auto main = bareMainScreen();
      if (!main || !standing(*main)) return false;
      auto button = rightButton<item::ExpandItem>(*main);
      if (!button) {
        step_ = Step::Done;
        return true;
      }
      tap(stage, *button, item::ExpandItem::WIDTH, item::ExpandItem::HEIGHT);
      step_ = Step::Expand;
      settled_ = 0;
      return false;
    }
    case Step::Expand: {
      auto popup = std::dynamic_pointer_cast<item::AlertWorkExpandItem>(nav->alert());
      if (!popup || !popup->card() || !standing(*popup)) return false;
      hold("special job", *popup);
      tap(stage, *popup->closeButton(), popup->closeButton()->width(),
          popup->closeButton()->height());
      step_ = Step::Contest;
      settled_ = 0;
      return false;
    }
    case Step::Contest: {
      auto main = bareMainScreen();
      if (!main || !standing(*main)) return false;
      auto button = rightButton<item::PlayItem>(*main);
      if (!button) {
        step_ = Step::Done;
        return true;
      }
      tap(stage, *button, button->width(), button->height());
      step_ = Step::Preview;
      settled_ = 0;
      return false;
    }
    case Step::Preview: {
      auto popup = std::dynamic_pointer_cast<item::AlertWorkPlayItem>(nav->alert());
      if (!popup || !popup->card() || !standing(*popup)) return false;
      hold("contest preview", *popup);
      const auto& card = popup->card();
      tap(stage, *card->title(), card->title()->width(), card->title()->height());
      step_ = Step::Message;
      settled_ = 0;
      return false;
    }
    case Step::Message: {
      auto box = onPopupLayer<item::AlertTip>();
      if (!box || !box->closeButton() || !standing(*box)) return false;
      hold("preview message", *box);
      dump_.back()["text"] = item::AlertTip::textOf(box->data(), "text");
      tap(stage, *box->closeButton(), box->closeButton()->width(), box->closeButton()->height());
      reached_ = true;
      step_ = Step::Done;
      return true;
    }
    case Step::Done:
      return true;
  }
  return true;
}
