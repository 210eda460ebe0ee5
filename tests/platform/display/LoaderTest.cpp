/*
 * Drives a Loader through real PNG bytes, broken input and a cancelled load, and checks that a
 * load not cancelled ends in exactly one event. A load only starts work: the result arrives while
 * the shared MainLoop runs frames, so each test registers an Outcome first, starts the load, then
 * steps frames before it reads the counts.
 */
#include "platform/display/Loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/MainLoop.h"
#include "support/TestPictures.h"

using namespace platform;

namespace {

std::vector<std::uint8_t> png(int w, int h, std::uint32_t argb) {
  return testsupport::encodePng(w, h, argb);
}

struct Outcome {
  int complete = 0;
  int ioError = 0;
  // The listeners capture this, so the Outcome must stay at one address and outlive the last event
  // the loader can send.
  void listen(Loader& loader) {
    loader.addEventListener(Event::COMPLETE, makeListener([this](Event&) { ++complete; }));
    loader.addEventListener(Loader::IO_ERROR, makeListener([this](Event&) { ++ioError; }));
  }
  int total() const { return complete + ioError; }
};

// Steps frames until the loader is done; decoding runs on a worker.
void pump(Loader& loader) {
  // The cap bounds the wait: 5000 rounds of at least 1 ms give the worker five seconds or more,
  // after which the caller's checks fail instead of hanging.
  for (int i = 0; i < 5000 && loader.loading(); ++i) {
    MainLoop::instance().runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // One more frame, so that an event sent late or twice still shows in the counts.
  MainLoop::instance().runFrame();
}

}  // namespace

TEST(Loader, ShowsADecodedPictureAfterTheCall) {
  auto loader = std::make_shared<Loader>();
  Outcome outcome;
  outcome.listen(*loader);
  loader->loadBytes(png(5, 3, 0xFF112233));
  EXPECT_EQ(outcome.total(), 0);
  pump(*loader);
  EXPECT_EQ(outcome.complete, 1);
  ASSERT_TRUE(loader->bitmapData());
  EXPECT_EQ(loader->bitmapData()->width(), 5);
  // (4, 2) is the last pixel of a 5 by 3 picture, so a wrong row length or a cut-off decode would
  // show here.
  EXPECT_EQ(loader->bitmapData()->getPixel32(4, 2), 0xFF112233u);
  EXPECT_EQ(loader->numChildren(), 1);
  EXPECT_DOUBLE_EQ(loader->width(), 5);
}

TEST(Loader, ReportsOneIoErrorForBadBytesOrMissingFiles) {
  auto dir = std::filesystem::temp_directory_path() / "velisse-loader-test";
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "fake.png", std::ios::binary) << "GIF89a not a png";
  // Kind 0 passes bad bytes directly, 1 names a file that does not exist, 2 a file whose content
  // is not a PNG despite its extension.
  for (int kind = 0; kind < 3; ++kind) {
    auto loader = std::make_shared<Loader>();
    Outcome outcome;
    outcome.listen(*loader);
    if (kind == 0) loader->loadBytes({'G', 'I', 'F', '8', '9', 'a'});
    if (kind == 1) loader->load((dir / "missing.png").string());
    if (kind == 2) loader->load((dir / "fake.png").string());
    EXPECT_EQ(outcome.total(), 0);
    pump(*loader);
    EXPECT_EQ(outcome.ioError, 1) << kind;
    EXPECT_EQ(outcome.complete, 0) << kind;
    EXPECT_FALSE(loader->content());
  }
  std::filesystem::remove_all(dir);
}

TEST(Loader, LoadsAPictureFile) {
  auto dir = std::filesystem::temp_directory_path() / "velisse-loader-file";
  std::filesystem::create_directories(dir);
  // Half-transparent white, so the alpha has to come through the decoder as well as the colour.
  auto bytes = png(2, 2, 0x80FFFFFF);
  std::ofstream(dir / "p.png", std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  auto loader = std::make_shared<Loader>();
  Outcome outcome;
  outcome.listen(*loader);
  loader->load((dir / "p.png").string());
  pump(*loader);
  EXPECT_EQ(outcome.complete, 1);
  EXPECT_EQ(loader->bitmapData()->getPixel32(1, 1), 0x80FFFFFFu);
  std::filesystem::remove_all(dir);
}

TEST(Loader, UnloadStopsALoadWithoutAnEvent) {
  auto loader = std::make_shared<Loader>();
  Outcome outcome;
  outcome.listen(*loader);
  loader->loadBytes(png(4, 4, 0xFF000000));
  loader->unload();
  // Gives the worker some 50 ms and 50 frames to deliver a result that unload should have dropped.
  for (int i = 0; i < 50; ++i) {
    MainLoop::instance().runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(outcome.total(), 0);
  EXPECT_FALSE(loader->content());
}
