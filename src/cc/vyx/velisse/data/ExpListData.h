#pragma once

#include <vector>

#include "cc/vyx/velisse/data/ExpData.h"

namespace cc::vyx::velisse::data {

// The ability experience of a cost or reward bundle.
class ExpListData : public ObjectBase {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::ExpListData"; }

  const std::vector<ExpDataPtr>& list() const { return list_; }
  void addExp(ExpDataPtr e);
  // Removes that very entry; nothing when it is not in the list.
  void removeExp(const ExpDataPtr& e);
  // The entry of that ability type nearest the end; null when none.
  ExpDataPtr getExp(std::int32_t type) const;

  void initialize() override;
  void dispose() override;
  // Entry i of the reply list replaces place i (appended past the end); places beyond the
  // reply's length stay.
  void parse(const Json& data) override;

 private:
  void disposeEntries();

  std::vector<ExpDataPtr> list_;
};

using ExpListDataPtr = std::shared_ptr<ExpListData>;

}  // namespace cc::vyx::velisse::data
