/*
 * Checks that SoundManager starts, finds, stops and finishes playbacks, and that it calls each
 * completion function when it should. The fixture writes a short tone file, puts the mixer on
 * clock timing and moves a manual clock, so the end of a playback falls at a known millisecond. A
 * frame must run for sound data to arrive and another, after the clock has moved, for the end to
 * be noticed. The playback list and the sound switch are reached through static calls and so are
 * shared between tests.
 */
#include "vorn/media/SoundManager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/io/Files.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/TestAudio.h"

using platform::MainLoop;
using platform::SoundMixer;
using vorn::media::SoundManager;

namespace {

constexpr double kToneMs = 100;

// Playbacks timed on a hand-driven clock: the test driver's device (or none) ends each playback
// at its start time plus its length.
class SoundManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SoundMixer::setTiming(SoundMixer::Timing::Clock);
    // The process id in the folder name keeps test processes that run side by side from deleting
    // each other's files.
    dir = std::filesystem::temp_directory_path() / ("velisse-sound-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    tone = (dir / "tone.wav").string();
    auto bytes = testaudio::wav(kToneMs);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // a test can open the tone.
    std::ofstream(tone, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  void TearDown() override {
    // Playbacks are ended before the folder goes, so no sound is still using the tone file when it
    // is deleted.
    SoundManager::getInstance()->dispose();
    SoundMixer::stopAll();
    std::filesystem::remove_all(dir);
  }

  // Runs a frame at `ms` on the clock.
  void frameAt(double ms) {
    // The argument is a point in time and not a step: with the clock at 1000, frameAt(1295)
    // advances it by 295. It should not lie before the current time.
    clock.advance(ms - clock.now());
    MainLoop::instance().runFrame();
  }
  // Starts a playback of the tone file and lets its data arrive at time 0.
  std::shared_ptr<platform::SoundChannel> playTone(int loops = 0, int* ends = nullptr) {
    // The pointer is captured by value, but the counter behind it belongs to the caller and must
    // live until the playback has ended or been stopped.
    auto channel = SoundManager::play(tone, loops, 1, 0.5, [ends] {
      if (ends) ++*ends;
    });
    // This frame does not move the clock. It only lets the data arrive, so the playback's length
    // counts from the current time.
    frameAt(clock.now());
    return channel;
  }

  platform::ManualClock clock;
  std::filesystem::path dir;
  std::string tone;
};

}  // namespace

TEST_F(SoundManagerTest, LoopCountsGiveTheNumberOfPlaysInAll) {
  struct Case {
    int loops;
    int plays;
  };
  // Counts 0 and 1 both mean a single play, and 3 means three in all, not three repeats after the
  // first. For 3 plays of 100 ms the checks fall at 295 ms, still playing, and at 305 ms, ended.
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{3, 3}}) {
    SCOPED_TRACE(c.loops);
    clock.advance(1000);
    double start = clock.now();
    int ends = 0;
    ASSERT_TRUE(playTone(c.loops, &ends));
    frameAt(start + c.plays * kToneMs - 5);
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(SoundManager::contains(tone));
    frameAt(start + c.plays * kToneMs + 5);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(SoundManager::contains(tone));
    // Running on to ten tone lengths would expose a further loop or a second call of the
    // completion function.
    frameAt(start + 10 * kToneMs);
    EXPECT_EQ(ends, 1);
  }
}

TEST_F(SoundManagerTest, ANegativeCountLoopsUntilStopped) {
  for (bool all : {false, true}) {
    SCOPED_TRACE(all);
    int ends = 0;
    ASSERT_TRUE(playTone(-1, &ends));
    // The clock jumps by 100,000 ms in a single frame, and an endless playback must survive that
    // as well.
    frameAt(clock.now() + 1000 * kToneMs);
    EXPECT_TRUE(SoundManager::contains(tone));
    if (all)
      SoundManager::stopAll();
    else
      SoundManager::stop(tone);
    EXPECT_FALSE(SoundManager::contains(tone));
    frameAt(clock.now() + 1000 * kToneMs);
    // Being stopped is not a natural end, so the function stays uncalled after either way of
    // stopping.
    EXPECT_EQ(ends, 0);
  }
}

TEST_F(SoundManagerTest, StopEndsTheOldestMatchingPlaybackWithoutItsFunction) {
  int ends = 0;
  auto older = playTone(0, &ends);
  auto newer = playTone(0, &ends);
  ASSERT_TRUE(older && newer);
  // Both playbacks match the same text, and a call takes out just one of them, the one started
  // first.
  SoundManager::stop(tone);
  EXPECT_FALSE(older->playing());
  EXPECT_TRUE(newer->playing());
  EXPECT_TRUE(SoundManager::contains(tone));
  EXPECT_EQ(SoundManager::size(), 1u);
  frameAt(clock.now() + 2 * kToneMs);
  EXPECT_EQ(ends, 1);  // the newer one's natural end only
  EXPECT_EQ(SoundManager::size(), 0u);
}

