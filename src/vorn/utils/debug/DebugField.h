#pragma once

#include <string>

#include "platform/text/TextField.h"
#include "vorn/utils/debug/IDebugField.h"

namespace vorn::utils::debug {

// The on-screen field of the diagnostics channel: a platform text field styled as the channel
// asks, growing downwards with its text.
class DebugField : public platform::TextField, public IDebugField {
 public:
  explicit DebugField(const Style& style);
  std::string className() const override { return "vorn.utils.debug::DebugField"; }

  static std::shared_ptr<IDebugField> create(const Style& style);

  std::shared_ptr<platform::DisplayObject> display() override;
  std::string text() const override { return platform::TextField::text(); }
  void setText(std::string_view text) override;
  void appendText(std::string_view text) override;
  double fieldHeight() const override;
  const Style& style() const { return style_; }

 private:
  Style style_;
};

}  // namespace vorn::utils::debug
