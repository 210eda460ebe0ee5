#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/data/EquipData.h"
#include "cc/vyx/velisse/data/GirlData.h"
#include "cc/vyx/velisse/item/kit/ActionItem.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "platform/core/Event.h"

namespace cc::vyx::velisse::item {

// A girl full screen as her animated model in the clothes she wears. After each motion the
// model waits on the application's one sleep timer and then plays her own motion or the next
// one, at random; a wait that a later sleep replaces never comes back.
class GirlInfoItem : public Item {
 public:
  static constexpr double MODEL_SCALE = 0.85;
  static constexpr double MODEL_FROM_BOTTOM = 150;
  static constexpr int IDLE_MS = 20000;

  GirlInfoItem();

  std::string className() const override { return "cc.vyx.velisse.item::GirlInfoItem"; }

  const data::GirlDataPtr& girl() const { return girl_; }
  // Observes the girl instead of the one before and asks her to notify, so the model redraws.
  void setGirl(const data::GirlDataPtr& girl);
  void setData(const platform::Value& value) override;
  // Only the girl's own notifications redraw.
  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;

  const ActionItemPtr& model() const { return model_; }
  // The motion of the clothes; the idle re-play alternates between it and the next one.
  const std::string& baseLabel() const { return baseLabel_; }

  // The clothes: the last worn piece of slot type 1; null when she wears none.
  static data::EquipDataPtr clothes(const data::GirlData& girl);
  // The motion that follows `base` in the model: its first character and its number plus one.
  static std::string nextLabel(const std::string& base, int step);

  // Stops observing the girl; a re-play that falls due later does nothing.
  void dispose() override;

 protected:
  void init() override;

 private:
  void redraw();
  void modelShown();
  void motionEnded();
  void listenForStop();

  data::GirlDataPtr girl_;
  ActionItemPtr model_;
  std::string baseLabel_;
  platform::Listener stopListener_;
};

using GirlInfoItemPtr = std::shared_ptr<GirlInfoItem>;

}  // namespace cc::vyx::velisse::item
