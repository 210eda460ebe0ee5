#pragma once

#include "cc/vyx/velisse/data/ApsData.h"
#include "cc/vyx/velisse/data/BagData.h"
#include "cc/vyx/velisse/data/DatesData.h"
#include "cc/vyx/velisse/data/FriendsData.h"
#include "cc/vyx/velisse/data/FunData.h"
#include "cc/vyx/velisse/data/GirlsData.h"
#include "cc/vyx/velisse/data/HonorsData.h"
#include "cc/vyx/velisse/data/JobsData.h"
#include "cc/vyx/velisse/data/PlayerData.h"
#include "cc/vyx/velisse/data/StudysData.h"
#include "cc/vyx/velisse/data/TasksData.h"

namespace cc::vyx::velisse::data {

// The player's role: the root of everything the screens show. Its byte form, the role file, is
// the task list's. A role replaced by a new login may still be held and observed for a while.
class RoleData : public PlayerData {
 public:
  // Builds every part; the achievements read "sys_achievement", which must be loaded by now.
  RoleData();
  std::string className() const override { return "cc.vyx.velisse.data::RoleData"; }

  double vipTime() const { return vipTime_; }
  void setVipTime(double vipTime) { vipTime_ = vipTime; }
  const std::string& code() const { return code_; }
  const ApsDataPtr& ap() const { return ap_; }
  const DatesDataPtr& date() const { return date_; }
  const TasksDataPtr& tasks() const { return tasks_; }
  const GirlsDataPtr& girls() const { return girls_; }
  const JobsDataPtr& job() const { return job_; }
  const StudysDataPtr& study() const { return study_; }
  const FriendsDataPtr& friends() const { return friends_; }
  const HonorsDataPtr& honors() const { return honors_; }
  const BagDataPtr& bag() const { return bag_; }
  const FunDataPtr& fun() const { return fun_; }

  void addAp(const ApsData& other) { ap_->addAp(other); }
  void delAp(const ApsData& other) { ap_->delAp(other); }

  // A login reply. Each part reads its own key; the bag reads every reply.
  void parse(const Json& data) override;
  bool read(ByteBuffer& bytes) const override { return tasks_->read(bytes); }
  bool write(ByteBuffer& bytes) override { return tasks_->write(bytes); }
  // Drops the observers and empties the bag; the other parts stay for whoever holds them.
  void dispose() override;

 private:
  double vipTime_ = 0;
  std::string code_;
  ApsDataPtr ap_;
  DatesDataPtr date_;
  TasksDataPtr tasks_;
  GirlsDataPtr girls_;
  JobsDataPtr job_;
  StudysDataPtr study_;
  FriendsDataPtr friends_;
  HonorsDataPtr honors_;
  BagDataPtr bag_;
  FunDataPtr fun_;
};

using RoleDataPtr = std::shared_ptr<RoleData>;

}  // namespace cc::vyx::velisse::data
