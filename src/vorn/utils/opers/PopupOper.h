#pragma once

#include <optional>
#include <string>

#include "platform/display/DisplayObject.h"
#include "platform/geom/Point.h"
#include "vorn/utils/opers/Oper.h"

namespace vorn::utils::opers {

// Shows a popup through the popup manager and ends with result() when the popup leaves the
// stage, however it is removed.
class PopupOper : public Oper {
 public:
  explicit PopupOper(platform::DisplayObjectPtr popup = nullptr,
                     platform::DisplayObjectPtr owner = nullptr, bool modal = true,
                     std::string centerMode = "rect",
                     std::optional<platform::Point> offest = std::nullopt);
  ~PopupOper() override;

  std::string className() const override { return "vorn.utils.opers::PopupOper"; }

  void execute() override;
  void dispose() override;

  const platform::DisplayObjectPtr& popup() const { return popup_; }
  const platform::DisplayObjectPtr& owner() const { return owner_; }
  bool modal() const { return modal_; }
  const std::string& centerMode() const { return centerMode_; }
  const std::optional<platform::Point>& offest() const { return offest_; }

 protected:
  // The base end, then the popup is no longer listened to.
  void end(const platform::Value& value) override;

 private:
  void stopListening();

  platform::DisplayObjectPtr popup_;
  platform::DisplayObjectPtr owner_;
  bool modal_;
  std::string centerMode_;
  std::optional<platform::Point> offest_;
  // The popup listened to; it is kept apart because the disposal drops popup_.
  std::weak_ptr<platform::DisplayObject> listenedTo_;
  platform::Listener onRemoved_;
};

}  // namespace vorn::utils::opers
