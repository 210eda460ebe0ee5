#pragma once

#include "cc/vyx/velisse/data/GameData.h"

namespace cc::vyx::velisse::data {

// One story line for the dialogue box: the speaker (`name`), the line, the "sys_story" row of
// the next line ("0" or empty at the end) and the speaker's npc icon id, from which the dialogue
// box builds the picture's path. The story players fill it; it has no parse of its own.
class DialogData : public GameData {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::DialogData"; }

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  const std::string& next() const { return next_; }
  void setNext(std::string next) { next_ = std::move(next); }
  const std::string& icon() const { return icon_; }
  void setIcon(std::string icon) { icon_ = std::move(icon); }

 private:
  std::string text_;
  std::string next_;
  std::string icon_;
};

using DialogDataPtr = std::shared_ptr<DialogData>;

}  // namespace cc::vyx::velisse::data
