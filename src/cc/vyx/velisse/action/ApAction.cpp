/*
 * Reads the energy offer from the configuration when built; when the reply arrives it takes the
 * price from the purse at once and queues the chips that show the exchange.
 */
#include "cc/vyx/velisse/action/ApAction.h"

#include <charconv>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/action/ChipSteps.h"
#include "cc/vyx/velisse/action/Purse.h"

namespace cc::vyx::velisse::action {

namespace {

// The whole text must be a number that fits: "12" gives 12, while "12a", an empty text or an
// overflow gives 0.
int wholeNumber(std::string_view text) {
  int out = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (error != std::errc() || end != text.data() + text.size()) return 0;
  return out;
}

}  // namespace

ApAction::ApAction() : offer_(currentOffer()) {}

// "60_100" gives 60 energy for 100 gold, and "60" gives 60 for nothing.
ApAction::Offer ApAction::parseOffer(std::string_view cell) {
  auto at = cell.find('_');
  if (at == std::string_view::npos) return {wholeNumber(cell), 0};
  return {wholeNumber(cell.substr(0, at)), wholeNumber(cell.substr(at + 1))};
}

ApAction::Offer ApAction::currentOffer() {
  return parseOffer(Common::getConfigValue("sys_role", "1", "max_normal_ap"));
}

void ApAction::readDatas(int cmd, const platform::Value& data) {
  RecordingAction<ApAction>::readDatas(cmd, data);
  ChipSteps::Steps steps;
  if (offer_.gold > 0) {
    Purse::change(2, -offer_.gold);
    ChipSteps::goldSpend(steps, offer_.gold);
  }
  ChipSteps::singleGain(steps, "ui/icon/ap_1.png", offer_.ap, {"tween_ap", ChipSteps::apX()});
  start(std::move(steps));
}

}  // namespace cc::vyx::velisse::action
