#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/INavigator.h"
#include "cc/vyx/velisse/ScreenTable.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/ui/UI.h"
#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "platform/display/DisplayObjectContainer.h"
#include "vorn/data/Node.h"

namespace cc::vyx::velisse {

// The one screen navigator: the current screen id, the root screen on the application layer,
// the open popup on the popup layer (and the one hidden beneath a stacked popup), and the back
// history of screen ids. Screens never open each other; they request ids through flow().
//
// Its operations are class-level and act on the instance, which is made on first use and then
// serves as the protocol's navigator (busy indicator and flow requests).
class Navigator : public platform::Object {
 public:
  // Start-up and account ids.
  static constexpr int INIT = 0x0;
  static constexpr int LOGO = 0x1;
  static constexpr int UPDATE = 0x2;
  static constexpr int LOAD = 0x3;
  static constexpr int LOGIN = 0x4;
  static constexpr int SAVE = 0x5;
  static constexpr int SERVER = 0x6;
  static constexpr int GAME = 0x8;
  static constexpr int SELECT = 0x10;
  static constexpr int ALERT = 0x20;
  static constexpr int SHOW = 0x40;
  static constexpr int CMD = 0x100;
  static constexpr int CMD_BACK = INavigator::CMD_BACK;
  static constexpr int TERMS = 0x200;
  static constexpr int REG = 0x4001;
  static constexpr int CREATE = 0x4002;
  static constexpr int LOGIN_QUICK = 0x4003;
  static constexpr int SERVER_SELECT = 0x4004;
  // In-game ids: 0x8000, a feature group in the third hex digit, an item in the low byte.
  static constexpr int GAME_GIRL_DATE = 0x8001;
  static constexpr int GAME_GIRL_PHONE = 0x8002;
  static constexpr int GAME_GIRL_INFO = 0x8003;
  static constexpr int GAME_WORK = 0x8100;
  static constexpr int GAME_WORKING = 0x8101;
  static constexpr int GAME_WORK_RESULT = 0x8102;
  static constexpr int GAME_WORK_STORY = 0x8103;
  static constexpr int GAME_WORK_STORY1 = 0x8104;
  static constexpr int GAME_WORK_PLAY = 0x8106;
  static constexpr int GAME_WORK_PLAYING = 0x8107;
  static constexpr int GAME_WORK_EXPAND = 0x8108;
  static constexpr int GAME_WORK_TOP = 0x8120;
  static constexpr int GAME_WORK_PRETOP = 0x8121;
  static constexpr int GAME_STUDY = 0x8200;
  static constexpr int GAME_STUDYING = 0x8201;
  static constexpr int GAME_STUDY_RESULT = 0x8202;
  static constexpr int GAME_STUDY_STORY = 0x8203;
  static constexpr int GAME_STUDY_STORY1 = 0x8204;
  static constexpr int GAME_DATE = 0x8300;
  static constexpr int GAME_DATE_SELECT = 0x8301;
  static constexpr int GAME_DATEING = 0x8302;
  static constexpr int GAME_DATE_RESULT = 0x8303;
  static constexpr int GAME_INFO = 0x8400;
  static constexpr int GAME_INFO_REPLACE = 0x8401;
  static constexpr int GAME_INFO_PROP = 0x8402;
  static constexpr int GAME_INFO_PROPUP = 0x8403;
  static constexpr int GAME_INFO_STORY = 0x8404;
  static constexpr int GAME_INFO_BAG = 0x8410;
  static constexpr int GAME_INFO_FRIEND = 0x8420;
  static constexpr int GAME_INFO_FRIEND_ADD = 0x8421;
  static constexpr int GAME_INFO_FRIEND_MSG = 0x8422;
  static constexpr int GAME_INFO_OTHER = 0x8423;
  static constexpr int GAME_BIND = 0x8500;
  static constexpr int GAME_SHOP = 0x8600;
  static constexpr int GAME_BUY = 0x8602;
  static constexpr int GAME_TASK = 0x8700;
  static constexpr int GAME_TASKING = 0x8701;
  static constexpr int GAME_TASK_RESULT = 0x8702;
  static constexpr int GAME_AWORDS = 0x8800;
  static constexpr int GAME_WISH = 0x8810;
  static constexpr int GAME_STAR = 0x8820;
  static constexpr int GAME_TOPS = 0x8900;
  static constexpr int GAME_HELP = 0x8A00;
  static constexpr int GAME_HONOR = 0x8B00;
  static constexpr int GAME_HONOR_STORY = 0x8B01;

