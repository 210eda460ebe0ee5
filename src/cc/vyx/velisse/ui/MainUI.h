#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Layer.h"
#include "cc/vyx/velisse/item/main/ExpandItem.h"
#include "cc/vyx/velisse/item/main/MenuItem.h"
#include "cc/vyx/velisse/item/main/PlayItem.h"
#include "cc/vyx/velisse/item/main/TopItem.h"
#include "platform/display/DisplayObjectContainer.h"

namespace cc::vyx::velisse::ui {

// The root screen of a logged-in player: the girl's scene, the side buttons and the function
// menu (the main view, which popups hide), and the top bar over everything. The side buttons
// observe nothing: every update() rebuilds them from the role, disposing the old ones at once.
class MainUI : public item::Layer {
 public:
  static constexpr const char* DEFAULT_SCENE = "ui/scene/cj20.jpg";
  static constexpr const char* MUSIC = "bgm1";
  static constexpr const char* WISH = "ui/{lang}item/wish.png";
  static constexpr const char* AWARDS = "ui/{lang}item/awards.png";
  static constexpr const char* DAILY_STAR = "ui/{lang}item/daily_star.png";
  static constexpr std::uint32_t BACKDROP = 0x0F0F0F;

  explicit MainUI(const std::shared_ptr<platform::DisplayObjectContainer>& main = nullptr);
  ~MainUI() override;

  std::string className() const override { return "cc.vyx.velisse.ui::MainUI"; }

  // The live main screen; null while another root screen is shown (and once it is disposed).
  static std::shared_ptr<MainUI> ui();

  // "" and "0" keep the picture shown; any other value shows "ui/scene/" + value + ".jpg", the
  // raw table cell confined to that folder here (a cell that would leave it keeps the picture).
  void setScene(const std::string& value);
  void restScene();

  // The menu turns pages again and the main view shows; hide() undoes both, leaving the scene
  // and the top bar in sight.
  void show() override;
  void hide() override;

  // Starts the music and rebuilds the side buttons. The arguments are not read.
  void update(const std::shared_ptr<vorn::utils::Observable>& = nullptr,
              const platform::Value& = {}) override;
  // A reply handed here because no popup is open is dropped.
  void readDatas(int, const platform::Value&) override {}

  void dispose() override;

  const item::ImagePtr& scene() const { return scene_; }
  const item::ItemPtr& mainView() const { return mainView_; }
  const item::ItemPtr& sideButtons() const { return side_; }
  const item::MenuItemPtr& menu() const { return menu_; }
  const item::TopItemPtr& top() const { return top_; }
  // The side buttons of the last rebuild, each column from the top.
  const std::vector<platform::DisplayObjectPtr>& leftColumn() const { return left_; }
  const std::vector<platform::DisplayObjectPtr>& rightColumn() const { return right_; }

 protected:
  void init() override;

 private:
  void rebuildSideButtons();
  void contestLayout();
  void ordinaryLayout();
  item::ButtonPtr sideButton(const char* picture, std::function<void()> onClick);
  item::PlayItemPtr contestButton();
  void centreScene();

  item::ImagePtr scene_;
  item::ItemPtr mainView_;
  item::ItemPtr side_;
  item::MenuItemPtr menu_;
  item::TopItemPtr top_;
  std::vector<platform::DisplayObjectPtr> left_;
  std::vector<platform::DisplayObjectPtr> right_;
  int width_ = 0;
  int height_ = 0;
};

using MainUIPtr = std::shared_ptr<MainUI>;

}  // namespace cc::vyx::velisse::ui
