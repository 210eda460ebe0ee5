/*
 * Checks how a MovieClip moves between frames, by direct navigation and by playing on the shared
 * MainLoop, and what it shows and calls on arrival. Each test builds a small movie whose pictures
 * have known colours, moves the clip, then reads its frame number, label or children. Playing
 * clips advance only when a test runs a frame, so the results do not depend on time.
 */
#include "platform/display/MovieClip.h"

#include <gtest/gtest.h>

#include "platform/core/MainLoop.h"
#include "support/TestMovies.h"

using namespace platform;

namespace {

// Reads the lowest child, which is where the clip puts its own picture. Gives 0 when that child is
// not a bitmap or has no data, so a missing picture fails the comparison instead of crashing.
std::uint32_t shownColour(const MovieClip& clip) {
  auto bitmap = std::dynamic_pointer_cast<Bitmap>(clip.getChildAt(0));
  return bitmap && bitmap->bitmapData() ? bitmap->bitmapData()->getPixel32(0, 0) : 0;
}

}  // namespace

TEST(MovieClip, NavigatesByNumberAndLabel) {
  auto clip = testmovies::clip(6, {{2, "walk"}, {5, "sit"}}, 6);
  EXPECT_EQ(clip->totalFrames(), 6);
  EXPECT_EQ(clip->currentFrame(), 1);
  EXPECT_FALSE(clip->isPlaying());
  EXPECT_EQ(clip->currentLabel(), "") << "no label before the first labelled frame";
  EXPECT_EQ(shownColour(*clip), testmovies::colour(0));

  struct Step {
    std::function<void()> move;
    int frame;
    const char* label;
  };
  // The steps build on each other, each starting at the frame the one before left. An unknown
  // label leaves the clip on 5, numbers out of range are clamped (99 to 6, -3 to 1), and prevFrame
  // and nextFrame stop at the ends. A label holds until the next one, so frame 4 still reads
  // "walk" and frame 6 "sit".
  const Step steps[] = {
      {[&] { clip->gotoAndStop("sit"); }, 5, "sit"},
      {[&] { clip->gotoAndStop("nothing"); }, 5, "sit"},
      {[&] { clip->prevFrame(); }, 4, "walk"},
      {[&] { clip->gotoAndStop(99); }, 6, "sit"},
      {[&] { clip->nextFrame(); }, 6, "sit"},
      {[&] { clip->gotoAndStop(-3); }, 1, ""},
      {[&] { clip->prevFrame(); }, 1, ""},
      {[&] { clip->nextFrame(); }, 2, "walk"},
  };
  for (const auto& step : steps) {
    step.move();
    EXPECT_EQ(clip->currentFrame(), step.frame);
    EXPECT_EQ(clip->currentLabel(), step.label);
    // Frames count from 1 and colours from 0: frame 5 shows colour 4.
    EXPECT_EQ(shownColour(*clip), testmovies::colour(step.frame - 1));
    EXPECT_EQ(clip->numChildren(), 1);
  }
}

TEST(MovieClip, PlaysOneFramePerStageFrameAndWraps) {
  auto clip = testmovies::clip(3, {}, 3);
  clip->play();
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    MainLoop::instance().runFrame();
    seen.push_back(clip->currentFrame());
  }
  // The clip starts on 1, so the first stage frame already moves it to 2; after 3 it wraps to 1.
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 1, 2}));
  // Moves from 2 to 3 and also ends playback, so the stage frame below must leave the clip on 3.
  clip->nextFrame();
  EXPECT_FALSE(clip->isPlaying());
  MainLoop::instance().runFrame();
  EXPECT_EQ(clip->currentFrame(), 3);
  clip->gotoAndPlay(1);
  EXPECT_TRUE(clip->isPlaying());
  MainLoop::instance().runFrame();
  EXPECT_EQ(clip->currentFrame(), 2);
  clip->stop();
}

TEST(MovieClip, FrameCallsRunOnArrivalAndMayStopOrRemoveThemselves) {
  auto clip = testmovies::clip(4);
  std::vector<int> calls;
  // The clip stores this callable, so capturing a shared_ptr would form a cycle and the clip would
  // never be freed.
  std::weak_ptr<MovieClip> weak = clip;
  clip->addFrameScript(3, [&calls, weak] {
    auto c = weak.lock();
    calls.push_back(c->currentFrame());
    c->stop();
    // Clears the slot whose callable is running at this moment; the clip has to survive that.
    c->addFrameScript(3, nullptr);
  });
  clip->addFrameScript(2, [&calls] { calls.push_back(2); });
  clip->gotoAndStop(2);
  clip->gotoAndStop(2);  // already shown: runs nothing
  EXPECT_EQ(calls, (std::vector<int>{2}));
  clip->play();
  // The first frame arrives at 3, where the call stops the clip; the other two must neither move
  // it nor run the call again.
  for (int i = 0; i < 3; ++i) MainLoop::instance().runFrame();
  EXPECT_EQ(calls, (std::vector<int>{2, 3}));
  EXPECT_FALSE(clip->isPlaying());
  EXPECT_EQ(clip->currentFrame(), 3);
  clip->gotoAndStop(1);
  clip->gotoAndStop(3);  // the call removed itself
  EXPECT_EQ(calls, (std::vector<int>{2, 3}));

  // A call on the frame gotoAndPlay arrives at has the last word.
  clip->addFrameScript(4, [weak] { weak.lock()->stop(); });
  clip->gotoAndPlay(4);
  EXPECT_FALSE(clip->isPlaying());
}

TEST(MovieClip, PlacesPicturesUnderTheOwnersChildren) {
  MovieFile movie = testmovies::movie(1, {}, 2);
  // Frame 2 is empty and frame 3 places two pictures, while frame 1 comes from the helper.
  movie.frames.push_back({"", {}});
  MovieFile::Placement a, b;
  a.image = 0, b.image = 1, b.x = 4, b.y = 2, b.scaleX = 2, b.alpha = 0.5, b.rotation = 90;
  movie.frames.push_back({"", {a, b}});
  auto clip = testmovies::clip(movie);
  auto mine = std::make_shared<Sprite>();
  clip->addChild(mine);
  clip->gotoAndStop(2);
  EXPECT_EQ(clip->numChildren(), 1) << "an empty frame";
  clip->gotoAndStop(3);
  // The placed pictures take indexes 0 and 1 in placement order, and the child added by the owner
  // moves up to 2.
  ASSERT_EQ(clip->numChildren(), 3);
  EXPECT_EQ(clip->getChildAt(2), mine);
  auto second = clip->getChildAt(1);
  EXPECT_EQ(std::vector<double>(
                {second->x(), second->y(), second->scaleX(), second->alpha(), second->rotation()}),
            std::vector<double>({4, 2, 2, 0.5, 90}));
  // A clip without a movie is one empty frame that holds what it is given.
  auto other = std::make_shared<MovieClip>(nullptr, std::vector<BitmapDataPtr>{});
  EXPECT_EQ(other->totalFrames(), 1);
}

TEST(MovieClip, APlaySetDuringAFrameMovesFromTheNextOne) {
  auto clip = testmovies::clip(3);
  auto& loop = MainLoop::instance();
  // The hook starts playback in the middle of a frame, and that same frame must not advance the
  // clip yet.
  auto hook = loop.addHook(MainLoop::Phase::Io, [&] { clip->play(); });
  loop.runFrame();
  loop.removeHook(hook);
  EXPECT_EQ(clip->currentFrame(), 1) << "frame 1 is drawn once";
  loop.runFrame();
  EXPECT_EQ(clip->currentFrame(), 2);
  clip->stop();
}
