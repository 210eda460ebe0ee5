/*
 * Builds a message band from the record given as its data. show() only makes the band and stores
 * the record; the bitmap and the label are made in init(), which reads the text from there. The
 * width is taken from the app once, at construction, and serves both the strip and the centring.
 */
#include "cc/vyx/velisse/item/kit/NoticeItem.h"

#include <cmath>

#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "vorn/display/IApp.h"
#include "vorn/system/System.h"

namespace cc::vyx::velisse::item {

namespace {

// The top byte is the alpha: 0x7F of 255 leaves the black about half opaque.
constexpr std::uint32_t BAND_COLOR = 0x7F000000;
constexpr std::uint32_t TEXT_COLOR = 0xFFD500;
constexpr double TEXT_SIZE = 42;
constexpr double TEXT_TOP = 20;

double logicalWidth() {
  auto app = vorn::system::System::app();
  // Without an app the width is 0, which init() has to cope with.
  return app ? app->width() : 0;
}

}  // namespace

NoticeItem::NoticeItem() : w_(logicalWidth()) {
  setSize(w_, HEIGHT);
}

std::shared_ptr<NoticeItem> NoticeItem::show(const std::string& text, const std::string& title) {
  auto band = std::make_shared<NoticeItem>();
  band->setData(AlertTip::record(title, text));
  return band;
}

void NoticeItem::init() {
  AlertItem::init();
  // Rounded up so that a fractional width is fully covered; below, at least one pixel is asked
  // for, as the width may be 0.
  int pixels = static_cast<int>(std::ceil(w_));
  band_ = std::make_shared<platform::Bitmap>(std::make_shared<platform::BitmapData>(
      std::max(pixels, 1), static_cast<int>(HEIGHT), true, BAND_COLOR));
  addChild(band_);
  label_ = std::make_shared<Text>();
  label_->setType(Text::TEXT_LABEL_CENTER);
  label_->setSize(TEXT_SIZE);
  label_->setColor(TEXT_COLOR);
  label_->setText(AlertTip::textOf(data(), "text"));
  // Measured after the type, size and text are set, as the width depends on them: a label 200 wide
  // on a stage of 960 starts at 380.
  label_->setX((w_ - label_->width()) / 2);
  label_->setY(TEXT_TOP);
  addChild(label_);
}

}  // namespace cc::vyx::velisse::item
