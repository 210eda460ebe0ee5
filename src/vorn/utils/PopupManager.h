#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/BitmapFilter.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Sprite.h"
#include "platform/geom/Point.h"
#include "vorn/ui/AlignMode.h"
#include "vorn/utils/design/Singleton.h"

namespace vorn::utils {

namespace opers {
class Queue;
}

// The one manager of the popup layer. It places each popup by a placement keyword and an
// offset, puts it on top of the popup layer, keeps the stack of open modal popups, switches the
// application layer's input off while any is open, can leave only the topmost modal popup
// interactive, and removes one popup or all of them.
//
// Neither layer nor any popup is owned here: the root owns its layers and the popup layer its
// popups. Close handling follows each popup leaving the stage, however that happens.
class PopupManager final : public design::Singleton {
 public:
  PopupManager();
  std::string className() const override { return "vorn.utils::PopupManager"; }

  static std::shared_ptr<PopupManager> getInstance() {
    return Singleton::getInstance<PopupManager>();
  }
  // getInstance()->registerLayers(application, popupLayer).
  static void initialize(const std::shared_ptr<platform::DisplayObjectContainer>& application,
                         const std::shared_ptr<platform::DisplayObjectContainer>& popupLayer);
  // The layer whose input is switched off while modal popups are open, and where popups go.
  void registerLayers(const std::shared_ptr<platform::DisplayObjectContainer>& application,
                      const std::shared_ptr<platform::DisplayObjectContainer>& popupLayer);

  std::shared_ptr<platform::DisplayObjectContainer> application() const {
    return application_.lock();
  }
  void setApplication(const std::shared_ptr<platform::DisplayObjectContainer>& layer) {
    application_ = layer;
  }
  std::shared_ptr<platform::DisplayObjectContainer> popupLayer() const {
    return popupLayer_.lock();
  }
  void setPopupLayer(const std::shared_ptr<platform::DisplayObjectContainer>& layer) {
    popupLayer_ = layer;
  }

  bool applicationEnabled() const { return applicationEnabled_; }
  // Sets the application layer's own input and its children's; while disabled it wears
  // applicationDisabledFilters.
  void setApplicationEnabled(bool value);

  // The open modal popups, oldest first.
  std::vector<platform::DisplayObjectPtr> popups() const;
  int popupUpCount() const { return static_cast<int>(popups_.size()); }

  // Only the last modal popup takes input.
  bool autoDisibledBackgroundPopup = false;
  // A popup is placed after it is added instead of before.
  bool setPositionAfterAdd = false;
  std::vector<platform::BitmapFilterPtr> applicationDisabledFilters;
  // The queue queuePopup() uses when given none; its owner drives it.
  std::shared_ptr<opers::Queue> queue;

  // Places obj by `centerMode` (AlignMode) and the offset, adds it on top of the popup layer,
  // gives a framework popup its owner, and with `modal` pushes it on the modal stack.
  platform::DisplayObjectPtr showPopup(const platform::DisplayObjectPtr& obj,
                                       const platform::DisplayObjectPtr& owner = nullptr,
                                       bool modal = false,
                                       const std::string& centerMode = ui::AlignMode::RECT,
                                       std::optional<platform::Point> offest = std::nullopt);
  // Shows obj as showPopup() does when its turn in a queue comes, and holds the queue until it
  // leaves the stage. The step goes to `queue`, else to the manager's queue, else to
  // Queue::defaultQueue() (which nothing drives). Returns obj at once; nothing for no obj.
  platform::DisplayObjectPtr queuePopup(const platform::DisplayObjectPtr& obj,
                                        const platform::DisplayObjectPtr& owner = nullptr,
                                        bool modal = true,
                                        const std::string& centerMode = ui::AlignMode::RECT,
                                        std::optional<platform::Point> offest = std::nullopt,
                                        const std::shared_ptr<opers::Queue>& queue = nullptr);
  // Only for a child of the popup layer: a framework popup gets remove(), anything else is
  // detached.
  void removePopup(const platform::DisplayObjectPtr& obj);
  // Everything in the popup layer goes, also what was added to it directly.
  void removeAllPopup();

  // A container filled with `color` at `alpha` over the stage, directly below v in v's parent,
  // until v leaves the stage. Its own input flag is `mouseEnabled`. Nothing without a parent.
  static std::shared_ptr<platform::Sprite> createTempCover(const platform::DisplayObjectPtr& v,
                                                           std::uint32_t color = 0,
                                                           double alpha = 0.5,
                                                           bool mouseEnabled = false);
  // Switches the owner's input off (and a framework owner's snapshot on, with asBitmap) until v
  // leaves the stage.
  static void lockOwner(const platform::DisplayObjectPtr& v,
                        const std::shared_ptr<platform::DisplayObjectContainer>& owner,
                        bool asBitmap = false);

 private:
  void place(const platform::DisplayObjectPtr& obj, const std::string& centerMode);
  void addOnTop(const platform::DisplayObjectPtr& obj);
  void listenForClose(const platform::DisplayObjectPtr& obj, bool modal);
  void closed(platform::DisplayObject* obj);
  void applyTopmostRule();

  std::weak_ptr<platform::DisplayObjectContainer> application_;
  std::weak_ptr<platform::DisplayObjectContainer> popupLayer_;
  bool applicationEnabled_ = true;
  std::vector<std::weak_ptr<platform::DisplayObject>> popups_;
};

}  // namespace vorn::utils
