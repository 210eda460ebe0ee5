#include "cc/vyx/velisse/data/HonorTopData.h"

#include "cc/vyx/velisse/data/JobsData.h"

namespace cc::vyx::velisse::data {

void HonorTopData::setData(const JobsData& job) {
  if (!matchesJob(job)) return;
  auto category = jobCategory(job);
  // Only the main category is ranked by its placing; the others, the contest included, are
  // never counted here.
  if (category != 1) return;
  auto op = cell("op_type");
  if (op != 2 && op != 3 && op != 5) return;
  if (!job.rank() || !job.rank()->is_object()) return;
  const Json* rank = Reply::find(*job.rank(), "rank");
  if ((rank ? Reply::toInt(*rank) : 0) <= cell("con_value")) ++step_;
}

}  // namespace cc::vyx::velisse::data
