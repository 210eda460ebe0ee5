/*
 * Checks how a SoundOper step starts a sound and when it counts as ended. A file path is loaded
 * first, so the step stays at RUN until a frame() delivers the load, while sounds already in
 * memory play inside execute(). SoundManager::size() tells whether a sound was really started. The
 * manager, mixer, URL base and built-in sounds are shared by the whole process, so the fixture
 * resets them after each test.
 */
#include "vorn/utils/opers/SoundOper.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "OperTestSupport.h"
#include "platform/media/SoundMixer.h"
#include "platform/media/TestAudio.h"
#include "vorn/media/SoundManager.h"

using opers_test::EventLog;
using opers_test::FrameTest;
using platform::SoundMixer;
using vorn::events::OperationEvent;
using vorn::media::SoundManager;
using vorn::utils::opers::Oper;
using vorn::utils::opers::OperPtr;
using vorn::utils::opers::Queue;
using vorn::utils::opers::SoundOper;

namespace {

class SoundOperTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    SoundMixer::setTiming(SoundMixer::Timing::Clock);
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir =
        std::filesystem::temp_directory_path() / ("velisse-soundoper-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    auto bytes = testaudio::wav(500);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a test can load it.
    std::ofstream(dir / "tone.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    tone = (dir / "tone.wav").string();
  }
  void TearDown() override {
    SoundManager::getInstance()->dispose();
    SoundMixer::stopAll();
    SoundOper::setUrlBase("");
    platform::Sound::unregisterBuiltIn("ding");
    std::filesystem::remove_all(dir);
    FrameTest::TearDown();
  }

  std::filesystem::path dir;
  std::string tone;
};

}  // namespace

TEST_F(SoundOperTest, APathWaitsForItsLoadThenPlaysAndEnds) {
  auto op = std::make_shared<SoundOper>(tone);
  std::vector<std::string> types;
  for (const char* type : {"complete", OperationEvent::OPERATION_COMPLETE})
    op->addEventListener(
        type, platform::makeListener([&](platform::Event& e) { types.push_back(e.type()); }));
  op->execute();
  EXPECT_EQ(op->step(), Oper::RUN);
  EXPECT_EQ(SoundManager::size(), 0u);
  frame();
  EXPECT_EQ(op->step(), Oper::END);
  EXPECT_EQ(SoundManager::size(), 1u);
  // The load's own completion reaches the operation first.
  EXPECT_EQ(types, (std::vector<std::string>{"complete", OperationEvent::OPERATION_COMPLETE}));
}

// With the second argument false the step does not wait for the load: it ends within execute(),
// before any frame, and the sound is already counted.
TEST_F(SoundOperTest, WithoutWaitingTheSoundPlaysWhileItLoads) {
  auto op = std::make_shared<SoundOper>(tone, false);
  op->execute();
  EXPECT_EQ(op->step(), Oper::END);
  EXPECT_EQ(SoundManager::size(), 1u);
}

// A failed load is reported as OPERATION_COMPLETE, not as an error, so a queue is not held up by a
// missing sound. Only the count of 0 shows that nothing was played.
TEST_F(SoundOperTest, AMissingFileEndsAsCompletedWithoutPlaying) {
  auto op = std::make_shared<SoundOper>((dir / "missing.mp3").string());
  EventLog events;
  events.watch(*op);
  auto next = std::make_shared<opers_test::Manual>();
  auto queue = std::make_shared<Queue>(std::vector<OperPtr>{op, next});
  auto owner = own(queue);
  frame();  // starts the sound step; the load fails on the next frame
  frame();
  EXPECT_EQ(op->step(), Oper::END);
  EXPECT_EQ(events.types.back(), OperationEvent::OPERATION_COMPLETE);
  EXPECT_TRUE(events.last.isObject());
  EXPECT_EQ(SoundManager::size(), 0u);
  frame();
  EXPECT_EQ(next->step(), Oper::RUN);
}

TEST_F(SoundOperTest, SoundsAtHandPlayAtOnce) {
  platform::Sound::registerBuiltIn("ding", testaudio::wav(200));
  // Four kinds of source: a built-in's name, a SoundClass, raw bytes and a Sound object. The plain
  // string must be recognised as a built-in; taken for a path, it would leave the step at RUN
  // until a frame.
  std::vector<SoundOper::Source> sources{std::string("ding"), SoundManager::SoundClass{"ding"},
                                         testaudio::wav(200),
                                         platform::Sound::fromBytes(testaudio::wav(200))};
  for (const auto& source : sources) {
    auto op = std::make_shared<SoundOper>(source);
    op->execute();
    EXPECT_EQ(op->step(), Oper::END);
  }
  EXPECT_EQ(SoundManager::size(), sources.size());
}

TEST_F(SoundOperTest, PathsAreTakenUnderTheUrlBase) {
  // The relative name is found only through this base; a failed load would also end the step, so
  // the count of 1 is the real proof.
  SoundOper::setUrlBase(dir.string() + "/");
  auto op = std::make_shared<SoundOper>(std::string("tone.wav"), true, 0, 2, 0.5, -1);
  op->execute();
  frame();
  EXPECT_EQ(SoundManager::size(), 1u);
  EXPECT_EQ(op->step(), Oper::END);
}

TEST_F(SoundOperTest, WithSoundSwitchedOffTheStepStillEnds) {
  SoundManager::setIsSound(false);
  auto op = std::make_shared<SoundOper>(tone);
  op->execute();
  frame();
  EXPECT_EQ(op->step(), Oper::END);
  EXPECT_EQ(SoundManager::size(), 0u);
  // The switch is static, so it is turned on again for later tests. Failed EXPECT checks do not
  // leave the test, so this line is still reached.
  SoundManager::setIsSound(true);
}

TEST_F(SoundOperTest, ASoundWhoseOperationIsGoneByThenStillPlays) {
  auto op = std::make_shared<SoundOper>(tone);
  op->execute();
  // Gives up the test's only reference while the load is pending; the sound must start without it.
  op.reset();
  frame();
  EXPECT_EQ(SoundManager::size(), 1u);
}
