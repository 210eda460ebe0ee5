/*
 * Draws a row of page dots as vector circles. Each setter stores its value and redraws the whole
 * row from the fields, so no dot has state of its own. The constructor goes through setCount(),
 * which fits the index to the count and sets the size.
 */
#include "cc/vyx/velisse/item/kit/PagesBar.h"

#include <algorithm>

namespace cc::vyx::velisse::item {

namespace {

constexpr double DOT_HEIGHT = 16;
constexpr double FIRST_X = 8;
constexpr double CENTRE_Y = 5;

}  // namespace

PagesBar::PagesBar(int count, int index, std::vector<std::uint32_t> backColors,
                   std::uint32_t currentColor, int spacing)
    : index_(index),
      backColors_(std::move(backColors)),
      currentColor_(currentColor),
      spacing_(spacing) {
  setCount(count);
}

void PagesBar::setCount(int value) {
  count_ = value;
  // With the index at 4, a count of 3 moves it to 2; a count of 0 leaves it at 0.
  if (count_ <= index_) index_ = std::max(0, count_ - 1);
  // Four dots 35 apart give 4 * 35 - 16 = 124.
  setSize(count_ * spacing_ - 16, DOT_HEIGHT);
  draw();
}

// Kept as given; outside 0 to `count_` - 1 no dot is drawn as the current one.
void PagesBar::setIndex(int value) {
  index_ = value;
  draw();
}

void PagesBar::setSpacing(int value) {
  spacing_ = value;
  draw();
}

void PagesBar::draw() {
  auto& g = graphics();
  g.clear();
  // Drawn from last to first, so where dots overlap the earlier one lies on top.
  for (int i = count_ - 1; i >= 0; --i) {
    double x = FIRST_X + i * spacing_;
    // Back colours repeat along the row: with two, dots 0 and 2 share the first.
    std::uint32_t back = backColors_.empty() ? currentColor_ : backColors_[i % backColors_.size()];
    // The current dot is a disc of radius 8 with a back-coloured one of radius 5 over it, which
    // shows as a ring when the colours differ.
    if (i == index_) {
      g.beginFill(currentColor_);
      g.drawCircle(x, CENTRE_Y, 8);
      g.endFill();
    }
    // With the index at 2, dots 1 and 3 get radius 6 and the current colour.
    bool neighbour = i == index_ - 1 || i == index_ + 1;
    g.beginFill(neighbour ? currentColor_ : back);
    g.drawCircle(x, CENTRE_Y, neighbour ? 6 : 5);
    g.endFill();
  }
}

}  // namespace cc::vyx::velisse::item
