/*
 * Draws the dialog's frame and wires up the ways to close it. A positive `state` is read as flags
 * for an OK and a close button, and zero makes a tap on the dialog close it. A negative one adds
 * neither, which leaves closing to whoever calls remove().
 */
#include "cc/vyx/velisse/item/kit/AlertWinItem.h"

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"
#include "vorn/events/CloseEvent.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr const char* FRAME = "ui/item/item_back.png";
constexpr const char* OK_PICTURE = "ui/button/o.png";
constexpr const char* CLOSE_PICTURE = "ui/button/x.png";
const platform::Rectangle FRAME_CENTRE{40, 40, 469, 587};
constexpr int MARGIN = 50;
constexpr int BUTTON_WIDTH = 75;
constexpr int BUTTON_RISE = 80;

}  // namespace

AlertWinItem::AlertWinItem(int w, int h, int state) : w_(w), h_(h), state_(state) {
  setWidth(w);
  setHeight(h);
}

void AlertWinItem::init() {
  AlertItem::init();
  frame_ = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath(FRAME)), FRAME_CENTRE);
  frame_->setWidth(w_);
  frame_->setHeight(h_);
  // Index 0 keeps the frame beneath children added earlier.
  addChildAt(frame_, 0);

  if (state_ > 0) {
    setMouseChildren(true);
    if (state_ & OK_FLAG) ok_ = makeButton(OK_PICTURE, vorn::events::CloseEvent::ENTER);
    if (state_ & CLOSE_FLAG) close_ = makeButton(CLOSE_PICTURE, vorn::events::CloseEvent::CANCEL);
    // Counted before placing, since each button's x depends on the total.
    int n = (ok_ ? 1 : 0) + (close_ ? 1 : 0);
    int i = 0;
    // A flag that is not set leaves a null pointer, and i advances only for real buttons, so a
    // lone close button is centred.
    for (const auto& button : {ok_, close_}) {
      if (!button) continue;
      button->setX(buttonX(w_, n, i++));
      button->setY(h_ - BUTTON_RISE);
      addChild(button);
    }
  } else if (state_ == 0) {
    // No detail is set on this path: the box closes with the one it holds, 0 unless setDetail()
    // changed it.
    addEventListener(platform::MouseEvent::CLICK,
                     guardedListener([this](platform::Event&) { remove(); }));
  }
}

int AlertWinItem::buttonX(int w, int n, int i) {
  // Whole pixels, truncated toward zero as integer division does.
  int gap = (w - 2 * MARGIN - BUTTON_WIDTH * n) / (n + 1);
  // For w = 500 and two buttons the gap is (500 - 100 - 150) / 3 = 83, so they start at 133 and
  // 291.
  return MARGIN + gap + (BUTTON_WIDTH + gap) * i;
}

ButtonPtr AlertWinItem::makeButton(const char* picture, int detail) {
  auto button =
      std::make_shared<Button>(std::make_shared<Image>(utils::AssetFile(Common::getPath(picture))));
  button->addEventListener(platform::MouseEvent::CLICK,
                           guardedListener([this, detail](platform::Event&) {
                             // Must come before remove(), which copies the detail into the close
                             // event.
                             setDetail(detail);
                             remove();
                           }));
  return button;
}

}  // namespace cc::vyx::velisse::item
