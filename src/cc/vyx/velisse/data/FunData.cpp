/*
 * Reads the unlock level alone; without `fun_key` it stays.
 */
#include "cc/vyx/velisse/data/FunData.h"

namespace cc::vyx::velisse::data {

void FunData::parse(const Json& data) {
  Reply::read(data, "fun_key", key_, Reply::Rule::Present);
}

}  // namespace cc::vyx::velisse::data
