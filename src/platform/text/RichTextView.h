#pragma once

#include <string>

#include "platform/text/TextField.h"
#include "platform/text/TextFormat.h"

namespace platform {

// A read-only view of running text, such as a line of dialogue: it wraps, cannot be selected and
// takes no pointer input. After each append or resize its last line is in view.
class RichTextView : public TextField {
 public:
  explicit RichTextView(const TextFormat& format = {});
  std::string className() const override { return "platform::RichTextView"; }

  void setSize(double width, double height);
  void clear();
  void appendText(const std::string& utf8);

 private:
  void showEnd();
};

}  // namespace platform
