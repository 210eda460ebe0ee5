#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/AlertWinItem.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "platform/core/Event.h"
#include "platform/core/Value.h"

namespace cc::vyx::velisse::item {

// The confirmation before the girl takes a job: title and text, the first "{name}" of the text
// made the job's name and that name drawn in its own look. It sends nothing; the caller acts on
// OK (detail 1).
class AlertWorkedTip : public AlertWinItem {
 public:
  static constexpr int WIDTH = 500;
  static constexpr int HEIGHT = 300;
  // The job's name stands out: green, size 30, in the sans face.
  static constexpr std::uint32_t NAME_COLOR = 0x00FF00;
  static constexpr double NAME_SIZE = 30;
  static constexpr const char* NAME_FONT = "黑体";

  AlertWorkedTip(int w, int h, int state = 0) : AlertWinItem(w, h, state), w_(w) {}
  std::string className() const override { return "cc.vyx.velisse.item::AlertWorkedTip"; }

  // A new 500 x 300 tip with data {title, text}; `data` is an object whose `id` is the job id
  // ("sys_job"). Not yet placed: the caller pops it, modal and centred.
  static std::shared_ptr<AlertWorkedTip> show(const std::string& text, const platform::Value& data,
                                              const std::string& title = "", int state = 1,
                                              const platform::Listener& closeHandler = nullptr);

  // The job the tip asks about; 0 without one.
  std::int32_t jobId() const { return jobId_; }
  const TextPtr& titleText() const { return title_; }
  const TextPtr& bodyText() const { return body_; }

  // The text with its first "{name}" made `name`, and where the name went in UTF-16 units
  // (begin, end); an empty range when there is no placeholder or the name is empty.
  struct Named {
    std::string text;
    int begin = 0;
    int end = 0;
  };
  static Named named(const std::string& text, const std::string& name);

 protected:
  void init() override;

 private:
  int w_;
  std::int32_t jobId_ = 0;
  TextPtr title_;
  TextPtr body_;
};

using AlertWorkedTipPtr = std::shared_ptr<AlertWorkedTip>;

}  // namespace cc::vyx::velisse::item
