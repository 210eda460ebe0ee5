#pragma once

#include "cc/vyx/velisse/data/AbilitysData.h"
#include "cc/vyx/velisse/data/ApsData.h"
#include "cc/vyx/velisse/data/CurrencysData.h"
#include "cc/vyx/velisse/data/ExpListData.h"
#include "cc/vyx/velisse/data/PropListData.h"

namespace cc::vyx::velisse::data {

// Everything an activity can cost or give. The parts are created with the bundle and never
// replaced, so callers may keep references to them.
class CommonData : public ObjectBase {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::CommonData"; }

  double rate() const { return rate_; }
  const ApsDataPtr& aps() const { return aps_; }
  const ExpListDataPtr& exps() const { return exps_; }
  const CurrencysDataPtr& currencys() const { return currencys_; }
  const PropListDataPtr& props() const { return props_; }
  const AbilitysDataPtr& abilitys() const { return abilitys_; }
  std::int32_t tiredPoint() const { return tiredPoint_; }
  void setTiredPoint(std::int32_t tiredPoint) { tiredPoint_ = tiredPoint; }

  // Empties the parts so a kept bundle starts the next reply from nothing; rate and tired
  // points stay.
  void initialize() override;
  void dispose() override;
  // A reply's `need` or `reward` object: `rate`, `ap`, `gf_ability_exp`, `currency`, `goods`.
  // Goods append to the props already held; amounts are overwritten only for the types named.
  void parse(const Json& data) override;

 private:
  double rate_ = 1;
  ApsDataPtr aps_ = std::make_shared<ApsData>();
  ExpListDataPtr exps_ = std::make_shared<ExpListData>();
  CurrencysDataPtr currencys_ = std::make_shared<CurrencysData>();
  PropListDataPtr props_ = std::make_shared<PropListData>();
  std::int32_t tiredPoint_ = 0;
  AbilitysDataPtr abilitys_ = std::make_shared<AbilitysData>();
};

using CommonDataPtr = std::shared_ptr<CommonData>;

}  // namespace cc::vyx::velisse::data
