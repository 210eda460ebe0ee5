#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"

namespace cc::vyx::velisse::item {

// The framed dialog: a popup on a stretched frame with an OK button (state flag 1) and a close
// button (flag 2). OK closes with detail 1, close with detail 0. State 0 makes no buttons and
// closes on a tap anywhere on the dialog with detail unchanged; a negative state leaves buttons
// and the children's touches to the subclass.
class AlertWinItem : public AlertItem {
 public:
  static constexpr int OK_FLAG = 1;
  static constexpr int CLOSE_FLAG = 2;

  AlertWinItem(int w, int h, int state = 0);

  // Where the framed dialog puts the i-th (from 0) of n buttons along the bottom of a w wide
  // dialog: 75 wide, gaps equal and truncated. Dialogs that make their own pair use it too.
  static int buttonX(int w, int n, int i);

  std::string className() const override { return "cc.vyx.velisse.item::AlertWinItem"; }

  int state() const { return state_; }
  const Scale9GridPtr& frame() const { return frame_; }
  const ButtonPtr& okButton() const { return ok_; }
  const ButtonPtr& closeButton() const { return close_; }

 protected:
  void init() override;

 private:
  ButtonPtr makeButton(const char* picture, int detail);

  int w_;
  int h_;
  int state_;
  Scale9GridPtr frame_;
  ButtonPtr ok_;
  ButtonPtr close_;
};

using AlertWinItemPtr = std::shared_ptr<AlertWinItem>;

}  // namespace cc::vyx::velisse::item
