/*
 * Builds notice bands that take their width from the running application.
 */
#include "cc/vyx/velisse/item/NoticeItem.h"

#include "vorn/system/System.h"

namespace cc::vyx::velisse::item {

NoticeItem::NoticeItem(std::string text, std::string title)
    : text_(std::move(text)), title_(std::move(title)) {
  auto app = vorn::system::System::app();
  // Read once, at construction; without an application the width is 0.
  setSize(app ? app->width() : 0, 80);
}

std::shared_ptr<NoticeItem> NoticeItem::show(const std::string& text, const std::string& title) {
  return std::make_shared<NoticeItem>(text, title);
}

}  // namespace cc::vyx::velisse::item
