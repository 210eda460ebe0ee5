/*
 * Checks a holder that shows one movie at a time, given as a clip, a class, bytes, a cache entry
 * or a location. A ready clip shows inside setSource(), whereas bytes and files go through a
 * loader and finish on a later frame, so loadOn() runs frames until another event has come. Failed
 * or empty sources leave the current movie in place. The last test covers CGItem, which wraps such
 * a holder and replaces it whole for a new source.
 */
#include "cc/vyx/velisse/item/kit/MovieItem.h"

#include <gtest/gtest.h>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/item/kit/CGItem.h"
#include "cc/vyx/velisse/support/ItemFixture.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/core/ErrorEvent.h"
#include "support/TestMovies.h"
#include "vorn/utils/ClassRegistry.h"

using cc::vyx::velisse::Common;
using cc::vyx::velisse::item::CGItem;
using cc::vyx::velisse::item::MovieItem;
using cc::vyx::velisse::utils::AssetFile;

namespace {

struct Events {
  int complete = 0;
  int ioError = 0;
  std::string errorText;
  void listen(MovieItem& item) {
    item.addEventListener(platform::Event::COMPLETE,
                          platform::makeListener([this](platform::Event&) { ++complete; }));
    item.addEventListener(platform::ErrorEvent::IO_ERROR,
                          platform::makeListener([this](platform::Event& e) {
                            // The event is counted even if it is of another type; the text is
                            // taken only when the cast succeeds.
                            ++ioError;
                            if (auto* error = dynamic_cast<platform::ErrorEvent*>(&e))
                              errorText = error->text();
                          }));
  }
  // Counts both outcomes, so a wait on it ends whether the load succeeds or fails.
  int total() const { return complete + ioError; }
};

// The number of frames also serves as a mark by which a test can tell which movie was loaded.
std::shared_ptr<platform::Bytes> movieBytes(int frames) {
  return std::make_shared<platform::Bytes>(testmovies::bytes(testmovies::movie(frames)));
}

class MovieItemTest : public velisse_test::ItemFixture {
 protected:
  // The caller passes the number of events seen so far, and the wait ends with the next one. A
  // number that is too low would return at once, before the load has ended.
  void loadOn(MovieItem&, Events& events, int before) {
    frameUntil([&] { return events.total() > before; });
  }
};

}  // namespace

TEST_F(MovieItemTest, AMovieGivenDirectlyShowsAsItStandsInsideTheSetter) {
  auto playing = testmovies::clip(5);
  // Starts the clip in mid-play, to show that the holder leaves the state of a given clip alone:
  // it stays on frame 3 and keeps playing.
  playing->gotoAndPlay(3);
  auto item = std::make_shared<MovieItem>();
  Events events;
  events.listen(*item);
  item->setSource(playing);
  EXPECT_EQ(events.complete, 1);
  EXPECT_EQ(item->clip(), playing);
  EXPECT_EQ(item->getChildAt(0), playing);
  EXPECT_TRUE(playing->isPlaying()) << "not stopped";
  EXPECT_EQ(playing->currentFrame(), 3);

  // Given at construction it shows too; nobody could have listened yet.
  auto still = testmovies::clip(2);
  auto played = std::make_shared<MovieItem>(still, true);
  EXPECT_EQ(played->clip(), still);
  EXPECT_TRUE(still->isPlaying()) << "isPlay plays it";

  // A class of the registry, by itself or by name, whose instance is a movie.
  auto cls = std::make_shared<vorn::utils::Class>("test.movies::Spinner");
  cls->factory([](const vorn::utils::Class::Arguments&) { return testmovies::clip(4); });
  vorn::utils::ClassRegistry::registerClass(cls);
  item->setSource(std::string("test.movies::Spinner"));
  // The name is found in the registry and an instance is made without a load, so the second event
  // is there at once.
  EXPECT_EQ(events.complete, 2);
  EXPECT_EQ(item->clip()->totalFrames(), 4);
  // The new movie takes the place of the old one instead of being laid over it.
  EXPECT_EQ(item->numChildren(), 1);
  EXPECT_FALSE(playing->isPlaying()) << "the previous movie is stopped";
  auto other = std::make_shared<vorn::utils::Class>("test.movies::NotAMovie");
  other->factory(
      [](const vorn::utils::Class::Arguments&) { return std::make_shared<platform::Sprite>(); });
  vorn::utils::ClassRegistry::registerClass(other);
  item->setSource(vorn::utils::ClassPtr(other));
  frame();
  // Neither complete nor ioError is sent, and the spinner stays; a caller waiting for an event
  // would wait in vain.
  EXPECT_EQ(events.total(), 2) << "an instance that is no movie shows nothing";
  EXPECT_EQ(item->clip()->totalFrames(), 4);
}