  // A second one while one lives throws "Navigator only"; one made directly becomes the instance.
  Navigator();
  ~Navigator() override;
  Navigator(const Navigator&) = delete;
  Navigator& operator=(const Navigator&) = delete;

  std::string className() const override { return "cc.vyx.velisse::Navigator"; }

  // The instance, made (and installed as the protocol's navigator) on first use.
  static std::shared_ptr<Navigator> getInstance();
  // Forgets the instance, its screens and its history, so the next use starts afresh.
  static void dispose();

  // The layer root screens are made on, and the popup layer; neither is owned.
  static std::shared_ptr<platform::DisplayObjectContainer> main();
  static void setMain(const std::shared_ptr<platform::DisplayObjectContainer>& layer);
  static std::shared_ptr<platform::DisplayObjectContainer> popup();
  static void setPopup(const std::shared_ptr<platform::DisplayObjectContainer>& layer);

  // Requests screen id `type`: -1 advances the start-up chain, CMD_BACK steps back.
  static void flow(int type = -1);
  // Hands a decoded reply to the open popup, else to the root screen.
  static void readDatas(int cmd, const platform::Value& data);
  // Puts `u` up on the popup layer through the popup manager.
  static void pop(const platform::DisplayObjectPtr& u, bool modal = false,
                  const std::string& align = "none", int x = 0, int y = 0);
  // Removes the band shown; with a band, shows it at the top without blocking input.
  static void notice(const item::AlertItemPtr& value = nullptr);
  // The one busy indicator, shared by every request in flight and not counted.
  static void showProBar(bool value);
  // The application regained or lost focus.
  static void activate();
  static void deActivate();

  // True for GAME and every id from 32768 up.
  static bool inGame(int id);

  int current() const { return current_; }
  // The history, oldest first.
  std::vector<int> history() const;
  const ui::UIPtr& ui() const { return ui_; }
  // The open popup; null when none is open (also when it closed itself).
  item::ItemPtr alert() const;
  // The popup hidden beneath a stacked one, while it is still open.
  item::ItemPtr previous() const;
  const item::AlertItemPtr& band() const { return band_; }
  const item::AlertItemPtr& proBar() const { return proBar_; }

 private:
  class Protocol;

  void doFlow(int r);
  // The rule of the current id: the new current id (history steps taken here).
  int next(int r, bool& back);

  // History operations.
  void reset(int id);
  void push(int id);
  void stepBack();
  void removeLast();
  std::size_t count() const;
  // Removes the last entry, then each entry short of `target` (or `alsoFound`) where `ok`
  // holds; gives the id that becomes current.
  int walkBack(int target, bool ok, int fallback, int alsoFound, int found);

  void show(bool back);
  void openRoot(const ScreenTable::Entry& entry, bool back);
  void openPopup(const ScreenTable::Entry& entry, bool back);
  void closeOnly();
  void closeAlert();
  void closePrevious();
  void hideMain();
  // Whether the name has a registered class that can be made; a diagnostics line when not.
  static bool makeable(const std::string& name);
  // A new instance of a registered class; null (and a diagnostics line) when it is not
  // registered or cannot be made.
  platform::ObjectPtr make(const std::string& name, bool root);

  int current_ = INIT;
  vorn::data::NodePtr last_;
  ui::UIPtr ui_;
  item::ItemPtr alert_;
  item::ItemPtr previous_;
  item::AlertItemPtr band_;
  item::AlertItemPtr proBar_;
  std::shared_ptr<Protocol> protocol_;
  std::weak_ptr<platform::DisplayObjectContainer> main_;
  std::weak_ptr<platform::DisplayObjectContainer> popup_;
};

using NavigatorPtr = std::shared_ptr<Navigator>;

}  // namespace cc::vyx::velisse
