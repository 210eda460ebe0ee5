#pragma once

#include <vector>

#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/data/StoryData.h"

namespace cc::vyx::velisse::data {

// The role's girls, with the girl and the piece of equipment that the equipment screens hand
// to one another, and the story pointer of the girl-info and touch stories.
class GirlsData : public ObjectBase {
 public:
  using List = std::vector<GirlDataPtr>;

  std::string className() const override { return "cc.vyx.velisse.data::GirlsData"; }

  // Appends unless a girl of that id is listed.
  void addGirl(GirlDataPtr girl);
  GirlDataPtr getGirl(std::int32_t id) const;
  // Null outside the list.
  GirlDataPtr getGirlIndex(std::int32_t i) const;
  GirlDataPtr getCurrentGirl() const { return getGirlIndex(index_); }
  // The girl's place, -1 when she is not listed.
  void setIndex(const GirlDataPtr& girl);

  const List& list() const { return list_; }
  std::int32_t index() const { return index_; }
  void setIndex(std::int32_t index) { index_ = index; }
  const GirlDataPtr& current() const { return current_; }
  void setCurrent(GirlDataPtr current) { current_ = std::move(current); }
  const EquipDataPtr& selectEquip() const { return selectEquip_; }
  void setSelectEquip(EquipDataPtr equip) { selectEquip_ = std::move(equip); }
  const StoryDataPtr& story() const { return story_; }

  // A list of girl objects, each appended as a new girl; anything else changes nothing.
  void parse(const Json& data) override;

 private:
  List list_;
  std::int32_t index_ = 0;
  GirlDataPtr current_;
  EquipDataPtr selectEquip_;
  StoryDataPtr story_ = std::make_shared<StoryData>();
};

using GirlsDataPtr = std::shared_ptr<GirlsData>;

}  // namespace cc::vyx::velisse::data
