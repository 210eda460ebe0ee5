#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class DisplayObject;
}

namespace vorn::utils::debug {

// One text field of the diagnostics channel's on-screen layer. The channel only needs these few
// operations, so any text display (the platform's text field, or a stand-in) can serve.
class IDebugField {
 public:
  // How every field looks: left-aligned bold sans 12 point in 0xCC00CC, bordered, word-wrapped,
  // as wide as the application and growing with its text.
  struct Style {
    std::string font = "sans";
    double size = 12;
    bool bold = true;
    std::uint32_t color = 0xCC00CC;
    bool border = true;
    bool wordWrap = true;
    double width = 0;
  };
  using Factory = std::function<std::shared_ptr<IDebugField>(const Style&)>;

  virtual ~IDebugField() = default;

  // What is added to the layer (the field itself for a display object).
  virtual std::shared_ptr<platform::DisplayObject> display() = 0;
  virtual std::string text() const = 0;
  virtual void setText(std::string_view text) = 0;
  virtual void appendText(std::string_view text) = 0;
  // The field's height after its text (it grows with it).
  virtual double fieldHeight() const = 0;
};

}  // namespace vorn::utils::debug
