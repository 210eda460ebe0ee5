#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/data/JobData.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse::item {

// A tab of the job board: the category's picture, its level and its progress in percent, as
// they stood when the board opened (a later refresh does not change a tab). Tapped as a whole.
class WorkTypeItem : public Item {
 public:
  static constexpr int WIDTH = 160;
  static constexpr int HEIGHT = 150;

  // `index`: the category's place in the role's list.
  WorkTypeItem(int index, const data::JobDataPtr& data);

  std::string className() const override { return "cc.vyx.velisse.item::WorkTypeItem"; }

  int index() const { return index_; }
  std::int32_t id() const { return id_; }
  std::int32_t type() const { return type_; }
  std::int32_t level() const { return level_; }
  std::int32_t percent() const { return percent_; }

  const ImagePtr& picture() const { return picture_; }
  const TextPtr& levelText() const { return levelText_; }
  const TextPtr& percentText() const { return percentText_; }

 protected:
  void init() override;

 private:
  int index_;
  std::int32_t id_;
  std::int32_t type_;
  std::int32_t level_;
  std::int32_t percent_;
  ImagePtr picture_;
  TextPtr levelText_;
  TextPtr percentText_;
};

using WorkTypeItemPtr = std::shared_ptr<WorkTypeItem>;

}  // namespace cc::vyx::velisse::item
