#pragma once

#include <cmath>
#include <memory>
#include <string>

#include "platform/core/EventDispatcher.h"
#include "platform/core/Object.h"
#include "platform/display/DisplayObjectContainer.h"
#include "vorn/utils/FunctionCall.h"

namespace vorn::ui::layout {

// The base for placing the children of one container by rule: it asks for a layout pass when the
// container or one of its children changes size and hands the area to layoutChildren(), which
// subclasses fill. It does not own its target.
class Layout : public platform::Object {
 public:
  explicit Layout(const std::shared_ptr<platform::DisplayObjectContainer>& target = nullptr,
                  bool isRoot = false);
  ~Layout() override;

  std::string className() const override { return "vorn.ui.layout::Layout"; }

  std::shared_ptr<platform::DisplayObjectContainer> target() const { return target_.lock(); }
  // The layout area is the whole stage.
  bool isRoot() const { return isRoot_; }
  // A child's size change asks for a new layout.
  bool autoLayout = true;
  // Measure after laying out.
  bool enabledMeasureChildren = true;
  // Layout requests are deferred and merged.
  bool delayCall = true;

  // Unbinds from the old target and binds to the new one (none: just unbinds).
  void setTarget(const std::shared_ptr<platform::DisplayObjectContainer>& value,
                 bool isRoot = false);
  void destory() { setTarget(nullptr); }
  void invalidateLayout();
  // Lays the children out in the area now (nothing without a target).
  void vaildLayout();

  platform::Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const platform::Value& value) override;
  bool hasProperty(const std::string& name) const override;

 protected:
  // Places the children in the area; empty here.
  virtual void layoutChildren(double x, double y, double w, double h);
  // Sizes the target when both sizes are numbers (a framework view without events).
  virtual void measureChildren(double width = std::nan(""), double height = std::nan(""));

 private:
  void unbind();
  void listen(const std::shared_ptr<platform::EventDispatcher>& on, const char* type,
              const platform::Listener& listener);

  struct Binding {
    std::weak_ptr<platform::EventDispatcher> on;
    std::string type;
    platform::Listener listener;
  };

  std::weak_ptr<platform::DisplayObjectContainer> target_;
  bool isRoot_ = false;
  std::vector<Binding> bindings_;
  platform::Listener childResized_;
  platform::Listener resized_;
  std::shared_ptr<utils::FunctionCall> call_;
};

using LayoutPtr = std::shared_ptr<Layout>;

}  // namespace vorn::ui::layout
