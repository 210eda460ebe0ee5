#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/item/girls/GirlInfoItem.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/GirlColumns.h"
#include "cc/vyx/velisse/item/kit/SlideItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/item/kit/TitleItem.h"

namespace cc::vyx::velisse::item {

// Another player's girl full screen, all from one reply: her model, her name, her abilities and
// the pieces she wears. Nothing in it changes anything; the title bar's close button steps back.
class AlertOtherGirlInfoUI : public AlertItem {
 public:
  AlertOtherGirlInfoUI();

  std::string className() const override { return "cc.vyx.velisse.item::AlertOtherGirlInfoUI"; }

  // The girl of a SHOW_GF_INFO_KEY reply; other replies are ignored.
  void readDatas(int cmd, const platform::Value& data) override;

  const data::GirlDataPtr& girl() const { return girl_; }
  const SlideItemPtr& pager() const { return pager_; }
  const GirlInfoItemPtr& view() const { return view_; }
  const GirlColumnsPtr& columns() const { return columns_; }
  const TitleItemPtr& titleBar() const { return title_; }
  const TextPtr& nameText() const { return name_; }

  void dispose() override;

 protected:
  void init() override;

 private:
  data::GirlDataPtr girl_;
  SlideItemPtr pager_;
  GirlInfoItemPtr view_;
  GirlColumnsPtr columns_;
  TitleItemPtr title_;
  TextPtr name_;
};

using AlertOtherGirlInfoUIPtr = std::shared_ptr<AlertOtherGirlInfoUI>;

}  // namespace cc::vyx::velisse::item
