/*
 * Paints an app-sized background with the name centred on it and, when flows_ is set, asks the
 * navigator for the next screen once, on its first frame event.
 */
#include "cc/vyx/velisse/support/StandInUI.h"

#include <algorithm>

#include "cc/vyx/velisse/Navigator.h"
#include "vorn/system/System.h"

namespace velisse_test {

using cc::vyx::velisse::Navigator;

StandInUI::StandInUI(std::string name, bool flows) : name_(std::move(name)), flows_(flows) {}

void StandInUI::init() {
  auto app = vorn::system::System::app();
  // With no app set, the size falls back to 600 by 960.
  double w = app ? app->width() : 600;
  double h = app ? app->height() : 960;
  setSize(w, h);
  graphics().beginFill(0x203040);
  graphics().drawRect(0, 0, w, h);
  graphics().endFill();
  addChild(nameLabel(name_, 32, w, h));
  if (flows_) {
    frame_ = guardedListener([this](platform::Event&) { firstFrame(); });
    addEventListener(platform::Event::ENTER_FRAME, frame_);
  }
}

std::shared_ptr<platform::TextField> StandInUI::nameLabel(const std::string& name, double size,
                                                          double w, double h) {
  auto label = std::make_shared<platform::TextField>();
  label->setDefaultTextFormat(platform::TextFormat(std::nullopt, size, 0xFFFFFF, true));
  label->setAutoSize(platform::TextField::AUTO_SIZE_LEFT);
  // Without a colon, rfind gives npos and adding 1 wraps to 0, keeping the whole name;
  // "a.b::LoadUI" gives "LoadUI".
  label->setText(name.substr(name.rfind(':') + 1));
  // Measured after the text is set, as auto-size follows it; a label wider than the box starts at
  // 0.
  label->setX(std::max(0.0, (w - label->width()) / 2));
  label->setY(std::max(0.0, (h - label->height()) / 2));
  return label;
}

void StandInUI::firstFrame() {
  removeEventListener(platform::Event::ENTER_FRAME, frame_);
  frame_.reset();
  Navigator::flow();
}

void StandInUI::dispose() {
  if (frame_) removeEventListener(platform::Event::ENTER_FRAME, frame_);
  frame_.reset();
  Layer::dispose();
}

}  // namespace velisse_test
