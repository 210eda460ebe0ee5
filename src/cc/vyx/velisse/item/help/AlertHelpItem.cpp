/*
 * Builds the help popup in two stages. init lays out a stretched frame and well, the paged slider
 * with its dots and the close button, and then makePages fills the slider with one text field for
 * each entry of pageTexts. The slider has to exist before the pages are made, because they become
 * its children, and the page count is set last from the number of texts.
 */
#include "cc/vyx/velisse/item/help/AlertHelpItem.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr const char* FRAME = "ui/item/item_back.png";
const platform::Rectangle FRAME_CENTRE{40, 40, 469, 587};
constexpr const char* WELL = "ui/item/item_box_26.png";
const platform::Rectangle WELL_CENTRE{10, 10, 482, 39};
constexpr double DOTS_Y = AlertHelpItem::HEIGHT - 40;
constexpr std::uint32_t PAGE_COLOR = 0xFFEBC5;
constexpr double PAGE_SIZE = 24;
constexpr double PAGE_MARGIN = 20;

// A text counts as a number only when strtod consumes all of it and the result is finite: "12"
// gives 12, while "", "12a" and "nan" give none. The sort in pageTexts relies on this, since a NaN
// id would break its ordering.
std::optional<double> numberOf(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  double n = std::strtod(text.c_str(), &end);
  if (!end || *end != '\0' || !std::isfinite(n)) return std::nullopt;
  return n;
}

}  // namespace

AlertHelpItem::AlertHelpItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

std::vector<std::string> AlertHelpItem::pageTexts() {
  struct Page {
    std::optional<double> id;
    std::string text;
  };
  std::vector<Page> rows;
  // Without the table the result stays empty, and the popup opens with no pages and a page count
  // of 0.
  if (auto all = Common::getConfigAllObject("sys_help")) {
    for (const auto& value : all->toArray()) {
      auto row = value.as<vorn::data::ArrayList>();
      if (!row) continue;
      rows.push_back({numberOf(Common::cellText(*row, "id")), Common::cellText(*row, "text")});
    }
  }
  // Two rows without a number compare as equal, so the stable sort leaves them in table order. Ids
  // "10", "x", "2" come out as "2", "10", "x"; compared as text, "10" would come before "2".
  std::stable_sort(rows.begin(), rows.end(), [](const Page& a, const Page& b) {
    if (!a.id || !b.id) return a.id.has_value() && !b.id.has_value();
    return *a.id < *b.id;
  });
  std::vector<std::string> out;
  for (auto& row : rows) {
    std::replace(row.text.begin(), row.text.end(), '/', '\n');
    out.push_back(std::move(row.text));
  }
  return out;
}

void AlertHelpItem::init() {
  AlertItem::init();
  setMouseEnabled(true);
  setMouseChildren(true);

  auto frame = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath(FRAME)), FRAME_CENTRE);
  frame->setWidth(WIDTH - 1);
  // The height is reduced by the same 32 as the y below, so the frame ends exactly at the popup's
  // bottom edge: 32 + 618 = 650.
  frame->setHeight(HEIGHT - 32);
  frame->setY(32);
  addChild(frame);
  auto well = std::make_shared<Scale9Grid>(utils::AssetFile(Common::getPath(WELL)), WELL_CENTRE);
  well->setWidth(502);
  well->setHeight(488);
  well->setX(23);
  well->setY(100);
  addChild(well);

  paged_ = PagedSlider(*this, WIDTH, {0, 0, PAGE, HEIGHT - 150}, 25, 101, DOTS_Y);

  close_ = std::make_shared<Button>(
      std::make_shared<Image>(utils::AssetFile(Common::getPath("ui/button/close_1.png"))));
  close_->setX(WIDTH - 92);
  close_->addEventListener(platform::MouseEvent::CLICK, guardedListener([](platform::Event&) {
                             Navigator::flow(Navigator::CMD_BACK);
                           }));
  addChild(close_);

  makePages();
}

void AlertHelpItem::makePages() {
  auto texts = pageTexts();
  for (std::size_t i = 0; i < texts.size(); ++i) {
    auto page = std::make_shared<Text>();
    page->setType(Text::TEXT_AREA);
    page->setAutoSize(platform::TextField::AUTO_SIZE_NONE);
    page->setColor(PAGE_COLOR);
    page->setSize(PAGE_SIZE);
    page->setWidth(PAGE_TEXT_WIDTH);
    page->setHeight(PAGE_TEXT_HEIGHT);
    page->setCacheAsBitmap(true);
    // Pages stand side by side one PAGE apart: the third starts at 20 + 2 * 500 = 1020. The 460
    // wide text leaves the same margin of 20 on its right, so neighbours do not overlap.
    page->setX(PAGE_MARGIN + static_cast<double>(i) * PAGE);
    page->setY(10);
    page->setText(texts[i]);
    paged_.slider()->addChild(page);
    pages_.push_back(page);
  }
  paged_.setCount(static_cast<int>(texts.size()));
}

}  // namespace cc::vyx::velisse::item