TEST_F(MovieItemTest, BytesLoadOnALaterFrameOntoTheirFirstFrame) {
  for (bool isPlay : {false, true}) {
    auto item = std::make_shared<MovieItem>(MovieItem::Source{}, isPlay);
    Events events;
    events.listen(*item);
    item->setSource(movieBytes(6));
    // Nothing may be sent inside the setter: loading needs at least one frame.
    EXPECT_EQ(events.total(), 0);
    loadOn(*item, events, 0);
    ASSERT_EQ(events.complete, 1);
    auto clip = item->clip();
    ASSERT_TRUE(clip);
    // The clip changes parents when it is loaded, so it hangs under the item and not under the
    // loader.
    EXPECT_EQ(clip->parent(), item->contentPane()) << "moved out of the loader's root";
    EXPECT_EQ(clip->currentFrame(), 1);
    EXPECT_EQ(clip->isPlaying(), isPlay);
    frame();
    // One frame later a playing clip has gone from 1 to 2, while a stopped one is still on 1.
    EXPECT_EQ(clip->currentFrame(), isPlay ? 2 : 1);
    item->dispose();
    EXPECT_FALSE(item->clip());
    // The local pointer keeps the clip alive past dispose(), so it can be seen that the item
    // stopped it and did not merely drop it.
    EXPECT_FALSE(clip->isPlaying());
  }
}

TEST_F(MovieItemTest, ANewSourceDuringALoadAbandonsIt) {
  auto item = std::make_shared<MovieItem>();
  Events events;
  events.listen(*item);
  item->setSource(movieBytes(3));
  // Replaces the load before any frame has run, so the first one is still under way.
  item->setSource(movieBytes(7));
  loadOn(*item, events, 0);
  // Gives the abandoned load time to report. One event and seven frames show that the three-frame
  // movie never arrived.
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(events.complete, 1);
  EXPECT_EQ(item->clip()->totalFrames(), 7);

  // Bad bytes: the loader's error, passed on; the movie shown stays.
  auto shown = item->clip();
  // The data begins like a movie but breaks off, so it is the loader that fails. One event has
  // been seen already, hence the 1 in the wait below.
  item->setSource(std::make_shared<platform::Bytes>(platform::Bytes{'D', 'B', 'S', '1', 0}));
  loadOn(*item, events, 1);
  EXPECT_EQ(events.ioError, 1);
  EXPECT_FALSE(events.errorText.empty());
  EXPECT_EQ(item->clip(), shown);
  EXPECT_EQ(item->getChildAt(0), shown);

  // Nothing keeps the movie too.
  item->setSource({});
  EXPECT_EQ(item->clip(), shown);
}

TEST_F(MovieItemTest, CacheEntriesLoadOnceUntilSetAgainAfterNothing) {
  putAsset("ui/spin.dbs", testmovies::bytes(testmovies::movie(3)));
  auto entry = AssetFile(Common::getPath("ui/spin.dbs"));
  auto item = std::make_shared<MovieItem>();
  Events events;
  events.listen(*item);
  item->setSource(entry);
  // Setting the same entry again during its load must not start a second one; the ten extra frames
  // would reveal another event.
  item->setSource(entry);
  loadOn(*item, events, 0);
  for (int i = 0; i < 10; ++i) frame();
  EXPECT_EQ(events.complete, 1);
  EXPECT_EQ(entry->useCount(), 1) << "one read of the data";

  // An empty source keeps the movie on show but makes the item forget the entry, so the same entry
  // then loads afresh and completes again.
  item->setSource({});
  item->setSource(entry);
  loadOn(*item, events, 1);
  EXPECT_EQ(events.complete, 2);

  // A missing file: an entry without data shows nothing and sends nothing.
  auto shown = item->clip();
  // Unlike bad bytes, an entry without data gives no ioError, so the total stays at 2.
  item->setSource(AssetFile(Common::getPath("ui/missing.dbs")));
  for (int i = 0; i < 20; ++i) frame();
  EXPECT_EQ(events.total(), 2);
  EXPECT_EQ(item->clip(), shown);
}

