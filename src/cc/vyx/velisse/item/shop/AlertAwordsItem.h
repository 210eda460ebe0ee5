#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/PagedSlider.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/item/shop/AwordsItem.h"

namespace cc::vyx::velisse::item {

// The daily rewards: four pages, one per kind. Page 0 offers the VIP month pass, bought with
// gold, and while it runs the claim of its reward; pages 1 to 3 hold the daily gifts for
// logging in, for wins and for gold spent, five each, and one claim button per page asks the
// server for a claimable gift of the page's kind. What a claim grants flies into the bag.
class AlertAwordsItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int HEIGHT = 633;
  static constexpr int PAGES = 4;
  static constexpr int PER_PAGE = 5;
  static constexpr int PAGE_WIDTH = 500;
  static constexpr int VIEW_HEIGHT = 325;
  static constexpr int SLOT_STEP = 65;
  static constexpr double SLIDER_X = (WIDTH - PAGE_WIDTH) / 2.0;
  static constexpr double SLIDER_Y = 122;
  static constexpr double BUTTONS_Y = 525;
  static constexpr double BUTTON_WIDTH = 160;
  // The VIP buttons' two places, and the one of a button alone.
  static constexpr double LEFT_X = 0.3 * WIDTH - 58;
  static constexpr double RIGHT_X = 0.7 * WIDTH - 58;
  static constexpr double MIDDLE_X = (WIDTH - BUTTON_WIDTH) / 2;
  static constexpr int VIP_PAGE = 0;

  AlertAwordsItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertAwordsItem"; }

  // DAILY_REWARD_LIST_KEY fills the pages; DAILY_REWARD_KEY marks the gift claimed,
  // BUY_VIP_KEY starts the pass and REWARD_VIP_KEY plays its reward. Others are not for it.
  void readDatas(int cmd, const platform::Value& data) override;

  // What the controls do.
  void tapClaim();
  void tapBuyVip();
  void tapClaimVip();
  // The page the slider rests on becomes the page shown.
  void turnedTo(int page);

  // The pass runs: its end lies after the device clock.
  static bool vipRunning();
  // Where list entry i lies: page 1 + i div 5, slot i mod 5.
  static double rowX(int i);
  static double rowY(int i);

  int page() const { return page_; }
  // Whether the page shown has a claimable gift of its kind.
  bool claimable() const { return claimable_; }
  const std::vector<AwordsItemPtr>& rows() const { return rows_; }
  // The list reply the pages were filled from.
  const data::Json& listReply() const { return data_; }
  const SlideItemPtr& slider() const { return paged_.slider(); }
  const PagesBarPtr& dots() const { return paged_.dots(); }
  const ImagePtr& header() const { return header_; }
  const TextPtr& titleText() const { return title_; }
  const TextPtr& subtitleText() const { return subtitle_; }
  const ButtonPtr& closeButton() const { return close_; }
  const ButtonPtr& claimButton() const { return claim_; }
  const ButtonPtr& buyVipButton() const { return buyVip_; }
  const ButtonPtr& claimVipButton() const { return claimVip_; }
  // Page 0's description and caption, and the pass's reward chips.
  const TextPtr& vipText() const { return vipText_; }
  const TextPtr& vipCaption() const { return vipCaption_; }
  const std::vector<ItemPtr>& vipChips() const { return vipChips_; }

 protected:
  void init() override;

 private:
  void fill();
  void fillVipPage();
  void fillRows(const data::Json& list);
  void showPage();
  void setTitles(const std::string& title, const std::string& subtitle);
  void claimed(const platform::Value& data);
  void bought(const platform::Value& data);
  ButtonPtr button(const std::string& path, double x, double y, std::function<void()> tap);

  PagedSlider paged_;
  int page_ = 0;
  bool claimable_ = false;
  std::vector<AwordsItemPtr> rows_;
  data::Json data_;
  ItemPtr vipPage_;
  TextPtr vipText_;
  TextPtr vipCaption_;
  std::vector<ItemPtr> vipChips_;
  ImagePtr header_;
  TextPtr title_;
  TextPtr subtitle_;
  ButtonPtr close_;
  ButtonPtr claim_;
  ButtonPtr buyVip_;
  ButtonPtr claimVip_;
};

using AlertAwordsItemPtr = std::shared_ptr<AlertAwordsItem>;

}  // namespace cc::vyx::velisse::item
