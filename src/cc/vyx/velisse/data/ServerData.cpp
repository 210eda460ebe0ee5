/*
 * Normalises a server's load; NaN needs its own test because NaN < 0 is false.
 */
#include "cc/vyx/velisse/data/ServerData.h"

#include <cmath>

namespace cc::vyx::velisse::data {

void ServerData::setBurden(double load) {
  burden = std::isnan(load) || load < 0 ? MAINTENANCE_BURDEN : load;
}

}  // namespace cc::vyx::velisse::data
