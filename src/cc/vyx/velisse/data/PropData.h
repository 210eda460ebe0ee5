#pragma once

#include "cc/vyx/velisse/data/GameData.h"

namespace cc::vyx::velisse::data {

class PropData;
using PropDataPtr = std::shared_ptr<PropData>;

// A bag entry: a piece of equipment, an item or a material. Its `id` is the kind (a row of its
// goods table), its `oid` the server's slot index (empty for props built from table rows).
class PropData : public GameData {
 public:
  static constexpr std::int32_t EQUIP = 1;
  static constexpr std::int32_t ITEM = 2;
  static constexpr std::int32_t MATERIAL = 3;
  static constexpr std::int32_t FREE_STATE = 0;
  static constexpr std::int32_t EQUIPED_STATE = 1;
  static constexpr std::int32_t UNLOCKED_STATE = 0;
  static constexpr std::int32_t LOCKED_STATE = 1;

  std::string className() const override { return "cc.vyx.velisse.data::PropData"; }

  // A new prop of the class of `team` (1 equipment, 2 item, 3 material); null for other teams.
  static PropDataPtr create(std::int32_t team);
  // The same by the object's `team`.
  static PropDataPtr getPropData(const Json& data);
  // The goods table that describes the props of `team` ("sys_equip", "sys_goods",
  // "sys_material"); null for other teams.
  static const char* tableOf(std::int32_t team);

  std::int32_t type() const { return type_; }
  void setType(std::int32_t type) { type_ = type; }
  std::int32_t count() const { return count_; }
  void setCount(std::int32_t count) { count_ = count; }
  std::int32_t state() const { return state_; }
  void setState(std::int32_t state) { state_ = state; }
  bool locked() const { return locked_; }
  void setLocked(bool locked) { locked_ = locked; }
  std::int32_t star() const { return star_; }
  void setStar(std::int32_t star) { star_ = star; }

  void copy(ObjectBase& target) const override;
  // The prop object of a reply (or a goods table row), then the table values of its kind.
  void parse(const Json& data) override;
  void parseConfig() {}

 protected:
  // The subclass's own reply keys, read after the common ones and before the table look-up.
  virtual void parseFields(const Json&) {}
  // Sets the team and reads star and name (and the subclass's own cells) from the goods table.
  virtual void lookUpTable() {}
  // Reads `star` and `name` from row `id` of `table`: a missing row gives 0 and "".
  void lookUpCommon(const char* table);

  std::int32_t type_ = 0;
  std::int32_t count_ = 0;
  std::int32_t state_ = FREE_STATE;
  bool locked_ = false;
  std::int32_t star_ = 0;
};

}  // namespace cc::vyx::velisse::data
