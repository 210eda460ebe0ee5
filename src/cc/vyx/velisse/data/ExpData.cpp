/*
 * Reads an ability entry plus its gain; without `add_exp` the gain stays.
 */
#include "cc/vyx/velisse/data/ExpData.h"

namespace cc::vyx::velisse::data {

void ExpData::parse(const Json& data) {
  AbilityData::parse(data);
  Reply::read(data, "add_exp", addExp_, Reply::Rule::Present);
}

}  // namespace cc::vyx::velisse::data
