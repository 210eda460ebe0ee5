#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/item/kit/ActionItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Layer.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/item/touch/LpItem.h"
#include "cc/vyx/velisse/item/touch/TouchItem.h"
#include "platform/core/EventDispatcher.h"
#include "platform/geom/Point.h"

namespace platform {
class Stage;
}

namespace cc::vyx::velisse::item {

// The girl's standing model, full screen, to be touched. Zones on her body (polygons of
// "sys_touch_area") are worth what the start row of "sys_touch" gives them: a tap or a stroke on
// a zone makes her react, happily when the zone is worth more than 0, and moves an affection
// counter that lives only here. Each row of "sys_touch" names her motions, sounds and camera and
// the next row, entered after a reaction once the counter reaches that row's need_value.
//
// Presses count only inside a zone (the model layer is hit where its zones are); a press is
// followed on the model layer, so leaving every zone ends it as a release does. A stroke sums
// the squared lengths of its moves of more than 5 units; more than 10000 within the pressed zone
// is a long stroke, and sliding into another zone ends the gesture at once.
class TouchGirlItem : public Item {
 public:
  static constexpr const char* START_ROW = "1_1_1";
  static constexpr double MODEL_SCALE = 0.8;
  static constexpr double MOVE_SQ = 25;
  static constexpr double LONG_STROKE_SQ = 10000;

  // Press states.
  static constexpr int IDLE = 0;
  static constexpr int PRESSED = 1;
  static constexpr int STROKING = 2;

  TouchGirlItem();
  std::string className() const override { return "cc.vyx.velisse.item::TouchGirlItem"; }

  const LayerPtr& modelLayer() const { return modelLayer_; }
  const ActionItemPtr& model() const { return model_; }
  const LayerPtr& zoneLayer() const { return zoneLayer_; }
  const std::vector<TouchItemPtr>& zones() const { return zones_; }
  const LpItemPtr& counterItem() const { return lp_; }
  const TextPtr& pointerLabel() const { return pointerLabel_; }
  const ButtonPtr& zoneButton() const { return zoneButton_; }

  const std::string& row() const { return row_; }
  std::int32_t counter() const { return counter_; }
  int state() const { return state_; }
  bool pressing() const { return pressing_; }
  bool reacting() const { return reacting_; }
  double strokeSum() const { return strokeSum_; }

  // The zone under a stage point, the later zone where zones overlap; none outside them.
  TouchItemPtr zoneAt(const platform::Point& stagePoint) const;

  void dispose() override;

 private:
  enum class Reaction { Tap, ShortStroke, LongStroke };

  std::string cell(const std::string& column) const;
  std::string areaCell(const std::string& column) const;
  void buildZones();
  void applyCamera();
  void playWaiting();

  void onPress(platform::Event& event);
  void onMove(platform::Event& event);
  void onRelease(platform::Event& event);
  void onMotionEnd();
  void follow(bool on);
  void react(Reaction reaction);

  LayerPtr modelLayer_;
  ActionItemPtr model_;
  LayerPtr zoneLayer_;
  std::vector<TouchItemPtr> zones_;
  LpItemPtr lp_;
  TextPtr pointerLabel_;
  ButtonPtr zoneButton_;

  std::string row_ = START_ROW;
  std::int32_t counter_ = 0;
  int state_ = IDLE;
  platform::Point press_;
  platform::Point last_;
  double strokeSum_ = 0;
  bool pressing_ = false;
  bool reacting_ = false;
  bool loaded_ = false;

  platform::Listener move_;
  platform::Listener release_;
  std::weak_ptr<platform::Stage> stage_;
  platform::Listener stageMove_;
};

using TouchGirlItemPtr = std::shared_ptr<TouchGirlItem>;

}  // namespace cc::vyx::velisse::item
