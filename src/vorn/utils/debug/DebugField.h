#pragma once

#include <string>

#include "platform/Sprite.h"
#include "vorn/utils/debug/IDebugField.h"

namespace vorn::utils::debug {

// The on-screen field used until a text display is supplied (Debug::setFieldFactory): it keeps
// the text and draws the field's border, sized by an estimate of the lines the text takes.
class DebugField : public platform::Sprite, public IDebugField {
 public:
  explicit DebugField(const Style& style);
  std::string className() const override { return "vorn.utils.debug::DebugField"; }

  static std::shared_ptr<IDebugField> create(const Style& style);

  std::shared_ptr<platform::DisplayObject> display() override;
  std::string text() const override { return text_; }
  void setText(std::string_view text) override;
  void appendText(std::string_view text) override;
  double fieldHeight() const override;
  const Style& style() const { return style_; }

 private:
  int lineCount() const;
  void redraw();

  Style style_;
  std::string text_;
};

}  // namespace vorn::utils::debug
