#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"
#include "vorn/core/basic/IDisplayable.h"
#include "vorn/core/basic/IObject.h"

namespace cc::vyx::velisse::item {

// The game's one text widget: a platform text field shaped by a layout preset (`setType`) and
// styled through a remembered format. Every style setter makes the remembered format the default
// again and puts back the last text set by code, so the whole text takes the style at once
// (and what the player typed is replaced); text() reads what is shown.
class Text : public platform::TextField,
             public vorn::core::basic::IObject,
             public vorn::core::basic::IDisplayable {
 public:
  static constexpr const char* TEXT_LABEL = "text_label";
  static constexpr const char* TEXT_LABEL_CENTER = "text_label_center";
  static constexpr const char* TEXT_LABEL_R = "text_label_r";
  static constexpr const char* TEXT_AREA = "text_area";
  static constexpr const char* TEXT_AREA_CENTER = "text_area_center";
  static constexpr const char* CENTER = "center";
  static constexpr const char* TEXT_PASS = "text_pass";
  static constexpr const char* DEFAULT_FONT = "宋体";

  Text();

  std::string className() const override { return "cc.vyx.velisse.item::Text"; }

  // A preset changes only what it names; "center" and "text_area_center" write their alignment
  // into the remembered format, where the next style setter applies it. Any other value is the
  // field's own kind ("input", "dynamic").
  void setType(const std::string& value);
  const std::string& type() const { return platform::TextField::type(); }

  void setSize(double value);
  void setColor(std::uint32_t rgb);
  void setBold(bool value);
  // Nothing: the platform's default font.
  void setFont(const std::optional<std::string>& name);
  void setLeading(double value);
  void setLetterSpacing(double value);
  const platform::TextFormat& format() const { return format_; }

  // Remembered, then shown.
  void setText(const std::string& utf8);
  // The outline: a glow whose blur is fixed from the size at this moment. Negative removes it.
  void setBColor(std::int64_t rgb);
  // Editable and touch-taking, or display only.
  void setInput(bool value);
  // UTF-16 units; 0 or less is no limit.
  void setMaxLength(int units);
  int maxLength() const { return maxChars(); }
  // Single characters and ranges ("A-Za-z0-9_+-*/"); nothing allows everything.
  void setAllowedChars(const std::optional<std::string>& pattern);
  std::optional<std::string> allowedChars() const { return restrict(); }

  // Detaches the text and disposes it.
  void remove() override;
  // Removes the outline and drops the format.
  void dispose() override;

  // The outline's blur for a font size.
  static double outlineBlur(double fontSize);

 private:
  void applyFormat();

  platform::TextFormat format_;
  std::string text_;
};

using TextPtr = std::shared_ptr<Text>;

}  // namespace cc::vyx::velisse::item