TEST_F(SoundManagerTest, TheSwitchGatesNewPlaybacksOnly) {
  auto playing = playTone(-1);
  SoundManager::setIsSound(false);
  // While the switch is off, play returns a null channel and adds nothing to the list, but the
  // looping playback goes on.
  EXPECT_FALSE(SoundManager::play(tone));
  EXPECT_EQ(SoundManager::size(), 1u);
  EXPECT_TRUE(playing->playing());
  SoundManager::stopAll();
  EXPECT_FALSE(SoundManager::play(tone));
  EXPECT_FALSE(SoundManager::contains(tone));
  // The switch is not tied to one playback, so it has to be turned on again before play can give a
  // channel.
  SoundManager::setIsSound(true);
  EXPECT_TRUE(SoundManager::play(tone));
}

TEST_F(SoundManagerTest, VolumeAndPanAreSetOnTheChannelWithThePanRightOfCentreByDefault) {
  auto channel = SoundManager::play(tone);
  ASSERT_TRUE(channel);
  EXPECT_EQ(channel->soundTransform(), (platform::SoundTransform{1, 0.5}));
  auto quiet = SoundManager::play(tone, 0, 0.25, -1);
  EXPECT_EQ(quiet->soundTransform(), (platform::SoundTransform{0.25, -1}));
}

TEST_F(SoundManagerTest, SourcesOfEveryKindPlayAndMatchByKind) {
  // A file URL, compressed bytes and a sound object.
  const std::string url = platform::Files::urlOf(tone);
  auto bytes = testaudio::mp3(20);
  auto sound = platform::Sound::fromBytes(testaudio::wav(kToneMs));
  int ends = 0;
  auto count = [&ends] { ++ends; };
  ASSERT_TRUE(SoundManager::play(url, 0, 1, 0.5, count));
  ASSERT_TRUE(SoundManager::play(bytes, 0, 1, 0.5, count));
  ASSERT_TRUE(SoundManager::play(sound, 0, 1, 0.5, count));
  EXPECT_TRUE(SoundManager::contains(url));
  EXPECT_FALSE(SoundManager::contains(tone));  // a path and its URL are different texts
  EXPECT_TRUE(SoundManager::contains(bytes));
  EXPECT_TRUE(SoundManager::contains(sound));
  // Equal bytes in a new Sound do not match, since a sound object is found by identity and not by
  // content.
  EXPECT_FALSE(SoundManager::contains(platform::Sound::fromBytes(testaudio::wav(kToneMs))));
  frameAt(clock.now());
  // The wait is the length of the 20 compressed frames. It also has to cover the 100 ms of the
  // other two playbacks, as all three ends are expected.
  frameAt(clock.now() + 20 * testaudio::kMp3FrameMs + 5);
  EXPECT_EQ(ends, 3);
  EXPECT_EQ(SoundManager::size(), 0u);
}

TEST_F(SoundManagerTest, ABuiltInNameIsPlayedAsItsClass) {
  platform::Sound::registerBuiltIn("click", testaudio::wav(kToneMs));
  ASSERT_TRUE(SoundManager::play(std::string("click"), -1));
  // The name was given as text but is listed as a SoundClass, so contains and stop find it only in
  // that form. The stop call with plain text therefore leaves the size at 1.
  EXPECT_FALSE(SoundManager::contains(std::string("click")));
  EXPECT_TRUE(SoundManager::contains(SoundManager::SoundClass{"click"}));
  SoundManager::stop(std::string("click"));
  EXPECT_EQ(SoundManager::size(), 1u);
  SoundManager::stop(SoundManager::SoundClass{"click"});
  EXPECT_EQ(SoundManager::size(), 0u);
  // Built-in sounds are registered for the whole process, so the name is taken out again.
  platform::Sound::unregisterBuiltIn("click");
}

TEST_F(SoundManagerTest, AFileThatCannotBeLoadedEndsItsPlaybackOnce) {
  int ends = 0;
  auto channel =
      SoundManager::play((dir / "missing.mp3").string(), -1, 1, 0.5, [&ends] { ++ends; });
  // A channel is returned although the file does not exist, because the failure shows only in a
  // later frame. The endless loop count of -1 does not keep the playback alive after that.
  ASSERT_TRUE(channel);
  EXPECT_EQ(SoundManager::size(), 1u);
  frameAt(clock.now() + 10);
  frameAt(clock.now() + 10);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(SoundManager::size(), 0u);
}

TEST_F(SoundManagerTest, ACompletionFunctionMayPlayAndStopSounds) {
  int ends = 0;
  std::shared_ptr<platform::SoundChannel> next;
  // The function changes the playback list while the manager is still handling an end. Its first
  // new playback is stopped by stopAll without a completion call, and the second one stays, which
  // gives a size of 1 and leaves ends at 1.
  ASSERT_TRUE(SoundManager::play(tone, 0, 1, 0.5, [&] {
    ++ends;
    next = SoundManager::play(tone, -1);
    SoundManager::stopAll();
    next = SoundManager::play(tone, -1);
  }));
  frameAt(clock.now());
  frameAt(clock.now() + 2 * kToneMs);
  EXPECT_EQ(ends, 1);
  ASSERT_TRUE(next);
  EXPECT_TRUE(next->playing());
  EXPECT_EQ(SoundManager::size(), 1u);
}
