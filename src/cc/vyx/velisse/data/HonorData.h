#pragma once

#include <memory>

#include "cc/vyx/velisse/data/ObjectBase.h"

namespace cc::vyx::velisse::data {

class HonorData;
class HonorsData;
class JobsData;
using HonorDataPtr = std::shared_ptr<HonorData>;

// One achievement of "sys_achievement". The server reports its state; the client counts some
// progress itself and decides, by the state machine of execute(), when it is complete and still
// to be claimed (finished, state 0).
class HonorData : public ObjectBase {
 public:
  static constexpr std::int32_t STUDY = 1;
  static constexpr std::int32_t WORK = 2;
  static constexpr std::int32_t DATE = 3;
  static constexpr std::int32_t TOP = 4;
  static constexpr std::int32_t CURRENSY = 5;

  explicit HonorData(std::int32_t type = 0) : type_(type) {}
  std::string className() const override { return "cc.vyx.velisse.data::HonorData"; }

  // A record of the class that counts and tests achievements of kind `type`.
  static HonorDataPtr getHonorData(std::int32_t type);

  std::int32_t type() const { return type_; }
  std::int32_t state() const { return state_; }
  std::int32_t count() const { return count_; }
  std::int32_t page() const { return page_; }
  std::int32_t sort() const { return sort_; }
  bool activaed() const { return activaed_; }
  bool finished() const { return finished_; }
  std::int32_t step() const { return step_; }
  void setStep(std::int32_t step) { step_ = step; }
  std::int32_t value() const { return value_; }
  void setValue(std::int32_t value) { value_ = value; }

  // A table row or a reply element: `value` always (0 when absent), the others when present.
  void parse(const Json& data) override;
  // The state machine; `honors` gives the activation test.
  void execute(const HonorsData& honors);
  // Counts a job result towards this achievement.
  void update(const JobsData& job) { setData(job); }

 protected:
  virtual void setData(const JobsData&) {}
  virtual bool detect() const { return true; }
  // Whether the step reached the goal in the achievement's own table row.
  bool reachedGoal() const;
  // A job counts only when its "sys_job" category and code equal those of `ext_type`.
  bool matchesJob(const JobsData& job) const;
  // The "sys_job" category of the job under way; 0 without a row.
  static std::int32_t jobCategory(const JobsData& job);
  std::int32_t cell(const char* column) const;

  std::int32_t type_;
  std::int32_t state_ = 0;
  std::int32_t step_ = 0;
  std::int32_t count_ = 0;
  std::int32_t maxCount_ = 0;
  bool activaed_ = false;
  bool finished_ = false;
  std::int32_t page_ = 0;
  std::int32_t sort_ = 0;
  std::int32_t value_ = 0;
};

}  // namespace cc::vyx::velisse::data
