#pragma once

#include <string_view>

#include "cc/vyx/velisse/action/Action.h"
#include "cc/vyx/velisse/action/RecordingAction.h"

namespace cc::vyx::velisse::action {

// Gold exchanged for energy: the gold chip rises, then the energy chip flies in. The energy
// itself came with the reply's own energy record.
class ApAction : public Action, public RecordingAction<ApAction> {
 public:
  // What `max_normal_ap` offers: the energy bought and its gold price.
  struct Offer {
    int ap = 0;
    int gold = 0;
  };

  ApAction();
  void readDatas(int cmd, const platform::Value& data) override;

  const Offer& offer() const { return offer_; }
  // "energy_gold": each part a whole number, else 0.
  static Offer parseOffer(std::string_view cell);
  // The offer of "sys_role" row "1".
  static Offer currentOffer();

 private:
  Offer offer_;
};

}  // namespace cc::vyx::velisse::action
