#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/item/girls/GirlInfoItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/GirlColumns.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/SlideItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/item/kit/TitleItem.h"

namespace cc::vyx::velisse::ui {

// The player's girl full screen: her model in her clothes, her abilities in the left column and
// her worn pieces (the bag's own entries, so a lock or a level change shows) in the right one.
// Opened from the menu it plays an entrance first; a slot opens the piece's detail or, empty,
// the choice of a piece; the rename button renames the girl or the player.
class InfoUI : public item::Item {
 public:
  static constexpr int ENTRANCE_DELAY_MS = 500;
  static constexpr int PAGER_FADE_MS = 1000;
  static constexpr int PIECE_FADE_MS = 300;
  static constexpr int PIECE_MOVE_MS = 200;

  InfoUI();

  std::string className() const override { return "cc.vyx.velisse.ui::InfoUI"; }

  // What the menu's girl-info entry does: asks for the entrance, then rolls the clothes' story
  // chance and flows to the story (which opens this screen after it) or straight here.
  static void open();

  // The rename reply.
  void readDatas(int cmd, const platform::Value& data) override;
  // The shown girl's notifications, and the refresh when a popup over the screen closes.
  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;
  // Steps the entrance.
  void run(int interval = 0) override;

  const data::GirlDataPtr& girl() const { return girl_; }
  bool busy() const { return busy_; }
  const item::SlideItemPtr& pager() const { return pager_; }
  const std::vector<item::GirlInfoItemPtr>& views() const { return views_; }
  const item::GirlColumnsPtr& columns() const { return columns_; }
  const item::TitleItemPtr& titleBar() const { return title_; }
  const item::TextPtr& nameText() const { return name_; }
  const item::ButtonPtr& renameButton() const { return rename_; }
  // Null in a channel without account functions.
  const item::ButtonPtr& accountButton() const { return account_; }

  void dispose() override;

 protected:
  void init() override;

 private:
  void show();
  void showChrome(bool value);
  void playEntrance();
  void endEntrance();
  void tapSlot(const item::EquipItemPtr& slot);

  data::GirlDataPtr girl_;
  int index_ = 0;
  bool busy_ = false;
  item::SlideItemPtr pager_;
  std::vector<item::GirlInfoItemPtr> views_;
  item::GirlColumnsPtr columns_;
  item::TitleItemPtr title_;
  item::TextPtr name_;
  item::ButtonPtr rename_;
  item::ButtonPtr account_;
};

using InfoUIPtr = std::shared_ptr<InfoUI>;

}  // namespace cc::vyx::velisse::ui
