#pragma once

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/PagedSlider.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// The help popup: the rows of "sys_help" as pages, in the order of their numeric ids, turned
// by sideways drags, with page dots under them and a close button that steps back.
class AlertHelpItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int HEIGHT = 650;
  static constexpr int PAGE = 500;
  static constexpr int PAGE_TEXT_WIDTH = 460;
  static constexpr int PAGE_TEXT_HEIGHT = 480;

  AlertHelpItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertHelpItem"; }

  // The page texts in page order: ids ascending as numbers, ids that are no number last,
  // equal ids in table order; every "/" a line break.
  static std::vector<std::string> pageTexts();

  const std::shared_ptr<SlideItem>& slider() const { return paged_.slider(); }
  const std::shared_ptr<PagesBar>& dots() const { return paged_.dots(); }
  const ButtonPtr& closeButton() const { return close_; }
  const std::vector<TextPtr>& pages() const { return pages_; }

 protected:
  void init() override;

 private:
  void makePages();

  PagedSlider paged_;
  ButtonPtr close_;
  std::vector<TextPtr> pages_;
};

using AlertHelpItemPtr = std::shared_ptr<AlertHelpItem>;

}  // namespace cc::vyx::velisse::item
