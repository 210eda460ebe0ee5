#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "cc/vyx/velisse/data/DialogData.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "platform/text/RichTextView.h"

namespace cc::vyx::velisse::item {

// The story dialogue box: a frame, a name plate, an optional portrait and the line, typed on the
// frame pump one character for each whole 60 ms since the previous step (a step comes only after
// more than 60 ms; the rest of the time is dropped). A tap while typing shows the whole line; a
// tap on a complete line turns input off and sends "dialog_next", after which taps reach nothing
// until the owner sets the next record.
class DialogItem : public AlertItem {
 public:
  static constexpr const char* DIALOG_NEXT = "dialog_next";
  static constexpr std::uint32_t STEP_MS = 60;
  static constexpr double HEIGHT = 200;

  DialogItem();
  std::string className() const override { return "cc.vyx.velisse.item::DialogItem"; }

  const data::DialogDataPtr& dialog() const { return dialog_; }
  void setDialog(data::DialogDataPtr value);
  // Shows the record's line from its start.
  void showItem();
  // Sends "dialog_next" whatever the state.
  void next();

  // The typing step; the box reads the framework clock itself.
  void run(int interval = 0) override;

  bool complete() const { return complete_; }
  const std::string& line() const { return line_; }
  // Shown UTF-16 units while typing.
  std::size_t typed() const { return typed_; }
  // The portrait's picture path for an icon: digits alone whose number is above 0.
  static std::optional<std::string> portraitPath(const std::string& icon);

  const std::shared_ptr<platform::RichTextView>& lineView() const { return lineView_; }
  const ImagePtr& portrait() const { return portrait_; }
  const ImagePtr& plate() const { return plate_; }
  const TextPtr& nameText() const { return name_; }
  const ButtonPtr& arrow() const { return arrow_; }

  void dispose() override;

 protected:
  void init() override;

 private:
  void tapped();
  void showLine(std::size_t units);
  void finishLine();
  void setInput(bool on);

  double w_;
  data::DialogDataPtr dialog_;
  std::u32string text_;
  std::string line_;
  std::size_t length_ = 0;
  std::size_t typed_ = 0;
  std::uint32_t lastStep_ = 0;
  bool complete_ = false;
  bool built_ = false;

  Scale9GridPtr frame_;
  ImagePtr plate_;
  ImagePtr portrait_;
  TextPtr name_;
  std::shared_ptr<platform::RichTextView> lineView_;
  ButtonPtr arrow_;
};

using DialogItemPtr = std::shared_ptr<DialogItem>;

}  // namespace cc::vyx::velisse::item
