#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// A short gain label in gold ("Exp" with a signed amount, a step, a rate gain); its text is kept
// in `data` and shown once built.
class ExpItem : public Item {
 public:
  std::string className() const override { return "cc.vyx.velisse.item::ExpItem"; }

  void setValue(const std::string& text);
  const TextPtr& text() const { return text_; }

 protected:
  void init() override;

 private:
  TextPtr text_;
};

}  // namespace cc::vyx::velisse::item
