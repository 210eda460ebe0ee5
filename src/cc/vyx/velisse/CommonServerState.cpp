/*
 * Shows a server's load as a coloured word on a text item, testing the heaviest states first; a
 * null text or server changes nothing.
 */
#include <cmath>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/Text.h"

namespace cc::vyx::velisse {

void Common::getServarState(const std::shared_ptr<item::Text>& text,
                            const data::ServerDataPtr& server) {
  if (!text || !server) return;
  // The bounds belong to the lighter state: exactly 5 is still 繁忙 and exactly 2 still 空闲.
  double load = server->burden;
  std::string word;
  std::uint32_t color = 0;
  // No number compares as anything, so it is tested first.
  if (std::isnan(load) || load < 0 || load >= data::ServerData::MAINTENANCE_BURDEN) {
    word = "维护";
    color = 0xCCCCCC;
  } else if (load > 5) {
    word = "爆满";
    color = 0xCC0000;
  } else if (load > 2) {
    word = "繁忙";
    color = 0xCCCC00;
  } else {
    word = "空闲";
    color = 0x00CC00;
  }
  text->setText(word);
  text->setColor(color);
  text->setBColor(SERVER_STATE_OUTLINE);
}

}  // namespace cc::vyx::velisse
