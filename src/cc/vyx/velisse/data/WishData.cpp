/*
 * Disposes a wish's price first, then the base part.
 */
#include "cc/vyx/velisse/data/WishData.h"

namespace cc::vyx::velisse::data {

void WishData::dispose() {
  currency_->dispose();
  ObjectBase::dispose();
}

}  // namespace cc::vyx::velisse::data
