/*
 * Holds a field's text, formats and box and turns them into a picture on demand. Setters that
 * affect the layout call invalidate(), which drops the cached layout, marks the picture stale and
 * refits an auto-sized box; layout() and picture() rebuild what is missing inside const calls,
 * through mutable members. Scroll and caret moves keep the layout and only mark the picture stale.
 * Player input arrives as events and goes through edit_, and a change to the text ends in
 * playerChanged(). Index parameters count UTF-16 units while edit_ and spans_ use code points, so
 * methods convert between them.
 */
#include "platform/text/TextField.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/core/Unicode.h"
#include "platform/display/FocusEvent.h"
#include "platform/display/Keyboard.h"
#include "platform/display/KeyboardEvent.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/PixelOps.h"
#include "platform/display/Renderer.h"
#include "platform/display/Stage.h"
#include "platform/display/TextEvent.h"
#include "platform/text/TextRasterizer.h"

namespace platform {

namespace {

// The field's own handling runs after every other listener, so they can prevent it.
constexpr int LAST = INT_MIN;
// Caps each side of the bitmap, not the box itself; the part of a larger box beyond this is not
// drawn.
constexpr int MAX_PICTURE_SIDE = 8192;

}  // namespace

TextField::TextField() : defaultFormat_(TextFormat().resolved()), format_(defaultFormat_) {
  listenForInput();
}

void TextField::listenForInput() {
  // Registered on the field itself, so the field's lifetime bounds them.
  addEventListener(TextEvent::TEXT_INPUT, makeListener([this](Event& e) { onTextInput(e); }), false,
                   LAST);
  addEventListener(KeyboardEvent::KEY_DOWN, makeListener([this](Event& e) { onKeyDown(e); }), false,
                   LAST);
  addEventListener(MouseEvent::MOUSE_DOWN, makeListener([this](Event& e) { onPointerDown(e); }),
                   false, LAST);
  auto focusMoved = makeListener([this](Event& e) {
    if (e.target() == this) invalidate();
  });
  addEventListener(FocusEvent::FOCUS_IN, focusMoved);
  addEventListener(FocusEvent::FOCUS_OUT, focusMoved);
}

std::string TextField::text() const {
  return Unicode::encodeUtf8(edit_.text());
}

void TextField::setText(const std::string& utf8) {
  std::u32string text = Unicode::decodeUtf8(utf8);
  // With the same text and no formatting of its own, the layout still holds, so at most the caret
  // moves and only the picture is redrawn.
  if (text == edit_.text() && format_ == defaultFormat_ && spans_.empty()) {
    if (caretIndex() == length()) return;
    // A focused field shows its caret.
    edit_.caretEnd();
    pictureStale_ = true;
    contentChanged();
    return;
  }
  edit_.setText(std::move(text));
  edit_.caretEnd();
  format_ = defaultFormat_;
  spans_.clear();
  scrollV_ = 1;
  invalidate();
}

// Unlike setText(), this keeps the caret, the scroll position and the existing spans. Appending to
// an empty field starts again from the default format, as setText() would.
void TextField::appendText(const std::string& utf8) {
  std::u32string more = Unicode::decodeUtf8(utf8);
  if (more.empty()) return;
  std::size_t caret = edit_.caret();
  if (edit_.text().empty()) {
    format_ = defaultFormat_;
    spans_.clear();
  }
  edit_.setText(edit_.text() + more);
  edit_.setCaret(caret);
  invalidate();
}

int TextField::length() const {
  return static_cast<int>(Unicode::utf16Length(edit_.text()));
}

void TextField::setDefaultTextFormat(const TextFormat& format) {
  // Text already present keeps its format; the new default reaches it only at the next setText(),
  // or at an append to an empty field.
  defaultFormat_ = defaultFormat_.mergedWith(format);
  if (edit_.text().empty()) {
    format_ = defaultFormat_;
    invalidate();
  }
}

void TextField::setTextFormat(const TextFormat& format) {
  TextFormat merged = format_.mergedWith(format);
  bool spansChange = false;
  // Spans are merged over format_ when drawn, so the change must be written into each of them too,
  // or their old values would still win. Comparing before and after avoids a new layout when
  // nothing differs.
  for (auto& span : spans_) {
    TextFormat over = span.format.mergedWith(format);
    spansChange = spansChange || !(over == span.format);
    span.format = over;
  }
  if (merged == format_ && !spansChange) return;
  format_ = merged;
  invalidate();
}

void TextField::setTextFormat(const TextFormat& format, int beginIndex, int endIndex) {
  const std::u32string& text = edit_.text();
  int units = length();
  int from = std::clamp(beginIndex, 0, units);
  int to = endIndex < 0 ? units : std::clamp(endIndex, 0, units);
  if (from >= to) return;
  FormatSpan span;
  // Spans are stored in code points. In "a😀b" the emoji takes two units, so the UTF-16 range 1 to
  // 3 becomes the code point range 1 to 2.
  span.begin = Unicode::codePointIndexOfUtf16(text, static_cast<std::size_t>(from));
  span.end = Unicode::codePointIndexOfUtf16(text, static_cast<std::size_t>(to));
  // Only what a span can change.
  span.format.font = format.font;
  span.format.size = format.size;
  span.format.color =
      format.color ? std::optional<std::uint32_t>(*format.color & 0xFFFFFF) : std::nullopt;
  span.format.bold = format.bold;
  // A range that held units can still be empty once converted to code points.
  if (span.begin >= span.end) return;
  spans_.push_back(std::move(span));
  invalidate();
}

TextFormat TextField::textFormatAt(int index) const {
  TextFormat out = format_;
  if (index < 0) return out;
  std::size_t at = Unicode::codePointIndexOfUtf16(edit_.text(), static_cast<std::size_t>(index));
  // Spans are applied in the order they were set, so where they overlap the later one wins for the
  // members it sets.
  for (const auto& span : spans_)
    if (at >= span.begin && at < span.end) out = out.mergedWith(span.format);
  return out;
}

// Changes the default as well as the shown text and its spans, so the colour survives the next
// setText(). The top byte is dropped here, and repaint() adds full opacity where it needs it.
void TextField::setTextColor(std::uint32_t rgb) {
  TextFormat colour;
  colour.color = rgb & 0xFFFFFF;
  defaultFormat_ = defaultFormat_.mergedWith(colour);
  setTextFormat(colour);
}

void TextField::setWidth(double v) {
  // The width is given in the parent's units and the box is kept in local ones: 200 at a scale of
  // 2 gives a box of 100. A scale of 0 skips the division, and NaN or a negative width becomes 0.
  if (scaleX() != 0) v /= std::abs(scaleX());
  v = std::isnan(v) ? 0 : std::max(0.0, v);
  if (v == boxWidth_) return;
  boxWidth_ = v;
  invalidate();
}

void TextField::setHeight(double v) {
  if (scaleY() != 0) v /= std::abs(scaleY());
  v = std::isnan(v) ? 0 : std::max(0.0, v);
  if (v == boxHeight_) return;
  boxHeight_ = v;
  invalidate();
}

void TextField::setWordWrap(bool v) {
  if (v == wordWrap_) return;
  wordWrap_ = v;
  invalidate();
}

void TextField::setAutoSize(const std::string& mode) {
  bool known = mode == AUTO_SIZE_LEFT || mode == AUTO_SIZE_CENTER || mode == AUTO_SIZE_RIGHT;
  std::string next = known ? mode : AUTO_SIZE_NONE;
  if (next == autoSize_) return;
  autoSize_ = next;
  invalidate();
}

void TextField::setScrollV(int line) {
  // maxScrollV() returns 0 for a layout without lines, so the upper bound is raised to 1 to keep
  // the clamp range valid.
  line = std::clamp(line, 1, std::max(1, maxScrollV()));
  if (line == scrollV_) return;
  scrollV_ = line;
  pictureStale_ = true;
  contentChanged();
}

Rectangle TextField::textBounds() const {
  const auto& lines = layout().lines();
  if (lines.empty()) return {};
  // scrollV_ is not clamped again when the text or box changes, so it can point past the last
  // line.
  std::size_t first = std::min<std::size_t>(scrollV_ - 1, lines.size() - 1);
  // Subtracting the first shown line's y puts that line at the gutter; lines scrolled off above it
  // get smaller, possibly negative, positions.
  double shift = lines[first].y;
  Rectangle bounds;
  for (const auto& line : lines)
    bounds = bounds.unionWith(
        {GUTTER + line.x, GUTTER + line.y - shift, line.width, static_cast<double>(line.height())});
  return bounds;
}

int TextField::maxScrollV() const {
  const auto& lines = layout().lines();
  double room = boxHeight_ - 2 * GUTTER;
  // The last first line from which the rest of the text fits the box.
  for (std::size_t first = 0; first < lines.size(); ++first) {
    double below = lines.back().y + lines.back().height() - lines[first].y;
    if (below <= room + 0.5) return static_cast<int>(first) + 1;
  }
  return static_cast<int>(lines.size());
}

void TextField::setBorder(bool v) {
  if (v == border_) return;
  border_ = v;
  invalidate();
}

void TextField::setBorderColor(std::uint32_t rgb) {
  borderColor_ = rgb & 0xFFFFFF;
  invalidate();
}

void TextField::setBackground(bool v) {
  if (v == background_) return;
  background_ = v;
  invalidate();
}

void TextField::setBackgroundColor(std::uint32_t rgb) {
  backgroundColor_ = rgb & 0xFFFFFF;
  invalidate();
}

void TextField::setType(const std::string& type) {
  std::string next = type == INPUT ? INPUT : DYNAMIC;
  if (next == type_) return;
  type_ = next;
  invalidate();
}

std::optional<std::string> TextField::restrict() const {
  if (!edit_.restriction()) return std::nullopt;
  return edit_.restriction()->pattern();
}

void TextField::setDisplayAsPassword(bool v) {
  if (v == password_) return;
  password_ = v;
  invalidate();
}

int TextField::caretIndex() const {
  return static_cast<int>(Unicode::utf16IndexOfCodePoint(edit_.text(), edit_.caret()));
}

void TextField::setCaretIndex(int units) {
  edit_.setCaret(Unicode::codePointIndexOfUtf16(edit_.text(), std::max(0, units)));
  pictureStale_ = true;
  contentChanged();
}

// The mask has one character for each code point, so a caret index into edit_ is also valid in the
// masked layout.
std::u32string TextField::shownText() const {
  if (!password_) return edit_.text();
  return std::u32string(edit_.text().size(), MASK);
}

const TextLayout& TextField::layout() const {
  if (!layout_) {
    double inner = std::max(0.0, boxWidth_ - 2 * GUTTER);
    // When the box takes its width from the text, lines are aligned within the text's own width.
    // Aligning them in the old box would leave them misplaced once fitBox() changes it.
    bool fitsWidth = autoSize_ != AUTO_SIZE_NONE && !wordWrap_;
    layout_.emplace(shownText(), format_, TextLayout::Box{inner, inner, wordWrap_}, spans_);
    if (fitsWidth) layout_->alignIn(layout_->textWidth());
  }
  return *layout_;
}

// The layout must be dropped before fitBox() runs, since fitBox() measures the text through
// layout() and would otherwise fit the box to the old text.
void TextField::invalidate() {
  layout_.reset();
  pictureStale_ = true;
  fitBox();
  contentChanged();
}

// Writes the box fields directly instead of calling setWidth() and setHeight(), which would
// invalidate again; fitting_ turns away a nested call. Empty text still gets the height of one
// line.
void TextField::fitBox() {
  if (autoSize_ == AUTO_SIZE_NONE || fitting_) return;
  fitting_ = true;
  const TextLayout& l = layout();
  double height = (edit_.text().empty() ? l.lineHeight() : l.textHeight()) + 2 * GUTTER;
  if (!wordWrap_) {
    double width = l.textWidth() + 2 * GUTTER;
    // When the width goes from 100 to 60, grow is -40: a centred field moves right by 20 and a
    // right-aligned one by 40, which holds the centre or the right edge in place.
    double grow = width - boxWidth_;
    if (autoSize_ == AUTO_SIZE_CENTER) setX(x() - grow / 2);
    if (autoSize_ == AUTO_SIZE_RIGHT) setX(x() - grow);
    boxWidth_ = width;
  }
  boxHeight_ = height;
  fitting_ = false;
}

bool TextField::focused() const {
  auto s = stage();
  return type_ == INPUT && s && s->focus().get() == this;
}

std::shared_ptr<BitmapData> TextField::picture() const {
  // Comparing the focus with the last drawing catches a caret that must appear or vanish even when
  // nothing marked the picture stale.
  if (pictureStale_ || drawnWithCaret_ != focused()) repaint();
  return picture_;
}

void TextField::repaint() const {
  pictureStale_ = false;
  drawnWithCaret_ = focused();
  int w = std::clamp(static_cast<int>(std::ceil(boxWidth_)), 0, MAX_PICTURE_SIDE);
  int h = std::clamp(static_cast<int>(std::ceil(boxHeight_)), 0, MAX_PICTURE_SIDE);
  if (w == 0 || h == 0) {
    picture_.reset();
    return;
  }
  // The bitmap is reused while its size holds, so a pointer obtained earlier from picture() shows
  // the new drawing too. This is also why the whole area is filled before the text is drawn.
  if (!picture_ || picture_->width() != w || picture_->height() != h)
    picture_ = std::make_shared<BitmapData>(w, h, true, 0u);
  ++pictureDraws_;
  PixelSpan span{picture_->mutablePixels().data(), w, h};
  PixelOps::fill(span, background_ ? 0xFF000000u | backgroundColor_ : 0u);
  const TextLayout& l = layout();
  std::size_t first = std::min<std::size_t>(scrollV_ - 1, l.lines().size());
  TextRasterizer::draw(span, l, *format_.color, GUTTER, GUTTER, first);
  if (drawnWithCaret_) {
    CaretBox caret = l.caretAt(std::min(edit_.caret(), l.text().size()));
    // The caret's position is measured from the top of the whole text, so it is moved up by the
    // same shift as the lines.
    double shift = first < l.lines().size() ? l.lines()[first].y : 0;
    PixelOps::fillRect(span, static_cast<int>(std::lround(GUTTER + caret.x)),
                       static_cast<int>(std::lround(GUTTER + caret.y - shift)), 1,
                       static_cast<int>(std::lround(caret.height)), 0xFF000000u | *format_.color);
  }
  // Drawn last so that the frame stays on top of text and caret at the edges.
  if (border_) PixelOps::frame(span, 0xFF000000u | borderColor_);
  picture_->markChanged();
}

void TextField::render(Renderer& renderer, const RenderState& state) {
  auto drawn = picture();
  if (drawn) renderer.drawBitmap(*drawn, state, false);
}

// The bounds are the box, whatever the text's extent, so an empty field still has an area.
Rectangle TextField::localContentBounds(bool) const {
  return {0, 0, boxWidth_, boxHeight_};
}

void TextField::onTextInput(Event& event) {
  auto* typed = dynamic_cast<TextEvent*>(&event);
  // Runs at the lowest priority, so a listener that prevented the default has already done so by
  // now.
  if (!typed || event.target() != this || type_ != INPUT || event.isDefaultPrevented()) return;
  if (edit_.type(typed->text())) playerChanged();
}

void TextField::onKeyDown(Event& event) {
  auto* key = dynamic_cast<KeyboardEvent*>(&event);
  if (!key || event.target() != this || type_ != INPUT || event.isDefaultPrevented()) return;
  bool changed = false;
  switch (key->keyCode()) {
    case Keyboard::BACKSPACE:
      changed = edit_.backspace();
      break;
    case Keyboard::DELETE:
      changed = edit_.deleteForward();
      break;
    case Keyboard::ENTER:
      // Enter goes through type() like other input, so maxChars applies to it as well.
      changed = multiline() && edit_.type("\n");
      break;
    case Keyboard::LEFT:
      edit_.moveCaret(-1);
      break;
    case Keyboard::RIGHT:
      edit_.moveCaret(1);
      break;
    case Keyboard::HOME:
      edit_.caretHome();
      break;
    case Keyboard::END:
      edit_.caretEnd();
      break;
    default:
      // Other keys leave without a redraw.
      return;
  }
  // Caret moves, and deletions with nothing to delete, come to the other branch: they redraw but
  // dispatch no change event.
  if (changed) {
    playerChanged();
  } else {
    scrollToCaret();
    pictureStale_ = true;
    contentChanged();
  }
}

void TextField::onPointerDown(Event& event) {
  auto* press = dynamic_cast<MouseEvent*>(&event);
  if (!press || event.target() != this || type_ != INPUT) return;
  const TextLayout& l = layout();
  std::size_t first = std::min<std::size_t>(scrollV_ - 1, l.lines().size() - 1);
  double shift = l.lines().empty() ? 0 : l.lines()[first].y;
  // Undoes the offsets used in drawing: the gutter is taken off and the scrolled height added,
  // which gives a point in the layout's own coordinates.
  edit_.setCaret(l.indexAt(press->localX() - GUTTER, press->localY() - GUTTER + shift));
  pictureStale_ = true;
  contentChanged();
}

void TextField::playerChanged() {
  // What the player types has no spans to keep in step with.
  spans_.clear();
  // The order matters: scrollToCaret() measures the new layout, and listeners of the change event
  // then see the text, box and scroll position already updated.
  invalidate();
  scrollToCaret();
  Event change(Event::CHANGE, true);
  dispatchEvent(change);
}

void TextField::scrollToCaret() {
  const TextLayout& l = layout();
  if (l.lines().empty()) return;
  CaretBox caret = l.caretAt(edit_.caret());
  // Finds the caret's line as the last one that starts at or above it.
  int line = 0;
  while (line + 1 < static_cast<int>(l.lines().size()) && l.lines()[line + 1].y <= caret.y) ++line;
  int first = scrollV_ - 1;
  // Scrolls by the least needed. A caret above the view makes its line the first; one below moves
  // the first line down until it fits. With lines of 20, room for 60 and the caret on the fifth
  // line, scrollV_ goes from 1 to 3.
  if (line < first) first = line;
  double room = boxHeight_ - 2 * GUTTER;
  while (first < line && caret.y + caret.height - l.lines()[first].y > room + 0.5) ++first;
  if (first + 1 != scrollV_) {
    scrollV_ = first + 1;
    pictureStale_ = true;
  }
}

Value TextField::getProperty(const std::string& name) const {
  if (name == "text") return text();
  if (name == "width") return width();
  if (name == "height") return height();
  if (name == "textColor") return static_cast<double>(textColor());
  if (name == "scrollV") return scrollV_;
  if (name == "textWidth") return textWidth();
  if (name == "textHeight") return textHeight();
  if (name == "length") return length();
  return InteractiveObject::getProperty(name);
}

bool TextField::setProperty(const std::string& name, const Value& value) {
  if (name == "text") {
    setText(value.toString());
  } else if (name == "width") {
    setWidth(value.toNumber());
  } else if (name == "height") {
    setHeight(value.toNumber());
  } else if (name == "textColor") {
    double n = value.toNumber();
    // The cast through a signed 64-bit integer lets negative numbers wrap: -1 becomes 0xFFFFFFFF,
    // which setTextColor() masks to 0xFFFFFF.
    setTextColor(std::isnan(n) ? 0 : static_cast<std::uint32_t>(static_cast<std::int64_t>(n)));
  } else if (name == "scrollV") {
    double n = value.toNumber();
    setScrollV(std::isnan(n) ? 1 : static_cast<int>(n));
  } else {
    return InteractiveObject::setProperty(name, value);
  }
  return true;
}

bool TextField::hasProperty(const std::string& name) const {
  // Width and height are not listed, so the base class answers for them.
  for (const char* known : {"text", "textColor", "scrollV", "textWidth", "textHeight", "length"})
    if (name == known) return true;
  return InteractiveObject::hasProperty(name);
}

}  // namespace platform
