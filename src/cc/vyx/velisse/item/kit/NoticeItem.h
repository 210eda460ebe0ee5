#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "platform/display/Bitmap.h"

namespace cc::vyx::velisse::item {

// The notice band: a translucent strip across the top of the logical stage with one line of
// large yellow text (`data.text`). Placed without being modal, it takes the taps on its strip
// only and does nothing with them.
class NoticeItem : public AlertItem {
 public:
  static constexpr double HEIGHT = 80;

  NoticeItem();
  std::string className() const override { return "cc.vyx.velisse.item::NoticeItem"; }

  // A new band with data {title, text}, not yet shown.
  static std::shared_ptr<NoticeItem> show(const std::string& text, const std::string& title = "");

  const TextPtr& label() const { return label_; }
  const platform::BitmapPtr& band() const { return band_; }

 protected:
  void init() override;

 private:
  double w_;
  platform::BitmapPtr band_;
  TextPtr label_;
};

using NoticeItemPtr = std::shared_ptr<NoticeItem>;

}  // namespace cc::vyx::velisse::item
