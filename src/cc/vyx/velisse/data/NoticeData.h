#pragma once

#include <string>

#include "cc/vyx/velisse/data/ObjectBase.h"

namespace cc::vyx::velisse::data {

// A notice text holder kept by the account.
class NoticeData : public ObjectBase {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::NoticeData"; }

  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

 private:
  std::string text_;
};

using NoticeDataPtr = std::shared_ptr<NoticeData>;

}  // namespace cc::vyx::velisse::data
