#include "cc/vyx/velisse/data/StudyData.h"

#include "cc/vyx/velisse/Common.h"

namespace cc::vyx::velisse::data {

void StudyData::parse(const Json& data) {
  AbilityData::parse(data);
  Reply::read(data, "add_exp", addExp_, Reply::Rule::Present);
  // The reply's own id is not the course: the course follows from the ability and its level.
  id_ = Common::getStudyId(type_, value_);
}

}  // namespace cc::vyx::velisse::data
