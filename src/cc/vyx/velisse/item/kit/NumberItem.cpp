/*
 * Draws a text as a row of cells cut from a picture sheet. The first value starts reading the
 * sheet, its "complete" leads to cutSheet(), and compose() copies the cells of the current value
 * into a new bitmap. The value, the picture from init() and the cells may come in different
 * orders, so readSheet() and compose() each return until what they need is there. A non-empty
 * `cells_` is the sign that cutting is done.
 */
#include "cc/vyx/velisse/item/kit/NumberItem.h"

#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "platform/core/Unicode.h"

namespace cc::vyx::velisse::item {

NumberItem::NumberItem(std::string name, int w, int h, std::vector<std::string> symbols)
    : name_(std::move(name)), w_(w), h_(h), symbols_(std::move(symbols)) {}

void NumberItem::init() {
  Item::init();
  picture_ = std::make_shared<Image>();
  addChild(picture_);
  readSheet();
}

// Called from init() and setValue(), since either may come first. A sheet being read or already
// cut stops a second read.
void NumberItem::readSheet() {
  // A number that never gets a value (a hidden badge) never reads its sheet.
  if (!picture_ || !value_ || sheet_ || cut()) return;
  sheet_ = std::make_shared<Image>();
  // Listening starts before the source is set, because a cached sheet can announce "complete"
  // inside setSource().
  sheet_->addEventListener("complete", guardedListener([this](platform::Event&) { cutSheet(); }));
  sheet_->setSource(PictureUtil::asset("ui/item/" + name_ + ".png"));
}

void NumberItem::setValue(const std::string& text) {
  // `value_` is optional, so an empty text set first still counts as a new value.
  if (value_ == text) return;
  value_ = text;
  reportedWidth_ = double(w_) * double(platform::Unicode::utf16Length(text));
  readSheet();
  compose();
}

void NumberItem::cutSheet() {
  if (cut() || !sheet_ || !sheet_->bitmap() || !sheet_->bitmap()->bitmapData()) return;
  const auto& sheet = *sheet_->bitmap()->bitmapData();
  std::vector<std::string> glyphs;
  // Keys are one-character strings, "0" to "9", so that symbols outside ASCII fit the same map;
  // the order of `glyphs` must match the order of cells in the sheet.
  for (char d = '0'; d <= '9'; ++d) glyphs.emplace_back(1, d);
  glyphs.insert(glyphs.end(), symbols_.begin(), symbols_.end());
  int column = 0, row = 0;
  for (const auto& glyph : glyphs) {
    auto cell = std::make_shared<platform::BitmapData>(w_, h_, true, 0);
    cell->copyPixels(
        sheet, platform::Rectangle{double(column * w_), double(row * h_), double(w_), double(h_)},
        platform::Point{0, 0});
    cells_[glyph] = std::move(cell);
    // A column starting inside the sheet is used even when its cell sticks out.
    if ((column + 1) * w_ < sheet.width()) {
      ++column;
    } else {
      column = 0;
      ++row;
    }
  }
  blank_ = std::make_shared<platform::BitmapData>(w_, h_, true, 0);
  // The widget keeps its cells; the sheet's own copy and its cache use are no longer needed.
  auto used = std::move(sheet_);
  used->dispose();
  compose();
}

void NumberItem::compose() {
  if (!value_ || !picture_ || !cut()) return;
  auto text = platform::Unicode::decodeUtf8(*value_);
  // Counted in UTF-16 units, as in setValue(), so the bitmap is as wide as the reported width:
  // "12" with cells of 16 gives 32.
  int length = static_cast<int>(platform::Unicode::utf16Length(text));
  auto out = std::make_shared<platform::BitmapData>(w_ * length, h_, true, 0);
  int x = 0;
  for (char32_t c : text) {
    auto it = cells_.find(platform::Unicode::encodeUtf8(std::u32string(1, c)));
    const auto& cell = it != cells_.end() ? it->second : blank_;
    out->copyPixels(*cell, cell->rect(), platform::Point{double(x), 0});
    // A character of two UTF-16 units moves on by two cells, keeping step with `length`.
    x += w_ * platform::Unicode::utf16Units(c);
  }
  // A new bitmap each time: Image ignores a source equal to the one it has, so redrawing the old
  // one would announce nothing.
  picture_->setSource(out);
  ++compositions_;
  setHeight(h_);
}

void NumberItem::dispose() {
  if (disposeed()) return;
  auto hold = self();
  if (sheet_) sheet_->dispose();
  sheet_.reset();
  // Clearing the cells also makes cut() false, so compose() draws nothing from here on unless a
  // sheet is cut again.
  cells_.clear();
  blank_.reset();
  Item::dispose();
}

}  // namespace cc::vyx::velisse::item
