#pragma once

#include <optional>
#include <vector>

#include "cc/vyx/velisse/data/PropData.h"

namespace cc::vyx::velisse::data {

// An ordered list of props that owns its entries, with the bag's filters and sort.
class PropListData : public ObjectBase {
 public:
  using List = std::vector<PropDataPtr>;

  // Filter bits of getTypeProps.
  static constexpr std::int32_t EQUIP_ONLY = 1;
  static constexpr std::int32_t FREE_ONLY = 2;
  static constexpr std::int32_t UNLOCKED_ONLY = 4;
  static constexpr std::int32_t WEARABLE_ONLY = 8;

  std::string className() const override { return "cc.vyx.velisse.data::PropListData"; }

  const List& list() const { return list_; }
  std::size_t length() const { return list_.size(); }

  // Appends; no merging.
  void addProp(PropDataPtr value);
  // Removes that very object; nothing when absent.
  void removeProp(const PropDataPtr& value);
  // The entry with this slot index and team nearest the end; null when none.
  PropDataPtr getPropIndex(const std::string& oid, std::int32_t type) const;
  // A new plain prop summing the counts of every entry of this kind (team of the last one);
  // null when none. It is never one of the entries.
  PropDataPtr getProp(std::int32_t id) const;
  // Entries of this team and star passing every set filter bit, in reverse list order;
  // nothing (never an empty list) when none matches.
  std::optional<List> getTypeProps(std::int32_t type, std::int32_t star,
                                   std::int32_t flags = 0) const;
  // Entries of this star in reverse list order; nothing when none.
  std::optional<List> getStarProps(std::int32_t star) const;
  // A new list of the entries of this team, in reverse order.
  List propFilter(std::int32_t type) const;

  // Lists of three entries or more end ordered by id, highest first; entries of one id put
  // equipment first, by slot weight.
  void sort();

  void initialize() override;
  void dispose() override;
  // An array of prop objects, each appended as a new prop of its team's class.
  void parse(const Json& data) override;

 private:
  template <class Keep>
  std::optional<List> collectReversed(Keep keep) const;
  void disposeEntries();

  List list_;
};

using PropListDataPtr = std::shared_ptr<PropListData>;

}  // namespace cc::vyx::velisse::data
