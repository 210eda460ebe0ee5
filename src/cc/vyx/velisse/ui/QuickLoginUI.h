#pragma once

#include <memory>
#include <string>
#include <utility>

#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/ui/UI.h"

namespace cc::vyx::velisse::ui {

// The start screen: title, version, the server in use (with a button to choose another when
// the list holds several), the sound switch and the way in. Plain builds enter with the quick
// enter button (the saved account, or a new guest) or open the account login; a store build
// enters with a tap anywhere, which starts that store's login.
class QuickLoginUI : public UI {
 public:
  static constexpr int LOGO_WIDTH = 768;
  static constexpr int LOGO_HEIGHT = 260;
  static constexpr int BACK_WIDTH = 768;
  static constexpr int BACK_HEIGHT = 1136;
  static constexpr std::uint32_t NAME_COLOR = 0xFFCC33;
  static constexpr std::uint32_t NAME_OUTLINE = 0x3D1F0A;

  explicit QuickLoginUI(const std::shared_ptr<platform::DisplayObjectContainer>& main = nullptr);
  std::string className() const override { return "cc.vyx.velisse.ui::QuickLoginUI"; }

  // Shows the server in use (after the server choice closes).
  void update(const std::shared_ptr<vorn::utils::Observable>& observable = nullptr,
              const platform::Value& key = {}) override;

  // Whether the build enters through the quick enter and account login buttons.
  static bool plainBuild();
  // Has the asset cache decode, on its workers, the pictures this screen shows whatever the
  // servers: started while the start-up waits, they are there when the screen opens, which then
  // shows them in its first frame.
  static void preload();
  // The background and the title picture of the account screens, placed for the stage and
  // added to the screen.
  static std::pair<item::ImagePtr, item::ImagePtr> addTitle(UI& screen);

  const item::ButtonPtr& serverButton() const { return serverButton_; }
  const item::TextPtr& versionText() const { return version_; }
  const item::TextPtr& serverName() const { return serverName_; }
  const item::TextPtr& serverState() const { return serverState_; }
  const item::ButtonPtr& quickEnter() const { return quickEnter_; }
  const item::ButtonPtr& userLogin() const { return userLogin_; }
  const item::ImagePtr& enterPicture() const { return enter_; }
  const item::ButtonPtr& soundOn() const { return soundOn_; }
  const item::ButtonPtr& soundOff() const { return soundOff_; }

 protected:
  void init() override;

 private:
  item::ButtonPtr pictureButton(const char* path, double x, double y);
  void showSound();

  item::ImagePtr back_;
  item::ImagePtr logo_;
  item::ButtonPtr serverButton_;
  item::TextPtr version_;
  item::TextPtr serverName_;
  item::TextPtr serverState_;
  item::ButtonPtr quickEnter_;
  item::ButtonPtr userLogin_;
  item::ImagePtr enter_;
  item::ButtonPtr soundOn_;
  item::ButtonPtr soundOff_;
};

}  // namespace cc::vyx::velisse::ui
