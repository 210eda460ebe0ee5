#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "platform/core/Value.h"
#include "vorn/data/ArrayList.h"

namespace platform {
class Stage;
}

namespace cc::vyx::velisse::item {

// The base of the news popups. Its children take no input. Once armed by setClick(), any tap
// anywhere on the stage closes it (detail 0); every armed popup listens by itself, so one tap
// closes them all.
class AlertNewsItem : public AlertItem {
 public:
  // A headline cell: the text before the first "_", the colour index after it (0 without one).
  struct Headline {
    std::string text;
    std::int32_t index = 0;
  };

  // `row` is the "sys_news" row shown, kept as the popup's data.
  explicit AlertNewsItem(vorn::data::ArrayListPtr row = nullptr);

  std::string className() const override { return "cc.vyx.velisse.item::AlertNewsItem"; }

  // Arms the close on a tap: at once when on the stage, else when it first reaches it. A tap
  // whose dispatch is already under way when the popup is armed (the one whose handler armed
  // it) does not close it.
  void setClick();
  bool clickArmed() const { return armed_; }
  // Whether it is listening to the stage now.
  bool listening() const { return !stage_.expired(); }

  // Stops listening to the stage.
  void dispose() override;

  static Headline headline(const std::string& cell);
  // A news line: preset "text_label", the system font, the style of `size` and the colour of the
  // cell's index; `named` fills the player's and girl's names, each cut to four characters.
  static TextPtr headlineText(const std::string& cell, std::int32_t size, bool bold, bool named);
  // A cell of the "sys_news" row this popup shows ("" when missing).
  std::string cell(const std::string& column) const;
  const vorn::data::ArrayListPtr& row() const { return row_; }

 protected:
  void init() override;
  // Builds the content, once, when the popup first reaches the stage.
  virtual void build() {}

 private:
  void listen();
  void stopListening();

  vorn::data::ArrayListPtr row_;
  bool armed_ = false;
  std::weak_ptr<platform::Stage> stage_;
  platform::Listener early_;
  platform::Listener onStage_;
};

using AlertNewsItemPtr = std::shared_ptr<AlertNewsItem>;

}  // namespace cc::vyx::velisse::item
