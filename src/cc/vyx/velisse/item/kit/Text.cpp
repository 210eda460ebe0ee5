/*
 * Styles a text field through two remembered values, the format and the text. The style setters
 * change one property of the format and go through applyFormat(), which pushes both to the field;
 * setType() writes only the alignment there and sets the layout on the field directly. The outline
 * is a separate filter, which the style setters leave alone.
 */
#include "cc/vyx/velisse/item/kit/Text.h"

#include <cmath>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/GlowFilter.h"
#include "platform/text/FontLibrary.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double OUTLINE_STRENGTH = 16;

}  // namespace

Text::Text() {
  format_.font = DEFAULT_FONT;
  setSelectable(false);
  platform::TextField::setWidth(100);
  platform::TextField::setHeight(25);
  setAutoSize(AUTO_SIZE_NONE);
  setMultiline(false);
  setWordWrap(false);
  platform::TextField::setType(DYNAMIC);
  setMouseEnabled(true);
  setDefaultTextFormat(format_);
}

void Text::setType(const std::string& value) {
  // The three label presets differ only in the side from which the field grows. They take no mouse
  // input.
  auto label = [this](const char* autoSize) {
    setAutoSize(autoSize);
    setMultiline(false);
    setWordWrap(false);
    format_.align = platform::TextFormat::LEFT;
    setMouseEnabled(false);
  };
  if (value == TEXT_LABEL) {
    label(AUTO_SIZE_LEFT);
  } else if (value == TEXT_LABEL_CENTER) {
    label(AUTO_SIZE_CENTER);
  } else if (value == TEXT_LABEL_R) {
    label(AUTO_SIZE_RIGHT);
  } else if (value == TEXT_AREA || value == TEXT_AREA_CENTER) {
    bool centred = value == TEXT_AREA_CENTER;
    setAutoSize(centred ? AUTO_SIZE_NONE : AUTO_SIZE_LEFT);
    setMultiline(true);
    setWordWrap(true);
    format_.align = centred ? platform::TextFormat::CENTER : platform::TextFormat::LEFT;
    setMouseEnabled(true);
  } else if (value == CENTER) {
    // Wrapping, multiline and mouse settings stay as an earlier preset left them.
    setAutoSize(AUTO_SIZE_NONE);
    format_.align = platform::TextFormat::CENTER;
  } else if (value == TEXT_PASS) {
    setDisplayAsPassword(true);
    setMouseEnabled(true);
  } else {
    platform::TextField::setType(value);
  }
}

void Text::applyFormat() {
  // The format goes in before the text because a default format shapes only text set after it; in
  // the other order the text would keep its previous style.
  setDefaultTextFormat(format_);
  platform::TextField::setText(text_);
}

void Text::setSize(double value) {
  format_.size = value;
  applyFormat();
}

void Text::setColor(std::uint32_t rgb) {
  // Drops anything above 24 bits: 0xFF112233 is kept as 0x112233.
  format_.color = rgb & 0xFFFFFF;
  applyFormat();
}

void Text::setBold(bool value) {
  format_.bold = value;
  applyFormat();
}

void Text::setFont(const std::optional<std::string>& name) {
  // Without a name this takes the font library's default, not the DEFAULT_FONT of this class that
  // the constructor sets.
  format_.font = name ? *name : std::string(platform::FontLibrary::DEFAULT_FONT);
  applyFormat();
}

void Text::setLeading(double value) {
  format_.leading = value;
  applyFormat();
}

void Text::setLetterSpacing(double value) {
  format_.letterSpacing = value;
  applyFormat();
}

void Text::setText(const std::string& utf8) {
  text_ = utf8;
  platform::TextField::setText(text_);
}

// A tenth of the size, cut to a whole number, raised to the next even one and at least 2: size 24
// gives 2, size 30 gives 3 and so 4. A size that is not finite gives 2.
double Text::outlineBlur(double fontSize) {
  double b = std::isfinite(fontSize) ? std::trunc(fontSize / 10) : 0;
  if (std::fmod(b, 2) != 0) b += 1;
  return b < 2 ? 2 : b;
}

void Text::setBColor(std::int64_t rgb) {
  if (rgb < 0) {
    setFilters({});
    return;
  }
  // Reads the size the field has now, or 12 if none is set, so set the size before the outline.
  double blur = outlineBlur(defaultTextFormat().size.value_or(12));
  setFilters(
      {std::make_shared<platform::GlowFilter>(static_cast<std::uint32_t>(rgb & 0xFFFFFF), 1, blur,
                                              blur, OUTLINE_STRENGTH, 1, false, false)});
}

void Text::setInput(bool value) {
  setSelectable(value);
  platform::TextField::setType(value ? INPUT : DYNAMIC);
  // Turning input off leaves the mouse setting as it is.
  if (value) setMouseEnabled(true);
}

void Text::setMaxLength(int units) {
  setMaxChars(units > 0 ? units : 0);
}

void Text::setAllowedChars(const std::optional<std::string>& pattern) {
  setRestrict(pattern);
}

void Text::remove() {
  // Keeps the text alive until dispose() has run, since the parent may hold the last reference.
  auto hold = std::static_pointer_cast<platform::DisplayObject>(weak_from_this().lock());
  if (auto p = parent(); p && hold) p->platform::DisplayObjectContainer::removeChild(hold);
  dispose();
}

void Text::dispose() {
  setFilters({});
  format_ = platform::TextFormat();
}

}  // namespace cc::vyx::velisse::item
