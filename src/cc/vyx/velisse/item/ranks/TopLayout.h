#pragma once

#include <cstdint>
#include <string>

#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "platform/core/Event.h"

namespace cc::vyx::velisse::item {

// What the leaderboard popups share in their layout: pictures kept centred on a line whatever
// picture they show, the close button at the top right, picture buttons and outlined texts.
class TopLayout {
 public:
  TopLayout() = delete;

  static constexpr std::uint32_t TEXT_COLOR = 0xFFEBC5;
  static constexpr std::uint32_t OUTLINE = 0x4D4545;

  // A picture added to `owner`, centred across `centreX` at `y` now and each time it shows a new
  // picture; `path` "" shows none yet.
  static ImagePtr centredPicture(Item& owner, const std::string& path, double centreX, double y);
  // Shows the picture of an asset path ("" none) in a picture made by centredPicture.
  static void show(const ImagePtr& picture, const std::string& path);
  // A picture button added to `owner` at (x, y) whose tap runs `pressed` (a popup passes one of
  // its guarded listeners, so that it stays alive while it runs).
  static ButtonPtr button(Item& owner, const std::string& path, double x, double y,
                          const platform::Listener& pressed);
  // The close button at the top right of a popup `width` wide: a step back.
  static ButtonPtr closeButton(Item& owner, double width);
  // A one-line outlined text centred across the owner's width at `y`.
  static TextPtr centredText(Item& owner, double size, double y);
  // Writes a text and centres it across `centreX` again.
  static void setCentred(const TextPtr& text, const std::string& value, double centreX);
};

}  // namespace cc::vyx::velisse::item
