#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "support/ContactSheet.h"
#include "support/ScreenAllowance.h"
#include "support/ScreenFinding.h"

namespace testsupport {

// What every end-to-end walk holds each screen it reaches to, at rest: legibility (Legibility)
// and fit (Fit), measured on the stage as drawn; each screen checked also goes onto the walk's
// contact sheet. It needs only the platform layer, so in-process tests and the two-process
// driver use it alike; taps go through ScreenTap.
//
//   testsupport::ScreenCheck checks({{"fit", "bind", "Image", "why the screen puts it there"}});
//   ASSERT_TRUE(testsupport::tapped(testsupport::ScreenTap::tap(*stage, *bindButton)));
//   ... run frames until the popup has opened and its pictures are in ...
//   EXPECT_TRUE(testsupport::held(checks.check(*stage, "bind popup", popupLayer.get())));
//   ...
//   checks.writeSheet(outputDir / "bind-walk.png");
//
// (`tapped` and `held` are the GoogleTest forms in ScreenExpect.h; the driver prints findings.)
// A check renders the stage once as it stands and a few times more with texts hidden: with a
// renderer of its own (a window, the offscreen GL) the stage draws itself; without one
// (Backend::None) the software renderer draws it into memory.
class ScreenCheck {
 public:
  explicit ScreenCheck(std::vector<ScreenAllowance> allowances = {});

  // The findings on the screen as it stands, less those an allowance covers. `popupLayer` is
  // the layer whose children are popups; without it popups are not told from screens.
  std::vector<ScreenFinding> check(platform::Stage& stage, const std::string& screen,
                                   const platform::DisplayObjectContainer* popupLayer = nullptr);

  // The findings allowances covered so far, for a walk to show.
  const std::vector<ScreenFinding>& allowed() const { return allowed_; }
  const ContactSheet& sheet() const { return sheet_; }
  bool writeSheet(const std::filesystem::path& file) const { return sheet_.write(file); }

  // The stage drawn as it stands, in stage pixels: by the stage's own renderer when it has one,
  // else in memory, where only `part` (when given) is drawn.
  static std::shared_ptr<platform::BitmapData> render(
      platform::Stage& stage, const std::optional<platform::Rectangle>& part = std::nullopt);
  // The texts a player could read: shown, with something to read, not cut away by a viewport.
  static std::vector<std::shared_ptr<platform::TextField>> readableTexts(
      const platform::Stage& stage);
  // Less those a popup opened over them covers: the screen beneath a popup is not what the
  // player reads while it is open, so it is not judged for legibility (its fit still is).
  static std::vector<std::shared_ptr<platform::TextField>> notBehindPopups(
      const std::vector<std::shared_ptr<platform::TextField>>& texts,
      const platform::DisplayObjectContainer* popupLayer);

 private:
  std::vector<ScreenAllowance> allowances_;
  std::vector<ScreenFinding> allowed_;
  ContactSheet sheet_;
};

}  // namespace testsupport
