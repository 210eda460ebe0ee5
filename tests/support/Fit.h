#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Stage.h"
#include "platform/text/TextField.h"
#include "support/ScreenFinding.h"

namespace testsupport {

// Whether a screen at rest fits together:
// - every text shows all its lines and characters inside its field, and what it inks lies
//   inside the stage and inside the panel it sits on (the picture or drawing painted beneath its
//   centre, taken whole: the frame of a popup, the picture of a button); a text of a popup sits
//   on a panel of that popup;
// - no two objects that take taps overlap, but for one holding the other and for catch-alls
//   that take a tap anywhere on the screen;
// - nothing a popup or a screen paints lies outside the stage, but a backdrop (a picture as
//   large as the stage or larger, which its edges cut on purpose).
// Texts and tappables a viewport (a list, a slider) cuts away are not on the screen.
class Fit {
 public:
  static std::vector<ScreenFinding> check(
      const platform::Stage& stage, const std::vector<std::shared_ptr<platform::TextField>>& texts,
      const platform::DisplayObjectContainer* popupLayer, const std::string& screen);

  static std::vector<ScreenFinding> texts(
      const platform::Stage& stage, const std::vector<std::shared_ptr<platform::TextField>>& texts,
      const platform::DisplayObjectContainer* popupLayer, const std::string& screen);
  static std::vector<ScreenFinding> taps(const platform::Stage& stage, const std::string& screen);
  static std::vector<ScreenFinding> popups(const platform::Stage& stage,
                                           const platform::DisplayObjectContainer& popupLayer,
                                           const std::string& screen);
  static std::vector<ScreenFinding> screens(const platform::Stage& stage,
                                            const platform::DisplayObjectContainer* popupLayer,
                                            const std::string& screen);

  // The picture or drawing a text sits on, taken whole; null when nothing is painted under it
  // (or the point it is found at is cut away). It is looked for under the middle of `shown`, the
  // part of the text that is seen (a list's window cuts what scrolled past it), by default under
  // the middle of its ink.
  static platform::DisplayObjectPtr panelOf(const platform::Stage& stage,
                                            const platform::TextField& text,
                                            std::optional<platform::Rectangle> shown = {});
};

}  // namespace testsupport
