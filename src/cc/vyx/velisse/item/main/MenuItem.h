#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/FunData.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/PagesBar.h"
#include "cc/vyx/velisse/item/kit/SlideItem.h"
#include "cc/vyx/velisse/item/main/MenuBtn.h"
#include "platform/core/Event.h"

namespace cc::vyx::velisse::item {

// The function menu along the bottom of the main screen: one button per unlocked function, laid
// out in pages of one stage width in a page slider with dots under it. It rebuilds itself on
// every notification of the role's feature record (the record it found at its start).
class MenuItem : public Item {
 public:
  static constexpr int HEIGHT = 165;

  MenuItem();

  std::string className() const override { return "cc.vyx.velisse.item::MenuItem"; }

  // Whether the page slider follows drags.
  bool locked() const { return locked_; }
  void setLocked(bool value);

  // Rebuilds on the feature record; every other observable is ignored.
  void update(const std::shared_ptr<vorn::utils::Observable>& obs = nullptr,
              const platform::Value& key = {}) override;
  void dispose() override;

  // Buttons per page for a stage width: the width over 116, truncated (at least 1).
  static int perPage(int width);
  // Where entry i lies within its strip for a stage width.
  static int buttonX(int width, int i);
  // Pages for a number of entries.
  static int pagesFor(int width, int entries);

  const std::vector<MenuBtnPtr>& buttons() const { return buttons_; }
  const SlideItemPtr& slider() const { return slider_; }
  const PagesBarPtr& dots() const { return dots_; }
  int page() const { return page_; }

  // What a tap on the button of function `id` does.
  static void tap(std::int32_t id);

 protected:
  void init() override;

 private:
  void build();
  static void girlInfo();
  static void work();

  int width_ = 0;
  bool locked_ = true;
  int page_ = 0;
  std::vector<MenuBtnPtr> buttons_;
  SlideItemPtr slider_;
  PagesBarPtr dots_;
  data::FunDataPtr fun_;
};

using MenuItemPtr = std::shared_ptr<MenuItem>;

}  // namespace cc::vyx::velisse::item
