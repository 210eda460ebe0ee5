#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/MovieItem.h"
#include "cc/vyx/velisse/ui/StartUpScreen.h"

namespace cc::vyx::velisse::ui {

// Loads the configuration, the server load list and every table behind the loading animation,
// then restores the saved server choice and account and opens the start screen.
class LoadUI : public StartUpScreen {
 public:
  LoadUI() = default;
  std::string className() const override { return "cc.vyx.velisse.ui::LoadUI"; }

  // The loading's percentage; the screen shows the animation alone.
  void setProgress(std::int32_t value) { progress_ = value; }
  std::int32_t progress() const { return progress_; }
  const item::MovieItemPtr& movie() const { return movie_; }

 protected:
  void init() override;

 private:
  void startLoading();
  static void onLoaded();

  item::MovieItemPtr movie_;
  std::int32_t progress_ = 0;
};

}  // namespace cc::vyx::velisse::ui
