#include "vorn/utils/opers/FunctionOper.h"

namespace vorn::utils::opers {

void FunctionOper::execute() {
  auto hold = self();
  Oper::execute();
  // A copy: the call may end this operation, which drops its function.
  Handler cmd = cmd_;
  cmd.call();
  result();
}

void FunctionOper::dispose() {
  // The function may capture what holds this operation.
  cmd_ = Handler();
  Oper::dispose();
}

}  // namespace vorn::utils::opers
