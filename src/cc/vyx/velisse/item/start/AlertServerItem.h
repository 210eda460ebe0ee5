#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/kit/SlipItem.h"
#include "cc/vyx/velisse/item/start/ServerItem.h"

namespace cc::vyx::velisse::item {

// The server choice: every server that is not hidden, in the order of the list, two to a row in
// a scrolling list. Tapping another server than the chosen one makes it the chosen one and loads
// the account saved for it; any tap on a cell, and the close button, then step back.
class AlertServerItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int HEIGHT = 550;
  static constexpr int COLUMN_STEP = 260;
  static constexpr int ROW_STEP = 73;

  AlertServerItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertServerItem"; }

  const std::shared_ptr<SlipItem>& list() const { return list_; }
  const std::vector<ServerItemPtr>& cells() const { return cells_; }
  const ButtonPtr& closeButton() const { return close_; }

  // What a tap on the cell of a server does.
  static void choose(const data::ServerDataPtr& server);

 protected:
  void init() override;

 private:
  std::shared_ptr<Scale9Grid> frame_;
  std::shared_ptr<SlipItem> list_;
  std::vector<ServerItemPtr> cells_;
  ButtonPtr close_;
};

}  // namespace cc::vyx::velisse::item
