#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/jobs/WorkItem.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"

namespace cc::vyx::velisse::item {

// The contest job's card before the contest opens: it cannot be taken, and a tap anywhere but
// on the close button says the contest is not open yet. Without a contest job it shows only its
// close button.
class AlertWorkPlayItem : public AlertItem {
 public:
  static constexpr int WIDTH = WorkItem::WIDTH;
  static constexpr int CARD_Y = 32;

  AlertWorkPlayItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertWorkPlayItem"; }

  // Null when there was no contest job to show.
  const WorkItemPtr& card() const { return card_; }
  const ButtonPtr& closeButton() const { return close_; }

  // What a tap on the popup does: the "WORK_PLAY" message.
  static void explain();

 protected:
  void init() override;

 private:
  WorkItemPtr card_;
  ButtonPtr close_;
};

}  // namespace cc::vyx::velisse::item
