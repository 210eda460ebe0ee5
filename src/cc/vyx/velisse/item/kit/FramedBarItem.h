#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/BarColorItem.h"
#include "cc/vyx/velisse/item/kit/Item.h"

namespace cc::vyx::velisse::item {

// A 246 x 7 banded bar in the frame "ui/item/item_exp_bar_2.png", built when it first reaches
// the stage. Its "complete" is the inner bar's, after the percent was taken over from it.
class FramedBarItem : public Item {
 public:
  std::string className() const override { return "cc.vyx.velisse.item::FramedBarItem"; }

  virtual std::int32_t percent() const = 0;
  virtual void setPercent(std::int32_t value) = 0;
  // The inner bar's animated change; nothing before the build.
  virtual void setToPercent(std::int32_t value);

  // Null before the build.
  const BarColorItemPtr& bar() const { return bar_; }

  platform::Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const platform::Value& value) override;
  bool hasProperty(const std::string& name) const override;

 protected:
  FramedBarItem(double width, std::uint32_t color);

  void init() override;
  // The inner bar is there: the remembered percent goes to it.
  virtual void built() = 0;

  std::int32_t percent_ = 0;

 private:
  std::uint32_t color_;
  BarColorItemPtr bar_;
};

}  // namespace cc::vyx::velisse::item
