#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/AlertItem.h"

namespace cc::vyx::velisse::item {

// The notice band's place until the stock dialogs arrive: a strip as wide as the logical stage
// and 80 high carrying its text and title.
class NoticeItem : public AlertItem {
 public:
  NoticeItem(std::string text, std::string title);
  std::string className() const override { return "cc.vyx.velisse.item::NoticeItem"; }

  // Builds the band (it is not shown).
  static std::shared_ptr<NoticeItem> show(const std::string& text, const std::string& title = "");

  const std::string& text() const { return text_; }
  const std::string& title() const { return title_; }

 private:
  std::string text_;
  std::string title_;
};

using NoticeItemPtr = std::shared_ptr<NoticeItem>;

}  // namespace cc::vyx::velisse::item
