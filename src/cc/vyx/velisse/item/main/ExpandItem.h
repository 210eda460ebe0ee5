#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/data/JobData.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// The main screen's button of one special job: the job's icon and, while the job has time left,
// its countdown, read from the job's own timer each frame. Once the time has run out while shown
// the label reads the table's "time out" text and stays.
class ExpandItem : public Item {
 public:
  static constexpr int WIDTH = 116;
  static constexpr int HEIGHT = 150;

  ExpandItem();

  std::string className() const override { return "cc.vyx.velisse.item::ExpandItem"; }

  const data::JobDataPtr& entry() const { return entry_; }
  // The entry already shown changes nothing; another one is shown.
  void setEntry(const data::JobDataPtr& value);
  // A JobData sets the entry; anything else is no entry.
  void setData(const platform::Value& value) override;
  // The entry's countdown; null without an entry.
  data::TimerDataPtr time() const;

  // Reloads the icon and starts the countdown when time is left. The arguments are not read.
  void update(const std::shared_ptr<vorn::utils::Observable>& = nullptr,
              const platform::Value& = {}) override;
  void run(int interval = 0) override;
  void dispose() override;

  const TextPtr& label() const { return label_; }
  const ImagePtr& icon() const { return icon_; }

 protected:
  void init() override;

 private:
  void show(std::int64_t left);

  data::JobDataPtr entry_;
  std::string shown_;
  TextPtr label_;
  ImagePtr icon_;
};

using ExpandItemPtr = std::shared_ptr<ExpandItem>;

}  // namespace cc::vyx::velisse::item
