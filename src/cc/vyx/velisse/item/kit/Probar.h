#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/MovieItem.h"

namespace cc::vyx::velisse::item {

// The busy indicator: a small box playing the loading movie at its centre. Shown modal, it
// takes every touch until it is removed; without the movie it is an empty box that still does.
class Probar : public AlertItem {
 public:
  static constexpr double SIZE = 55;
  static constexpr const char* MOVIE = "ui/loading.dbs";

  Probar();
  std::string className() const override { return "cc.vyx.velisse.item::Probar"; }

  const MovieItemPtr& movie() const { return movie_; }

 protected:
  void init() override;

 private:
  MovieItemPtr movie_;
};

using ProbarPtr = std::shared_ptr<Probar>;

}  // namespace cc::vyx::velisse::item
