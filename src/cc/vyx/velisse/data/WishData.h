#pragma once

#include "cc/vyx/velisse/data/CurrencyData.h"

namespace cc::vyx::velisse::data {

// One wish box: its id (sent with the wish command) and its price.
class WishData : public ObjectBase {
 public:
  std::string className() const override { return "cc.vyx.velisse.data::WishData"; }

  const CurrencyDataPtr& currency() const { return currency_; }

  void dispose() override;

 private:
  CurrencyDataPtr currency_ = std::make_shared<CurrencyData>();
};

using WishDataPtr = std::shared_ptr<WishData>;

}  // namespace cc::vyx::velisse::data
