#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "platform/core/Value.h"

namespace cc::vyx::velisse::item {

// One place of a contest podium: the place's background (the first place's own) and the
// portrait of who holds it; `data` is a ScoreData (none for a place without a score). Built
// when it first reaches the stage; both pictures load in the background.
class NewsItem : public Item {
 public:
  // The portrait shown when nobody is known to hold the place.
  static constexpr std::int32_t DEFAULT_PERSON = 1004;

  NewsItem(int index, const platform::Value& data);

  std::string className() const override { return "cc.vyx.velisse.item::NewsItem"; }

  int index() const { return index_; }
  const ImagePtr& background() const { return background_; }
  // Null when the person has no portrait named.
  const ImagePtr& portrait() const { return portrait_; }

  // The "sys_npc" row whose portrait shows.
  virtual std::int32_t person() const;

 protected:
  void init() override;

 private:
  int index_;
  ImagePtr background_;
  ImagePtr portrait_;
};

using NewsItemPtr = std::shared_ptr<NewsItem>;

}  // namespace cc::vyx::velisse::item
