#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// A top bar counter, 150 x 50: its picture and a number whose `value` the tweening engine can
// drive (as the integer property "value"; every step shown as a whole number). A value set
// before the build waits for it.
class CounterItem : public Item {
 public:
  static constexpr int WIDTH = 150;
  static constexpr int HEIGHT = 50;

  std::string className() const override { return "cc.vyx.velisse.item::CounterItem"; }

  std::int32_t value() const { return value_; }
  void setValue(std::int32_t value);

  platform::Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const platform::Value& value) override;
  bool hasProperty(const std::string& name) const override;

  const TextPtr& label() const { return label_; }

 protected:
  // `centre` puts the number's middle on x 100; otherwise it starts at x 70.
  CounterItem(std::string picture, const char* textType, bool centre);
  void init() override;

 private:
  void showValue();

  std::string picture_;
  const char* textType_;
  bool centre_;
  std::int32_t value_ = 0;
  TextPtr label_;
};

using CounterItemPtr = std::shared_ptr<CounterItem>;

}  // namespace cc::vyx::velisse::item
