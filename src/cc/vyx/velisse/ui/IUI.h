#pragma once

#include "platform/core/Value.h"
#include "vorn/utils/Observer.h"

namespace cc::vyx::velisse::ui {

// What the navigator calls on every screen and popup: update() (from Observer) to redraw,
// readDatas() to hand over a server reply, request() which nothing calls.
class IUI : public vorn::utils::Observer {
 public:
  // `data` is the decoded reply, a Value holding a platform::JsonObject (or a record).
  virtual void readDatas(int cmd, const platform::Value& data) = 0;
  virtual void request() = 0;
};

}  // namespace cc::vyx::velisse::ui
