#pragma once

#include <memory>
#include <string>
#include <utility>

#include "cc/vyx/velisse/ui/IUI.h"
#include "platform/display/DisplayObjectContainer.h"
#include "vorn/ui/containers/View.h"
#include "vorn/utils/opers/Queue.h"

namespace cc::vyx::velisse::ui {

// The base of every screen, popup and widget of the game: a framework view that observes model
// records and takes server replies. It owns the queue its current presentation runs in.
class UI : public vorn::ui::containers::View, public IUI {
 public:
  UI() = default;

  std::string className() const override { return "cc.vyx.velisse.ui::UI"; }

  // The view's dispose (children, listeners), then the queue: a running presentation stops
  // with its screen.
  void dispose() override;

  // The screen id the screen or popup was opened for; 0 until the navigator sets it.
  int cid() const { return cid_; }
  void setCid(int value) { cid_ = value; }

  // Handed over: the UI disposes it with itself.
  const vorn::utils::opers::QueuePtr& queue() const { return queue_; }
  void setQueue(vorn::utils::opers::QueuePtr value) { queue_ = std::move(value); }

  void readDatas(int, const platform::Value&) override {}
  void request() override {}
  void update(const std::shared_ptr<vorn::utils::Observable>& = nullptr,
              const platform::Value& = {}) override {}

  // A root screen: an object cannot add itself to a parent while it is being constructed, so
  // the screen is constructed, added to `main` (reaching the stage, so init() runs when `main`
  // is on it) and returned, all before the caller sets its cid.
  template <class C, class... Args>
  static std::shared_ptr<C> create(const std::shared_ptr<platform::DisplayObjectContainer>& main,
                                   Args&&... args) {
    auto screen = std::make_shared<C>(std::forward<Args>(args)...);
    if (main) main->addChild(screen);
    return screen;
  }

 protected:
  // Puts a screen or widget that runs per frame on the frame pump (leaves it with `false`). One
  // that is not runnable is left alone, and a disposed one never goes back on.
  void pump(bool on);

 private:
  int cid_ = 0;
  vorn::utils::opers::QueuePtr queue_;
};

using UIPtr = std::shared_ptr<UI>;

}  // namespace cc::vyx::velisse::ui
