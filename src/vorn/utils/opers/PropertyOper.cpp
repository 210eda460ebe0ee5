/*
 * Writes the listed values onto the target and ends within execute(); a null target still gives
 * result().
 */
#include "vorn/utils/opers/PropertyOper.h"

namespace vorn::utils::opers {

void PropertyOper::execute() {
  Oper::execute();
  if (target_)
    for (const auto& [name, value] : values_) target_->setProperty(name, value);
  result();
}

void PropertyOper::dispose() {
  target_.reset();
  values_.clear();
  Oper::dispose();
}

}  // namespace vorn::utils::opers
