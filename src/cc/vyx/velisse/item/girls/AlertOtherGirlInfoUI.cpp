/*
 * Lays out a read-only view of a girl and fills it when the matching reply arrives. The build
 * prepares one page, the columns, the title and a hidden name; the reply then becomes a new girl
 * object that is handed to the page, the name, the abilities and the worn pieces in turn.
 */
#include "cc/vyx/velisse/item/girls/AlertOtherGirlInfoUI.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/ui/GirlScreens.h"

namespace cc::vyx::velisse::item {

AlertOtherGirlInfoUI::AlertOtherGirlInfoUI() {
  setSize(PictureUtil::stageWidth(), PictureUtil::stageHeight());
}

void AlertOtherGirlInfoUI::init() {
  AlertItem::init();
  double w = width();
  pager_ = ui::GirlScreens::base(*this);
  view_ = std::make_shared<GirlInfoItem>();
  ui::GirlScreens::addPage(pager_, view_);
  pager_->setCount(1);
  columns_ = GirlColumns::create(
      std::dynamic_pointer_cast<platform::DisplayObjectContainer>(self()), true, true);
  ui::GirlScreens::deafSlots(*columns_);
  title_ = ui::GirlScreens::titleBar(w);
  addChild(title_);
  name_ = ui::GirlScreens::nameText(40);
  name_->setVisible(false);
  addChild(name_);
}

void AlertOtherGirlInfoUI::readDatas(int cmd, const platform::Value& data) {
  if (cmd != Command::SHOW_GF_INFO_KEY || !view_) return;
  name_->setVisible(true);
  auto reply = data.toJson();
  // A new object for each reply, so nothing of an earlier girl carries over. A reply that is not
  // an object leaves it unparsed, and the parts are still filled from it.
  girl_ = std::make_shared<data::GirlData>();
  if (reply.is_object()) girl_->parse(reply);
  view_->setGirl(girl_);
  name_->setText(girl_->name());
  columns_->abilitys()->readDatas(0, platform::Value(girl_));
  ui::GirlScreens::wear(*columns_, *girl_);
}

void AlertOtherGirlInfoUI::dispose() {
  if (columns_) columns_->dispose();
  girl_.reset();
  AlertItem::dispose();
}

}  // namespace cc::vyx::velisse::item
