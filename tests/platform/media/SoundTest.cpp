/*
 * Drives sound loading, playback and the mixer, mostly on a hand-moved clock so that ends fall on
 * exact milliseconds. A Sound comes from bytes, a file, a URL or a registered name; play() hands
 * out a SoundChannel that the mixer keeps until it ends or is stopped, and the end is reported as
 * an event while a frame runs. The SoundPlayback tests run once without a device and once on SDL's
 * dummy driver, with the same results expected. Mixer, fetcher and built-in names are shared by
 * the whole process, so AudioDriver and the tests put them back. The last tests look at the device
 * itself, one of them in real time.
 */
#include "platform/media/Sound.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/Clock.h"
#include "platform/core/MainLoop.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/TestAudio.h"

namespace {

using platform::Event;
using platform::MainLoop;
using platform::ManualClock;
using platform::Sound;
using platform::SoundChannel;
using platform::SoundMixer;
using platform::SoundTransform;

constexpr double kMp3Ms = 40 * testaudio::kMp3FrameMs;

// Selects an audio driver for one test and closes the device around it.
class AudioDriver {
 public:
  explicit AudioDriver(const char* driver) {
    // Copied into a string, since the pointer from getenv may not survive the setenv below.
    if (const char* old = std::getenv("SDL_AUDIODRIVER")) saved_ = old;
    // Closes whatever device is open, so that the next use of the mixer opens one with the new
    // driver.
    SoundMixer::shutdown();
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~AudioDriver() {
    SoundMixer::shutdown();
    // A fetcher set by a test may capture that test's locals by reference and must not stay
    // installed after them.
    Sound::setUrlFetcher({});
    if (saved_.empty()) {
      unsetenv("SDL_AUDIODRIVER");
    } else {
      setenv("SDL_AUDIODRIVER", saved_.c_str(), 1);
    }
  }

 private:
  // Empty stands for "was not set", in which case the variable is removed again at the end.
  std::string saved_;
};

// Counts the channel's "soundComplete" reports into `ends`.
void countEnds(const std::shared_ptr<SoundChannel>& channel, int& ends) {
  // The listener keeps a reference to `ends`, which has to outlive the channel's reports. The
  // channel must not be null.
  channel->addEventListener(Event::SOUND_COMPLETE,
                            platform::makeListener([&ends](Event&) { ++ends; }));
}

std::string writeTemp(const std::string& name, const testaudio::Bytes& bytes) {
  // Time and process id keep parallel runs apart, and `name` comes last so that its extension
  // survives. The caller removes the file.
  auto path = std::filesystem::temp_directory_path() /
              (std::to_string(SDL_GetTicks64()) + "-" + std::to_string(::getpid()) + name);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

// Playback logic, run silent (a driver that cannot open) and on the dummy device; both time
// the ends on the clock, so a ManualClock drives them.
class SoundPlayback : public ::testing::TestWithParam<const char*> {
 protected:
  // `ms` is a point on the clock, not a step: frameAt(50) followed by frameAt(1000) moves the
  // clock on by 950. The frame is what delivers ends and load results that have come due.
  void frameAt(double ms) {
    clock.advance(ms - clock.now());
    MainLoop::instance().runFrame();
  }

  // GoogleTest sets the parameter before it builds the fixture, so GetParam() may be used in this
  // initialiser.
  AudioDriver driver{GetParam()};
  ManualClock clock;
};

// SDL has no driver called "none-such", so opening fails and playback runs silent; "dummy" opens
// and throws the sound away.
INSTANTIATE_TEST_SUITE_P(Drivers, SoundPlayback, ::testing::Values("none-such", "dummy"));

TEST_P(SoundPlayback, EndIsReportedOnceAfterItsLength) {
  auto sound = Sound::fromBytes(testaudio::mp3(40));
  ASSERT_EQ(sound->state(), Sound::State::Loaded);
  EXPECT_NEAR(sound->length(), kMp3Ms, 0.5);
  int ends = 0;
  auto channel = sound->play();
  ASSERT_TRUE(channel);
  countEnds(channel, ends);
  frameAt(0);
  // One millisecond before the end and then the end itself: the report may come neither early nor
  // a frame late.
  frameAt(sound->length() - 1);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(channel->playing());
  frameAt(sound->length());
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(channel->playing());
  EXPECT_EQ(SoundMixer::playingCount(), 0u);
  // Far past the end, a second report or an unwanted repeat would show.
  frameAt(3 * sound->length());
  EXPECT_EQ(ends, 1);
}

TEST_P(SoundPlayback, LoopsCountTotalPlays) {
  auto sound = Sound::fromBytes(testaudio::wav(100));
  for (int loops : {0, 1, 3}) {
    SCOPED_TRACE(loops);
    int ends = 0;
    double start = clock.now();
    countEnds(sound->play(0, loops), ends);
    // Both 0 and 1 mean a single play, and 3 means three in all, not three repeats after the
    // first. With 100 ms a play, loops = 3 ends 300 ms after its start.
    double plays = loops < 1 ? 1 : loops;
    frameAt(start + plays * 100 - 1);
    EXPECT_EQ(ends, 0);
    frameAt(start + plays * 100);
    EXPECT_EQ(ends, 1);
  }
  int ends = 0;
  auto endless = sound->play(0, Sound::LOOP_FOREVER);
  countEnds(endless, ends);
  // Ten million milliseconds are 100,000 rounds of this sound, and it still has not ended.
  frameAt(clock.now() + 1e7);
  EXPECT_TRUE(endless->playing());
  endless->stop();
  frameAt(clock.now() + 1e7);
  EXPECT_EQ(ends, 0);
}

TEST_P(SoundPlayback, StoppedPlaybackNeverReportsItsEnd) {
  auto sound = Sound::fromBytes(testaudio::wav(200));
  int stoppedEnds = 0, keptEnds = 0;
  auto stopped = sound->play();
  // Two channels of one sound, so stopping the first must leave the second alone.
  auto kept = sound->play();
  countEnds(stopped, stoppedEnds);
  countEnds(kept, keptEnds);
  frameAt(50);
  stopped->stop();
  // A second stop changes nothing: the position stays at the 50 ms where the first one froze it,
  // even after the clock moves on.
  stopped->stop();
  EXPECT_DOUBLE_EQ(stopped->position(), 50);
  frameAt(1000);
  EXPECT_EQ(stoppedEnds, 0);
  EXPECT_EQ(keptEnds, 1);
  EXPECT_DOUBLE_EQ(stopped->position(), 50);
  kept->stop();  // after the end: harmless
  EXPECT_EQ(keptEnds, 1);
}

TEST_P(SoundPlayback, StopAllEndsEverythingWithoutReports) {
  Sound::FetchDone pending;
  // Holds the answer back in `pending`, so the test decides when the data arrives.
  Sound::setUrlFetcher([&](const std::string&, Sound::FetchDone done) { pending = done; });
  auto effect = Sound::fromBytes(testaudio::wav(200));
  auto streamed = Sound::fromUrl("https://example.invalid/a.mp3");
  int ends = 0;
  countEnds(effect->play(), ends);
  countEnds(effect->play(0, Sound::LOOP_FOREVER), ends);
  auto waiting = streamed->play();
  countEnds(waiting, ends);
  // The channel that still waits for its data counts as playing too, next to the two effects.
  EXPECT_EQ(SoundMixer::playingCount(), 3u);
  SoundMixer::stopAll();
  EXPECT_EQ(SoundMixer::playingCount(), 0u);
  pending(testaudio::mp3(4));  // the data arrives after the stop: nothing starts
  frameAt(5000);
  EXPECT_EQ(ends, 0);
  EXPECT_FALSE(waiting->playing());
  // Stopping the channel does not cancel the load; the sound itself is ready for later plays.
  EXPECT_EQ(streamed->state(), Sound::State::Loaded);
}

TEST_P(SoundPlayback, MusicAndEffectsPlayTogether) {
  // The Sound is a temporary that is gone after this line; the playback has to keep its data
  // alive.
  auto music = Sound::fromBytes(testaudio::mp3(40))->play(0, Sound::LOOP_FOREVER, {0.6, 0});
  int ends = 0;
  auto effect = Sound::fromBytes(testaudio::wav(100))->play(0, 1, {1, 0.5});
  countEnds(effect, ends);
  EXPECT_EQ(SoundMixer::playingCount(), 2u);
  frameAt(100);
  EXPECT_EQ(ends, 1);
  EXPECT_TRUE(music->playing());
  music->setSoundTransform({2, -3});  // out of range: clamped on the device, kept as given
  EXPECT_EQ(music->soundTransform(), (SoundTransform{2, -3}));
  // Only the music is left, as the effect left the count when it ended.
  EXPECT_EQ(SoundMixer::playingCount(), 1u);
}

TEST_P(SoundPlayback, StartTimeShortensEveryPlay) {
  auto sound = Sound::fromBytes(testaudio::wav(1000));
  int ends = 0;
  // Starting at 400 leaves 600 ms of the 1000 for each play, 1200 ms for both.
  auto channel = sound->play(400, 2);
  countEnds(channel, ends);
  EXPECT_DOUBLE_EQ(channel->position(), 400);
  frameAt(300);
  EXPECT_DOUBLE_EQ(channel->position(), 700);
  frameAt(900);  // the second play starts again at 400
  // 900 ms is 300 ms into the second play, so the position is 400 + 300. Had the second play begun
  // at 0, it would read 300.
  EXPECT_DOUBLE_EQ(channel->position(), 700);
  frameAt(1199);
  EXPECT_EQ(ends, 0);
  frameAt(1200);
  EXPECT_EQ(ends, 1);
  // After a natural end the position rests at the sound's full length.
  EXPECT_DOUBLE_EQ(channel->position(), 1000);
  // Starting past the end plays nothing and ends on the next frame.
  auto past = sound->play(5000);
  countEnds(past, ends);
  frameAt(1201);
  EXPECT_EQ(ends, 2);
}

TEST_P(SoundPlayback, PlaybackOutlivesTheCallersReferences) {
  int ends = 0;
  {
    auto sound = Sound::fromBytes(testaudio::wav(100));
    countEnds(sound->play(), ends);
  }
  // Neither the sound nor the channel is held here any more, so the mixer alone carries the
  // playback and its listener to the end.
  frameAt(100);
  EXPECT_EQ(ends, 1);
}

TEST_P(SoundPlayback, HandlersMayPlayAndStopDuringTheReport) {
  auto sound = Sound::fromBytes(testaudio::wav(100));
  auto other = sound->play(0, Sound::LOOP_FOREVER);
  int ends = 0;
  std::shared_ptr<SoundChannel> again;
  auto channel = sound->play();
  // The handler changes the mixer's set of channels while the mixer is reporting an end. The order
  // matters: stopAll() runs first, so the new playback started after it is not stopped with the
  // others.
  channel->addEventListener(Event::SOUND_COMPLETE, platform::makeListener([&](Event&) {
                              ++ends;
                              SoundMixer::stopAll();
                              again = sound->play();
                            }));
  frameAt(100);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(other->playing());
  ASSERT_TRUE(again);
  EXPECT_TRUE(again->playing());
}

TEST_P(SoundPlayback, FileLoadsOnALaterTurn) {
  auto path = writeTemp("tone.wav", testaudio::wav(300));
  int completes = 0, errors = 0;
  auto sound = Sound::fromFile(path);
  sound->addEventListener(Event::COMPLETE, platform::makeListener([&](Event&) { ++completes; }));
  sound->addEventListener(Sound::IO_ERROR, platform::makeListener([&](Event&) { ++errors; }));
  // The outcome waits for a later turn, which leaves time to add the listeners above without
  // missing an event.
  EXPECT_EQ(sound->state(), Sound::State::Loading);
  int ends = 0;
  auto channel = sound->play();  // waits for the data
  countEnds(channel, ends);
  EXPECT_EQ(completes, 0);
  // The file is loaded in this frame, and playback starts counting here and not at the play()
  // call. The 300 ms therefore end at 1300.
  frameAt(1000);
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(sound->state(), Sound::State::Loaded);
  EXPECT_NEAR(sound->length(), 300, 0.1);
  frameAt(1299);
  EXPECT_EQ(ends, 0);
  frameAt(1300);
  EXPECT_EQ(ends, 1);
  std::filesystem::remove(path);
}

TEST_P(SoundPlayback, MissingFileReportsAnErrorAndEndsItsPlayback) {
  int errors = 0, ends = 0;
  auto sound = Sound::load("no/such/file.mp3");
  sound->addEventListener(Sound::IO_ERROR, platform::makeListener([&](Event&) { ++errors; }));
  // While the load is undecided, play() still gives a channel. When the load fails, that channel
  // reports its end, so a caller waiting for soundComplete is not left hanging.
  countEnds(sound->play(), ends);
  EXPECT_EQ(errors, 0);
  frameAt(10);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(sound->state(), Sound::State::Failed);
  // Once the failure is known, play() returns null instead of a channel.
  EXPECT_EQ(sound->play(), nullptr);
  EXPECT_EQ(SoundMixer::playingCount(), 0u);
}

TEST_P(SoundPlayback, UndecodableBytesGiveNothingToPlay) {
  for (const auto& bytes : {testaudio::Bytes{}, testaudio::Bytes{'n', 'o', 'p', 'e'}}) {
    auto sound = Sound::fromBytes(bytes);
    // Bytes are decoded within the call, so the failure shows at once and no event is needed to
    // learn of it.
    EXPECT_EQ(sound->state(), Sound::State::Failed);
    EXPECT_EQ(sound->length(), 0);
    EXPECT_EQ(sound->play(), nullptr);
  }
  // A file that is no sound fails like a missing one.
  auto path = writeTemp("text.mp3", {'h', 'e', 'l', 'l', 'o'});
  int errors = 0;
  // The .mp3 name does not help: the content decides.
  auto sound = Sound::fromFile(path);
  sound->addEventListener(Sound::IO_ERROR, platform::makeListener([&](Event&) { ++errors; }));
  frameAt(1);
  EXPECT_EQ(errors, 1);
  std::filesystem::remove(path);
}

TEST_P(SoundPlayback, UrlGoesThroughTheInstalledFetcher) {
  std::vector<std::string> asked;
  Sound::FetchDone pending;
  Sound::setUrlFetcher([&](const std::string& url, Sound::FetchDone done) {
    asked.push_back(url);
    pending = std::move(done);
  });
  auto sound = Sound::load("https://example.invalid/music.mp3");
  // The fetcher has been asked before load() returned, exactly once and with the URL unchanged.
  ASSERT_EQ(asked, std::vector<std::string>{"https://example.invalid/music.mp3"});
  int completes = 0, ends = 0;
  sound->addEventListener(Event::COMPLETE, platform::makeListener([&](Event&) { ++completes; }));
  countEnds(sound->play(), ends);
  frameAt(100);
  // A frame without an answer changes nothing; the sound goes on waiting.
  EXPECT_EQ(sound->state(), Sound::State::Loading);
  // Posted to the loop, so the answer arrives inside the frame at 200. Playback counts from there,
  // and its end falls at 200 + kMp3Ms.
  MainLoop::instance().post([&] { pending(testaudio::mp3(40)); });
  frameAt(200);
  EXPECT_EQ(completes, 1);
  frameAt(200 + kMp3Ms - 1);
  EXPECT_EQ(ends, 0);
  frameAt(200 + kMp3Ms);
  EXPECT_EQ(ends, 1);
}

TEST_P(SoundPlayback, UrlOutcomeNeverArrivesInsideTheCall) {
  struct Case {
    const char* name;
    bool fetcher;
    bool succeeds;
    const char* event;
  };
  const Case cases[] = {
      {"fetcher answers at once", true, true, Event::COMPLETE},
      {"fetcher fails at once", true, false, Sound::IO_ERROR},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sound::setUrlFetcher({});
    if (c.fetcher) {
      bool succeeds = c.succeeds;
      Sound::setUrlFetcher([succeeds](const std::string&, Sound::FetchDone done) {
        // Answers while fromUrl() is still running, before the caller could add a listener. The
        // sound must hold the outcome back, which the Loading state below confirms.
        done(succeeds ? std::optional(testaudio::wav(10)) : std::nullopt);
      });
    }
    auto sound = Sound::fromUrl("https://example.invalid/x.wav");
    int events = 0;
    sound->addEventListener(c.event, platform::makeListener([&](Event&) { ++events; }));
    EXPECT_EQ(sound->state(), Sound::State::Loading);
    frameAt(clock.now() + 1);
    EXPECT_EQ(events, 1);
  }
}

TEST_P(SoundPlayback, WithoutAFetcherUrlsLoadThroughTheUrlLoader) {
  Sound::setUrlFetcher({});
  auto path = writeTemp("fetched.wav", testaudio::wav(10));
  const std::pair<std::string, const char*> cases[] = {
      {"file://" + path, Event::COMPLETE},
      {"file://" + path + ".missing", Sound::IO_ERROR},
  };
  for (const auto& [url, type] : cases) {
    SCOPED_TRACE(url);
    auto sound = Sound::fromUrl(url);
    int events = 0;
    sound->addEventListener(type, platform::makeListener([&](Event&) { ++events; }));
    // The loader may need more than one turn, so up to five frames are allowed; the loop stops at
    // the first event.
    for (int frame = 0; frame < 5 && events == 0; ++frame) frameAt(clock.now() + 1);
    EXPECT_EQ(events, 1);
  }
  std::filesystem::remove(path);
}

TEST_P(SoundPlayback, BuiltInSoundsByName) {
  Sound::registerBuiltIn("click", testaudio::wav(50));
  auto path = writeTemp("theme.mp3", testaudio::mp3(8));
  Sound::registerBuiltInFile("theme", path);
  EXPECT_TRUE(Sound::isBuiltIn("click"));
  // Names are matched whole: a path that merely contains "click" is no built-in.
  EXPECT_FALSE(Sound::isBuiltIn("media/click.mp3"));
  EXPECT_EQ(Sound::builtIn("media/click.mp3"), nullptr);

  auto click = Sound::builtIn("click");
  ASSERT_TRUE(click);
  // Registered bytes are ready at once, whereas a registered file loads on a later turn like any
  // other.
  EXPECT_EQ(click->state(), Sound::State::Loaded);
  EXPECT_NEAR(click->length(), 50, 0.1);
  auto theme = Sound::builtIn("theme");
  ASSERT_TRUE(theme);
  EXPECT_EQ(theme->state(), Sound::State::Loading);
  frameAt(1);
  EXPECT_EQ(theme->state(), Sound::State::Loaded);
  EXPECT_NEAR(theme->length(), 8 * testaudio::kMp3FrameMs, 0.5);

  // The registry outlasts the test, so the names are taken out again for the tests that follow.
  Sound::unregisterBuiltIn("click");
  Sound::unregisterBuiltIn("theme");
  EXPECT_FALSE(Sound::isBuiltIn("click"));
  std::filesystem::remove(path);
}

TEST(SoundMixer, FailingDeviceLeavesEverythingSilent) {
  AudioDriver driver("none-such");
  EXPECT_FALSE(SoundMixer::audible());
  EXPECT_EQ(SoundMixer::timing(), SoundMixer::Timing::Clock);
  // Asking for device timing without a device still times on the clock.
  SoundMixer::setTiming(SoundMixer::Timing::Device);
  EXPECT_EQ(SoundMixer::timing(), SoundMixer::Timing::Clock);
}

TEST(SoundMixer, DummyDeviceOpens) {
  AudioDriver driver("dummy");
  EXPECT_TRUE(SoundMixer::audible());
  // Clock timing is the default even with an open device. The test above asked for device timing,
  // so in a shared run this also needs that request to end with the mixer's shutdown.
  EXPECT_EQ(SoundMixer::timing(), SoundMixer::Timing::Clock);
}

TEST(SoundMixer, NoFreeChannelMeansNoPlayback) {
  AudioDriver driver("dummy");
  ASSERT_TRUE(SoundMixer::audible());
  auto sound = Sound::fromBytes(testaudio::wav(20));
  std::vector<std::shared_ptr<SoundChannel>> channels;
  // The plays are endless, so no channel frees itself and the loop runs until play() returns null.
  // The bound of 1000 fails the test if that does not happen.
  while (auto channel = sound->play(0, Sound::LOOP_FOREVER)) {
    channels.push_back(channel);
    ASSERT_LE(channels.size(), 1000u);
  }
  EXPECT_EQ(channels.size(), 256u);
  EXPECT_EQ(SoundMixer::playingCount(), 256u);
  channels.front()->stop();
  EXPECT_TRUE(sound->play());  // the freed channel serves again
  SoundMixer::stopAll();
  EXPECT_EQ(SoundMixer::playingCount(), 0u);
  // After stopAll() the channels can be taken again, so the limit concerns running playbacks and
  // not the number ever started.
  EXPECT_TRUE(sound->play());
}

TEST(SoundMixer, SoundDecodedForAClosedDeviceStillEndsOnTime) {
  ManualClock clock;
  // The driver object dies when the lambda returns, which closes the device. The sound lives on
  // with data decoded for a device that is gone.
  auto sound = [] {
    AudioDriver driver("dummy");
    return Sound::fromBytes(testaudio::wav(100));
  }();
  AudioDriver driver("none-such");
  int ends = 0;
  // Without a device nothing is heard, but the length of 100 ms is still known and timed on the
  // clock.
  countEnds(sound->play(), ends);
  clock.advance(100);
  MainLoop::instance().runFrame();
  EXPECT_EQ(ends, 1);
}

// The device's own report of a channel's end, handed over from the audio thread. The dummy
// driver plays in real time, so this waits (with a generous limit) for a 0.2 s sound.
TEST(SoundMixer, DeviceReportsTheEndFromTheAudioThread) {
  AudioDriver driver("dummy");
  ASSERT_TRUE(SoundMixer::audible());
  // Ends now come from the device and not from the clock, so no ManualClock is used and real time
  // has to pass.
  SoundMixer::setTiming(SoundMixer::Timing::Device);
  auto sound = Sound::fromBytes(testaudio::mp3(8));
  ASSERT_EQ(sound->state(), Sound::State::Loaded);
  int ends = 0, stoppedEnds = 0;
  auto channel = sound->play();
  auto stopped = sound->play();
  countEnds(channel, ends);
  countEnds(stopped, stoppedEnds);
  // Stopped before its end, this channel must stay without a report on the device path as well.
  stopped->stop();
  MainLoop::instance().runFrame();
  EXPECT_EQ(ends, 0);  // not before the audio thread has played it
  // Ten seconds bound the wait; a normal run leaves the loop as soon as the end is reported.
  auto limit = SDL_GetTicks64() + 10000;
  while (ends == 0 && SDL_GetTicks64() < limit) {
    MainLoop::instance().runFrame();
    SDL_Delay(2);
  }
  EXPECT_EQ(ends, 1);
  // Another 40 ms or more of frames, to catch a doubled report or a late one for the stopped
  // channel.
  for (int i = 0; i < 20; ++i) {
    MainLoop::instance().runFrame();
    SDL_Delay(2);
  }
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(stoppedEnds, 0);
  EXPECT_EQ(SoundMixer::playingCount(), 0u);
}

}  // namespace
