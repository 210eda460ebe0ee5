/*
 * Makes the pictures, buttons and texts that the leaderboard popups share, adds each to its owner
 * and returns it for later changes. Centring depends on the current width, so it is done again
 * whenever the content changes: by a "complete" listener for pictures, and by setCentred() for
 * texts.
 */
#include "cc/vyx/velisse/item/ranks/TopLayout.h"

#include <memory>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr double CLOSE_INSET = 70;
constexpr double CLOSE_Y = 10;

void centre(Image& picture, double centreX) {
  // The cast drops the fraction, giving a whole position: a picture 125 wide around 275 goes to
  // 212, not 212.5.
  picture.setX(static_cast<int>(centreX - picture.width() / 2));
}

}  // namespace

ImagePtr TopLayout::centredPicture(Item& owner, const std::string& path, double centreX, double y) {
  auto picture = std::make_shared<Image>();
  picture->setY(y);
  std::weak_ptr<Image> weak = picture;
  // The picture keeps the listener; it holds only a weak link back.
  picture->addEventListener("complete", platform::makeListener([weak, centreX](platform::Event&) {
                              if (auto p = weak.lock()) centre(*p, centreX);
                            }));
  owner.addChild(picture);
  // The listener is already in place here, so a picture that completes during this call is centred
  // as well.
  show(picture, path);
  centre(*picture, centreX);
  return picture;
}

void TopLayout::show(const ImagePtr& picture, const std::string& path) {
  if (!picture) return;
  // An empty path clears the source, so the earlier picture does not stay on show.
  if (path.empty()) {
    picture->setSource({});
    return;
  }
  picture->setSource(utils::AssetFile(Common::getPath(path)));
}

ButtonPtr TopLayout::button(Item& owner, const std::string& path, double x, double y,
                            const platform::Listener& pressed) {
  auto b = std::make_shared<Button>(PictureUtil::image(path));
  b->setX(x);
  b->setY(y);
  b->addEventListener(platform::MouseEvent::CLICK, pressed);
  owner.addChild(b);
  return b;
}

ButtonPtr TopLayout::closeButton(Item& owner, double width) {
  // The listener captures nothing, so the button does not keep its popup alive.
  return button(
      owner, "ui/button/close_1.png", width - CLOSE_INSET, CLOSE_Y,
      platform::makeListener([](platform::Event&) { Navigator::flow(Navigator::CMD_BACK); }));
}

TextPtr TopLayout::centredText(Item& owner, double size, double y) {
  auto t = std::make_shared<Text>();
  t->setType(Text::TEXT_LABEL_CENTER);
  t->setSize(size);
  t->setColor(TEXT_COLOR);
  t->setBColor(OUTLINE);
  t->setY(y);
  owner.addChild(t);
  // Reads the owner's width, which must therefore be set before this call. The text is empty for
  // now; later ones go through setCentred() to stay centred.
  setCentred(t, "", owner.width() / 2);
  return t;
}

void TopLayout::setCentred(const TextPtr& text, const std::string& value, double centreX) {
  if (!text) return;
  // The text is set first, because the next line needs its new width.
  text->setText(value);
  text->setX(static_cast<int>(centreX - text->width() / 2));
}

}  // namespace cc::vyx::velisse::item