TEST_F(MovieItemTest, ALocationIsConfinedToTheApplicationsFolders) {
  putAsset("ui/box_1.dbs", testmovies::bytes(testmovies::movie(2)));
  auto item = std::make_shared<MovieItem>();
  Events events;
  events.listen(*item);
  item->setSource(std::string("ui/box_1.dbs"));
  loadOn(*item, events, 0);
  EXPECT_EQ(events.complete, 1);
  // The same file is now given in the form built by getPath() with both flags, and has to load
  // just as the short path did.
  item->setSource(Common::getPath("ui/box_1.dbs", Common::READ_PATH | Common::URL_PATH));
  loadOn(*item, events, 1);
  EXPECT_EQ(events.complete, 2);

  // Outside the folders: refused, reported as a failed load on a later frame.
  auto valid = testmovies::bytes(testmovies::movie(2));
  // The file outside holds a valid movie, so a failure can come only from its location and not
  // from its contents.
  put(application_.parent_path() / "outside.dbs", std::string(valid.begin(), valid.end()));
  for (std::string refused :
       {std::string("../../outside.dbs"), (application_.parent_path() / "outside.dbs").string()}) {
    int before = events.ioError;
    item->setSource(refused);
    // The refusal is not reported inside the setter. It arrives on a later frame, so callers
    // handle it like any other failed load.
    EXPECT_EQ(events.ioError, before);
    loadOn(*item, events, events.total());
    EXPECT_EQ(events.ioError, before + 1) << refused;
  }
  EXPECT_EQ(events.complete, 2);
}

TEST_F(MovieItemTest, TheResultFrameBuildsAPlayingHolderOnTheStage) {
  auto frameItem = std::make_shared<CGItem>();
  EXPECT_EQ(frameItem->width(), 492);
  EXPECT_EQ(frameItem->height(), 388);
  // The holder exists only once the frame is on the stage, so cg() must be checked for null before
  // that.
  EXPECT_FALSE(frameItem->cg());
  stage->addChild(frameItem);
  auto cg = frameItem->cg();
  ASSERT_TRUE(cg);
  EXPECT_TRUE(cg->isPlay());
  EXPECT_DOUBLE_EQ(cg->scaleX(), 0.88);
  EXPECT_DOUBLE_EQ(cg->scaleY(), 0.89);
  EXPECT_EQ(cg->x(), 2);
  EXPECT_EQ(cg->y(), 1);
  Events events;
  events.listen(*cg);
  cg->setSource(movieBytes(4));
  loadOn(*cg, events, 0);
  EXPECT_TRUE(cg->clip()->isPlaying());
  // A new source clears the movie shown: nothing leaves the frame empty, not the old movie.
  frameItem->setSource(cc::vyx::velisse::item::MovieItem::Source{});
  ASSERT_TRUE(frameItem->cg());
  // The whole holder is exchanged, so a pointer or listener kept from an earlier cg() belongs to
  // the detached one. The replacement gets the same scale and play setting.
  EXPECT_NE(frameItem->cg(), cg);
  EXPECT_FALSE(frameItem->cg()->clip());
  EXPECT_EQ(cg->parent(), nullptr);
  EXPECT_TRUE(frameItem->cg()->isPlay());
  EXPECT_DOUBLE_EQ(frameItem->cg()->scaleX(), 0.88);
  frameItem->dispose();
  EXPECT_FALSE(frameItem->cg());
}
