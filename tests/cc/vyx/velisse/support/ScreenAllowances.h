#pragma once

#include <vector>

#include "support/ScreenAllowance.h"

namespace velisse_test {

// What the screen checks find on purpose: where a screen's own geometry puts a text past its
// panel or two tap areas over each other. Each entry says why, in the screen's terms. Shared by
// the in-process walks and the accounts driver's.
inline std::vector<testsupport::ScreenAllowance> screenAllowances() {
  return {
      {"fit", "main screen", "MainUI/Item/Item/ExpandItem",
       "the right column stands its buttons 140 apart, and each is 150 tall with its countdown "
       "under the picture, so a countdown's last rows lie under the next button's picture"},
      {"fit", "special job", "AlertWorkExpandItem/Button",
       "the single-card popups put their close button at the top right corner, over the card's "
       "corner 32 below the top: a tap there closes rather than takes the job"},
      {"fit", "", "StoryItem/Layer/MovieItem/MovieClip/Bitmap",
       "a story's full-screen movie is 768x1136, made for the tallest screen, and the story "
       "centres "
       "it on the stage: on a 600x960 stage its edges lie past the stage's, and so do the feet of "
       "the figure standing in it"},
      {"legibility", "", "TopItem/TimeItem1",
       "while energy is below its maximum the top bar stands its countdown at x W - 100, y 10, "
       "in the countdown's black 20 px, over the energy counter, whose number is centred 100 into "
       "a counter starting at g + 300 + 2g: the countdown's text lies on the counter's number and "
       "the bar's dark frame"},
  };
}

}  // namespace velisse_test
