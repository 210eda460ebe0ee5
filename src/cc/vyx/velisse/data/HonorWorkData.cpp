/*
 * Decides whether a job result adds a step to a work achievement. The job must match the row
 * first; then its category and `op_type` choose between stars, score, rank and contest rank.
 */
#include "cc/vyx/velisse/data/HonorWorkData.h"

#include "cc/vyx/velisse/data/JobsData.h"

namespace cc::vyx::velisse::data {

namespace {

// A field of the job's placing object; nothing when the job has none.
std::optional<std::int32_t> placing(const JobsData& job, const char* key) {
  if (!job.rank() || !job.rank()->is_object()) return std::nullopt;
  const Json* value = Reply::find(*job.rank(), key);
  // Without a placing object the caller gets nothing and the test fails; an object without the key
  // gives 0.
  return value ? Reply::toInt(*value) : 0;
}

bool counts(const JobsData& job, std::int32_t category, std::int32_t op, std::int32_t threshold) {
  switch (category) {
    case 1:
    case 2:
    case 3:
    case 5:
      // The star test has a fixed bar and ignores the threshold.
      if (op == 1) return job.star() >= 5;
      if (op == 2) {
        auto score = placing(job, "score");
        return score && *score >= threshold;
      }
      if (op == 3) {
        auto rank = placing(job, "rank");
        // A lower rank is better: with threshold 3, rank 3 counts and rank 4 does not.
        return rank && *rank <= threshold;
      }
      return false;
    case 6: {
      auto rank = job.contest()->rank();
      // Rank 0 must be ruled out first, as it would pass any positive threshold.
      return rank != 0 && rank <= threshold;
    }
    default:
      return false;
  }
}

}  // namespace

void HonorWorkData::setData(const JobsData& job) {
  if (!matchesJob(job)) return;
  auto category = jobCategory(job);
  // One result adds at most one step, however far it exceeds the threshold.
  if (counts(job, category, cell("op_type"), cell("con_value"))) ++step_;
}

}  // namespace cc::vyx::velisse::data
