#pragma once

#include <string>
#include <vector>

#include "cc/vyx/velisse/data/ObjectBase.h"

namespace cc::vyx::velisse::data {

// One touch zone of the girl, built by the touch screen from its tables: its type, what a touch
// is worth, the touches counted, and its outline as coordinate texts, x and y by turns, y
// counted up from the bottom of the screen.
class TouchData : public ObjectBase {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::TouchData"; }

  std::int32_t type() const { return type_; }
  void setType(std::int32_t type) { type_ = type; }
  std::int32_t value() const { return value_; }
  void setValue(std::int32_t value) { value_ = value; }
  std::int32_t count() const { return count_; }
  void setCount(std::int32_t count) { count_ = count; }
  const std::vector<std::string>& area() const { return area_; }
  void setArea(std::vector<std::string> area) { area_ = std::move(area); }

  void dispose() override {
    area_.clear();
    ObjectBase::dispose();
  }

 private:
  std::int32_t type_ = 0;
  std::int32_t value_ = 0;
  std::int32_t count_ = 0;
  std::vector<std::string> area_;
};

using TouchDataPtr = std::shared_ptr<TouchData>;

}  // namespace cc::vyx::velisse::data
