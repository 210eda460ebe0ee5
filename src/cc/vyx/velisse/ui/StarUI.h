#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/item/girls/GirlInfoItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/GirlColumns.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/PagesBar.h"
#include "cc/vyx/velisse/item/kit/SlideItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/item/kit/TitleItem.h"

namespace cc::vyx::velisse::ui {

// The day's star and the top stars, one girl a page, each page asked of the server when the
// player turns to it; the day's star page offers the day's reward while it is not taken.
class StarUI : public item::Item {
 public:
  static constexpr int MAX_PAGES = 10;

  StarUI();

  std::string className() const override { return "cc.vyx.velisse.ui::StarUI"; }

  // A page's girl and the claim's reward.
  void readDatas(int cmd, const platform::Value& data) override;

  int page() const { return page_; }
  int pageCount() const { return pageCount_; }
  const data::GirlDataPtr& girl() const { return girl_; }
  const item::SlideItemPtr& slider() const { return slider_; }
  const item::GirlInfoItemPtr& view() const { return view_; }
  const item::PagesBarPtr& dots() const { return dots_; }
  const item::GirlColumnsPtr& columns() const { return columns_; }
  const item::TitleItemPtr& titleBar() const { return title_; }
  const item::TextPtr& pageTitle() const { return pageTitle_; }
  const item::ButtonPtr& claimButton() const { return claim_; }

  // The first "{n}" of the star title is the place, then the first "{name}" the girl.
  static std::string titleOf(int page, const std::string& name);

  void dispose() override;

 protected:
  void init() override;

 private:
  void showPage(const data::Json& reply);
  void turned();

  int page_ = 0;
  int pageCount_ = 1;
  data::GirlDataPtr girl_;
  item::SlideItemPtr slider_;
  item::GirlInfoItemPtr view_;
  item::PagesBarPtr dots_;
  item::GirlColumnsPtr columns_;
  item::TitleItemPtr title_;
  item::TextPtr pageTitle_;
  item::ButtonPtr claim_;
};

using StarUIPtr = std::shared_ptr<StarUI>;

}  // namespace cc::vyx::velisse::ui
