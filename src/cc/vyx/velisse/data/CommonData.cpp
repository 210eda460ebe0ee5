/*
 * Passes each call on to the parts of the bundle, which do the work on their own data.
 */
#include "cc/vyx/velisse/data/CommonData.h"

namespace cc::vyx::velisse::data {

void CommonData::initialize() {
  ObjectBase::initialize();
  aps_->initialize();
  exps_->initialize();
  currencys_->initialize();
  props_->initialize();
  abilitys_->initialize();
}

void CommonData::dispose() {
  aps_->dispose();
  exps_->dispose();
  currencys_->dispose();
  props_->dispose();
  ObjectBase::dispose();
}

void CommonData::parse(const Json& data) {
  Reply::read(data, "rate", rate_, Reply::Rule::Present);
  // Pools and currencies get the whole object because they look up their own key; experience and
  // goods get the value under theirs.
  aps_->parse(data);
  if (const Json* exps = Reply::get(data, "gf_ability_exp")) exps_->parse(*exps);
  currencys_->parse(data);
  if (const Json* goods = Reply::get(data, "goods")) props_->parse(*goods);
}

}  // namespace cc::vyx::velisse::data
