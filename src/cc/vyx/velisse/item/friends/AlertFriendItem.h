#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/friends/FriendItem.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/PagedSlider.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// The friend list: pages of five friends turned sideways, the friend count out of 50, the
// player's own friend code, and the ways to adding a friend and to the friend requests, whose
// marker bounces while any request is new. It asks for the list each time it opens.
class AlertFriendItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int HEIGHT = 744;
  static constexpr int PAGE = 440;
  static constexpr int PAGE_HEIGHT = 310;
  static constexpr int PER_PAGE = 5;
  static constexpr int ROW_STEP = 63;
  static constexpr int MAX_FRIENDS = 50;
  static constexpr double MARKER_Y = 600;
  static constexpr double MARKER_BOUNCE_Y = 625;

  AlertFriendItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertFriendItem"; }

  // Asks for the friend list.
  void send();
  // FRIEND_LIST_KEY and REWARD_FRIEND_BOX_KEY replies; others are not for this popup.
  void readDatas(int cmd, const platform::Value& data) override;
  // Ends the marker's bounce (and only it), then the popup's dispose.
  void dispose() override;

  // A picture button that flows to a screen id (CMD_BACK steps back).
  static ButtonPtr flowButton(const std::string& path, double x, double y, int screen);
  // The friend popups' close button, at the top right of a popup that wide.
  static ButtonPtr closeButton(double popupWidth);
  // Pages for n friends: n div 5, plus one for a part page.
  static int pagesFor(int friends);

  const std::shared_ptr<SlideItem>& slider() const { return paged_.slider(); }
  const std::shared_ptr<PagesBar>& dots() const { return paged_.dots(); }
  const std::vector<FriendItemPtr>& rows() const { return rows_; }
  const TextPtr& countText() const { return count_; }
  const TextPtr& codeText() const { return code_; }
  const ImagePtr& marker() const { return marker_; }
  const ButtonPtr& closeButton() const { return close_; }
  const ButtonPtr& addButton() const { return add_; }
  const ButtonPtr& requestsButton() const { return requests_; }

 protected:
  void init() override;

 private:
  void showList();
  void claimed(const platform::Value& data);
  void bounce(bool on);

  PagedSlider paged_;
  std::vector<FriendItemPtr> rows_;
  TextPtr count_;
  TextPtr code_;
  ImagePtr marker_;
  ButtonPtr close_;
  ButtonPtr add_;
  ButtonPtr requests_;
};

using AlertFriendItemPtr = std::shared_ptr<AlertFriendItem>;

}  // namespace cc::vyx::velisse::item
