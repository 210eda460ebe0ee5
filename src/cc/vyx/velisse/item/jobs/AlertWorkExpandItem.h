#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/jobs/WorkItem.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"

namespace cc::vyx::velisse::item {

// A special job's own card, as the main screen's special-job button chose it (the job record's
// pending story holds the job): taken like a board card, always from place 0, without a
// refresh button. Without a special job it shows only its close button.
class AlertWorkExpandItem : public AlertItem {
 public:
  static constexpr int WIDTH = WorkItem::WIDTH;
  static constexpr int CARD_Y = 32;

  AlertWorkExpandItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertWorkExpandItem"; }

  // Null when there was no special job to show.
  const WorkItemPtr& card() const { return card_; }
  const ButtonPtr& closeButton() const { return close_; }

  // The close button of the single-card popups, at the top right; its tap stops there.
  static ButtonPtr closeButtonFor(double popupWidth);

 protected:
  void init() override;

 private:
  WorkItemPtr card_;
  ButtonPtr close_;
};

}  // namespace cc::vyx::velisse::item
