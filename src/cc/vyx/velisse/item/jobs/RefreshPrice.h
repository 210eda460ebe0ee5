#pragma once

#include <memory>

#include "cc/vyx/velisse/data/JobData.h"
#include "cc/vyx/velisse/data/NeedData.h"

namespace cc::vyx::velisse::item {

// What a paid refresh of a job category costs: the "refresh_currency" cell of the "sys_job_up"
// row of the category's type and level, read as currency pairs. The price tip shows it and the
// board takes it from the bag, both from here, so they never disagree.
class RefreshPrice {
 public:
  RefreshPrice() = delete;

  // The price as a cost bundle of currencies; null when there is nothing to pay: no category, no
  // row, an empty cell, or only pairs of a type outside 1 to 5 or of an amount of 0 or less
  // (a negative price would add money).
  static data::NeedDataPtr of(const data::JobData* category);
};

}  // namespace cc::vyx::velisse::item
