#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cc/vyx/velisse/item/kit/AlertWinItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "platform/core/Event.h"
#include "platform/core/Value.h"

namespace cc::vyx::velisse::item {

// The message box: a framed dialog with a one-line title across the top and a wrapping body
// below it. `data` holds the texts `title` and `text`; set on a built box it replaces both at
// once, set before the build they wait for it.
class AlertTip : public AlertWinItem {
 public:
  static constexpr int WIDTH = 500;
  static constexpr int HEIGHT = 300;
  static constexpr std::uint32_t COLOR = 0xFFFFFF;

  AlertTip(int w, int h, int state = 0) : AlertTip(w, h, state, COLOR) {}
  std::string className() const override { return "cc.vyx.velisse.item::AlertTip"; }

  // A new 500 x 300 box with data {title, text}, not yet shown: the caller places it (modal and
  // centred). A handler given here hears the box's "close" (detail 1 for OK, 0 for close).
  static std::shared_ptr<AlertTip> show(const std::string& text, const std::string& title = "",
                                        int state = 1,
                                        const platform::Listener& closeHandler = nullptr);

  void setData(const platform::Value& value) override;
  const TextPtr& titleText() const { return title_; }
  const TextPtr& bodyText() const { return body_; }

  // A text field of a record: a JSON object's member read as text, else the object's property.
  static std::string textOf(const platform::Value& data, std::string_view key);
  // {title, text} as a record.
  static platform::Value record(const std::string& title, const std::string& text);
  // Gives a new dialog its {title, text} record and its close handler, if any: the message boxes
  // and the tips that are shown as they are.
  static void prepare(AlertWinItem& box, const std::string& text, const std::string& title,
                      const platform::Listener& closeHandler);
  // The texts of the tips, in white, added to `box` (a dialog `boxWidth` wide) showing `text`:
  // a one-line text centred across the dialog at `y` (titles, count lines), and a wrapping area
  // `areaWidth` x `areaHeight`, its lines centred, the area centred across the dialog at `y`.
  static TextPtr addCentredLine(Item& box, double boxWidth, double size, double y,
                                const std::string& text);
  static TextPtr addCentredArea(Item& box, double boxWidth, double areaWidth, double areaHeight,
                                double size, double y, const std::string& text);

 protected:
  AlertTip(int w, int h, int state, std::uint32_t color);
  void init() override;

 private:
  void showTexts();

  int w_;
  std::uint32_t color_;
  TextPtr title_;
  TextPtr body_;
};

using AlertTipPtr = std::shared_ptr<AlertTip>;

}  // namespace cc::vyx::velisse::item
