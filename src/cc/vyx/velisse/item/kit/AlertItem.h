#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"

namespace cc::vyx::velisse::item {

// The base of every popup: it carries a result (`detail`: CloseEvent::ENTER for OK,
// CloseEvent::CANCEL for cancel or a plain close) and announces its closing exactly once.
// It takes touches itself; its children only once it or the popup layer turns them on.
class AlertItem : public Item {
 public:
  AlertItem();

  std::string className() const override { return "cc.vyx.velisse.item::AlertItem"; }

  int detail() const { return detail_; }
  void setDetail(int value) { detail_ = value; }
  bool closed() const { return closed_; }

  // While attached and not yet closed: "close" (a CloseEvent with the detail) goes to the
  // listeners first, so they still read the popup; then it is detached and disposed. A popup
  // never placed only ends, without an event and without being marked closed. Once closed,
  // nothing more happens.
  void remove() override;

 private:
  int detail_ = 0;
  bool closed_ = false;
};

using AlertItemPtr = std::shared_ptr<AlertItem>;

}  // namespace cc::vyx::velisse::item
