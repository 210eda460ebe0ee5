#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/InteractiveObject.h"
#include "platform/text/TextEditBuffer.h"
#include "platform/text/TextFormat.h"
#include "platform/text/TextLayout.h"

namespace platform {

// A box of text in one format, stretches of it in formats of their own, drawn into a picture that
// is redrawn only when the text, the format, the box or the caret changed. An "input" field takes
// the focus when pressed and then takes typed text, Backspace, Delete and the arrow keys; each
// change by the player dispatches "change" (changes by code do not). Lengths and indices count
// UTF-16 code units.
class TextField : public InteractiveObject {
 public:
  static constexpr const char* DYNAMIC = "dynamic";
  static constexpr const char* INPUT = "input";
  static constexpr const char* AUTO_SIZE_NONE = "none";
  static constexpr const char* AUTO_SIZE_LEFT = "left";
  static constexpr const char* AUTO_SIZE_CENTER = "center";
  static constexpr const char* AUTO_SIZE_RIGHT = "right";
  // Space between the box's edges and the text.
  static constexpr double GUTTER = 2;
  // What a password field shows for each character: an asterisk, half a Chinese character wide,
  // so a field holds twice as many as it would of full-width dots.
  static constexpr char32_t MASK = U'*';

  TextField();
  std::string className() const override { return "platform::TextField"; }

  std::string text() const;
  // Takes the default format for the whole text; the caret goes to the end.
  void setText(const std::string& utf8);
  void appendText(const std::string& utf8);
  int length() const;

  // The format new text takes; members left unset keep their value.
  const TextFormat& defaultTextFormat() const { return defaultFormat_; }
  void setDefaultTextFormat(const TextFormat& format);
  // The format of the text shown, outside its spans.
  const TextFormat& getTextFormat() const { return format_; }
  // Every character, spans included, takes what the format sets.
  void setTextFormat(const TextFormat& format);
  // A span: the characters [beginIndex, endIndex) (UTF-16 units, clamped to the text; -1 is
  // the end) take the font, size, weight and colour the format sets, over the text's format and
  // over spans set before, until the text is set again or the player edits it. An empty range
  // changes nothing. Alignment, leading and letter spacing stay the whole text's.
  void setTextFormat(const TextFormat& format, int beginIndex, int endIndex = -1);
  // The format the character at a UTF-16 index is drawn in (the text's format past its end).
  TextFormat textFormatAt(int index) const;
  // The spans in force, in code points, in the order they were set.
  const std::vector<FormatSpan>& spans() const { return spans_; }
  std::uint32_t textColor() const { return *format_.color; }
  void setTextColor(std::uint32_t rgb);

  // The box: setting width or height changes the box (so that it shows that wide in the
  // parent), not the scale of the text. boxWidth and boxHeight are in local units.
  void setWidth(double v) override;
  void setHeight(double v) override;
  double boxWidth() const { return boxWidth_; }
  double boxHeight() const { return boxHeight_; }

  bool multiline() const { return edit_.multiline(); }
  void setMultiline(bool v) { edit_.setMultiline(v); }
  bool wordWrap() const { return wordWrap_; }
  void setWordWrap(bool v);
  // "none", "left", "center" or "right": the box fits the text, keeping that edge (or the
  // centre) in place; with wordWrap only the height follows the text. Other values mean "none".
  const std::string& autoSize() const { return autoSize_; }
  void setAutoSize(const std::string& mode);

  double textWidth() const { return layout().textWidth(); }
  double textHeight() const { return layout().textHeight(); }
  int numLines() const { return static_cast<int>(layout().lines().size()); }
  // Where the laid-out lines fall in local units, as drawn from the first line shown: what
  // lies outside the box (less its gutter) is cut off. Empty for no text.
  Rectangle textBounds() const;
  // The first line shown, from 1; maxScrollV is the last value that still fills the box.
  int scrollV() const { return scrollV_; }
  void setScrollV(int line);
  int maxScrollV() const;

  bool border() const { return border_; }
  void setBorder(bool v);
  std::uint32_t borderColor() const { return borderColor_; }
  void setBorderColor(std::uint32_t rgb);
  bool background() const { return background_; }
  void setBackground(bool v);
  std::uint32_t backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(std::uint32_t rgb);
  bool selectable() const { return selectable_; }
  void setSelectable(bool v) { selectable_ = v; }

  // "dynamic" or "input"; anything else is "dynamic".
  const std::string& type() const { return type_; }
  void setType(const std::string& type);
  // Limits on what the player types: UTF-16 units (0: none) and allowed characters.
  int maxChars() const { return edit_.maxChars(); }
  void setMaxChars(int units) { edit_.setMaxChars(units); }
  std::optional<std::string> restrict() const;
  void setRestrict(std::optional<std::string> pattern) { edit_.setRestriction(std::move(pattern)); }
  bool displayAsPassword() const { return password_; }
  void setDisplayAsPassword(bool v);
  // The caret, in UTF-16 units.
  int caretIndex() const;
  void setCaretIndex(int units);

  bool isFocusable() const override { return type_ == INPUT; }
  bool wantsTextInput() const override { return type_ == INPUT; }

  // The field's picture, drawn now when stale; and how many times it has been drawn.
  std::shared_ptr<BitmapData> picture() const;
  std::uint64_t pictureDraws() const { return pictureDraws_; }

  // Also "text", "textColor", "scrollV" and the box's "width" and "height".
  Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const Value& value) override;
  bool hasProperty(const std::string& name) const override;

 protected:
  void render(Renderer& renderer, const RenderState& state) override;
  Rectangle localContentBounds(bool includeStrokes) const override;

 private:
  void listenForInput();
  void onTextInput(Event& event);
  void onKeyDown(Event& event);
  void onPointerDown(Event& event);
  bool focused() const;
  // After every change: drop the layout and picture, and fit the box when it follows the text.
  void invalidate();
  void fitBox();
  void repaint() const;
  void scrollToCaret();
  void playerChanged();
  const TextLayout& layout() const;
  std::u32string shownText() const;

  TextEditBuffer edit_;
  TextFormat defaultFormat_;
  TextFormat format_;
  std::vector<FormatSpan> spans_;
  double boxWidth_ = 100;
  double boxHeight_ = 100;
  bool wordWrap_ = false;
  std::string autoSize_ = AUTO_SIZE_NONE;
  int scrollV_ = 1;
  bool border_ = false;
  std::uint32_t borderColor_ = 0x000000;
  bool background_ = false;
  std::uint32_t backgroundColor_ = 0xFFFFFF;
  bool selectable_ = true;
  std::string type_ = DYNAMIC;
  bool password_ = false;
  bool fitting_ = false;

  mutable std::optional<TextLayout> layout_;
  mutable std::shared_ptr<BitmapData> picture_;
  mutable bool pictureStale_ = true;
  mutable bool drawnWithCaret_ = false;
  mutable std::uint64_t pictureDraws_ = 0;
};

using TextFieldPtr = std::shared_ptr<TextField>;

}  // namespace platform
