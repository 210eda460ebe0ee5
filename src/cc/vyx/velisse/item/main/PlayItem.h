#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// The main screen's contest button. Given the milliseconds until the contest opens, it counts
// them down from its own clock reading (not from the job's timer) on the frame pump and sends
// "time_complete" once at zero; without a value its time label stays hidden.
class PlayItem : public Item {
 public:
  static constexpr int WIDTH = 110;
  static constexpr int HEIGHT = 150;
  static constexpr const char* PICTURE = "ui/{lang}item/101.png";

  PlayItem();

  std::string className() const override { return "cc.vyx.velisse.item::PlayItem"; }

  std::int32_t value() const { return value_; }
  // Above 0 starts the countdown; 0 or less changes nothing.
  void setValue(std::int32_t ms);

  void run(int interval = 0) override;
  // Leaves the pump, then the view's dispose.
  void dispose() override;

  const TextPtr& label() const { return label_; }
  const ImagePtr& picture() const { return picture_; }

 protected:
  void init() override;

 private:
  void show(std::int64_t left);

  std::int32_t value_ = 0;
  std::uint32_t startedAt_ = 0;
  std::string shown_;
  TextPtr label_;
  ImagePtr picture_;
};

using PlayItemPtr = std::shared_ptr<PlayItem>;

}  // namespace cc::vyx::velisse::item
