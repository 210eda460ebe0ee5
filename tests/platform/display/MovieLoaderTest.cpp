/*
 * Loads movie files through MovieLoader, from memory and from disk, and checks the clip tree that
 * results or the single error event. As loads finish on a later MainLoop frame, each test
 * registers its counters, starts the load and pumps frames before it looks. One loader is often
 * reused, so the counts add up over its loads. The last test runs the external generator and loads
 * what it wrote.
 */
#include "platform/display/MovieLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/core/MainLoop.h"
#include "support/TestMovies.h"

using namespace platform;

namespace {

struct Outcome {
  int complete = 0;
  int ioError = 0;
  // The listeners hold this, so the Outcome must not move or go away while the loader can still
  // send events.
  void listen(MovieLoader& loader) {
    loader.addEventListener(Event::COMPLETE, makeListener([this](Event&) { ++complete; }));
    loader.addEventListener(MovieLoader::IO_ERROR, makeListener([this](Event&) { ++ioError; }));
  }
};

// Steps frames until the load ends, or gives up after 5000 rounds of at least 1 ms. The event has
// to be out by the time loading() turns false, since no further frame is run here.
void pump(MovieLoader& loader) {
  for (int i = 0; i < 5000 && loader.loading(); ++i) {
    MainLoop::instance().runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

// The loaded movie is the first child of the content root, not the root itself. Null when nothing
// is loaded or that child is not a MovieClip.
std::shared_ptr<MovieClip> movieOf(const MovieLoader& loader) {
  auto root = loader.content();
  return root ? std::dynamic_pointer_cast<MovieClip>(root->getChildAt(0)) : nullptr;
}

}  // namespace

TEST(MovieLoader, LoadsBytesIntoARootOnALaterFrame) {
  auto loader = std::make_shared<MovieLoader>();
  Outcome outcome;
  outcome.listen(*loader);
  loader->loadBytes(testmovies::bytes(testmovies::movie(3, {{2, "b"}}, 3)));
  EXPECT_EQ(outcome.complete, 0) << "never inside the call";
  pump(*loader);
  EXPECT_EQ(outcome.complete, 1);
  auto root = loader->content();
  ASSERT_TRUE(root);
  // The root is a one-frame wrapper; the three frames belong to the movie inside it.
  EXPECT_EQ(root->totalFrames(), 1);
  EXPECT_EQ(loader->getChildAt(0), root);
  auto movie = movieOf(*loader);
  ASSERT_TRUE(movie);
  EXPECT_EQ(movie->totalFrames(), 3);
  EXPECT_TRUE(movie->isPlaying());
  EXPECT_EQ(movie->frameOf("b"), 2);

  loader->unload();
  // The local pointer keeps the movie alive past unload, which makes it visible that unload also
  // stopped it.
  EXPECT_FALSE(movie->isPlaying());
  EXPECT_FALSE(loader->content());
  EXPECT_EQ(loader->numChildren(), 0);
}

TEST(MovieLoader, BadInputFailsAndKeepsThePreviousMovie) {
  auto loader = std::make_shared<MovieLoader>();
  Outcome outcome;
  outcome.listen(*loader);
  loader->loadBytes(testmovies::bytes(testmovies::movie(2)));
  pump(*loader);
  auto before = loader->content();
  ASSERT_TRUE(before);

  Bytes good = testmovies::bytes(testmovies::movie(2, {}, 2));
  // Every truncation fails; so do trailing bytes and a picture that does not decode.
  std::vector<Bytes> bad;
  // The step grows with n: lengths 0 to 8 are all tried, then 10, 12, 14, 16, 19 and so on. Short
  // cuts are covered densely and long ones sparsely, which keeps the number of loads small. As n
  // stays below the full size, none of these is the whole file.
  for (std::size_t n = 0; n < good.size(); n += 1 + n / 8)
    bad.emplace_back(good.begin(), good.begin() + n);
  bad.push_back(good);
  bad.back().push_back(7);
  MovieFile broken = testmovies::movie(1);
  broken.images[0].png.resize(40);  // a valid header over a cut-off body
  bad.push_back(*broken.write());
  // Each load is pumped to its end before the next starts; otherwise the next would cancel it and
  // its error would never be counted.
  for (const auto& bytes : bad) {
    loader->loadBytes(bytes);
    pump(*loader);
  }
  EXPECT_EQ(outcome.ioError, static_cast<int>(bad.size()));
  EXPECT_EQ(outcome.complete, 1);
  // The very same root must still be there, so a failed load may not replace the content, not even
  // with an equal copy.
  EXPECT_EQ(loader->content(), before);

  loader->load("/nonexistent/movie.dbs");
  pump(*loader);
  EXPECT_EQ(outcome.ioError, static_cast<int>(bad.size()) + 1);
}

TEST(MovieLoader, AMoviePastThePixelLimitIsRefusedBeforeItsPicturesDecode) {
  // Two real pictures, each within the side limit, just past the limit together.
  auto picture = testmovies::png(4096, 2049, 0xFF336699u);
  auto loader = std::make_shared<MovieLoader>();
  Outcome outcome;
  outcome.listen(*loader);
  loader->loadBytes(testmovies::sharedPictureFile(picture, 2));
  pump(*loader);
  EXPECT_EQ(outcome.ioError, 1);
  EXPECT_EQ(outcome.complete, 0);
  EXPECT_FALSE(loader->content());
}

TEST(MovieLoader, CloseAndANewLoadCancelSilently) {
  auto loader = std::make_shared<MovieLoader>();
  Outcome outcome;
  outcome.listen(*loader);
  loader->loadBytes(testmovies::bytes(testmovies::movie(2)));
  loader->close();
  // Leaves time for the closed load to finish in the background, so that a result delivered anyway
  // would be counted.
  for (int i = 0; i < 50; ++i) {
    MainLoop::instance().runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(outcome.complete + outcome.ioError, 0);

  // These three bytes would give an error if their load ran to its end; the second call replaces
  // it first, so only the four-frame movie reports.
  loader->loadBytes({1, 2, 3});
  loader->loadBytes(testmovies::bytes(testmovies::movie(4)));
  pump(*loader);
  EXPECT_EQ(outcome.ioError, 0);
  EXPECT_EQ(outcome.complete, 1);
  EXPECT_EQ(movieOf(*loader)->totalFrames(), 4);
}

// The generator built with the project writes movies this loader reads.
TEST(MovieLoader, LoadsTheGeneratorsMovies) {
  namespace fs = std::filesystem;
  // The process id keeps test runs at the same time out of each other's files.
  fs::path dir = fs::temp_directory_path() / ("dbsgen-test-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  // The build has to define this macro as the path of the generator program.
  std::string gen = VELISSE_DBSGEN;
  auto synth = dir / "synth.dbs";
  // Paths stand in single quotes for the shell, so spaces in the temporary folder do no harm. The
  // sizes, origin and labels given here are the values checked after loading.
  std::string command = "'" + gen + "' synth '" + synth.string() +
                        "' --frames 12 --pictures 4 --size 8x6 --origin 4,6 --label 1=a1 "
                        "--label 7=#a1 > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0);

  // Packing: pictures named by the manifest, read from its folder.
  {
    auto red = testmovies::png(2, 2, 0xFFFF0000);
    std::ofstream(dir / "red.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(red.data()), static_cast<std::streamsize>(red.size()));
    std::ofstream(dir / "movie.json")
        << R"({"images": {"r": "red.png"}, "frames": [{"label": "x", "place": [{"image": "r"}]}, {}]})";
  }
  auto packed = dir / "packed.dbs";
  command = "'" + gen + "' pack '" + (dir / "movie.json").string() + "' '" + packed.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // The same manifest with a picture folder that does not exist must end in a non-zero status. The
  // packed file is loaded further down, so this failed run must also leave the earlier output
  // usable.
  command = "'" + gen + "' pack '" + (dir / "movie.json").string() + "' '" + packed.string() +
            "' --images /nonexistent 2> /dev/null";
  EXPECT_NE(std::system(command.c_str()), 0);

  auto loader = std::make_shared<MovieLoader>();
  Outcome outcome;
  outcome.listen(*loader);
  loader->load(synth.string());
  pump(*loader);
  ASSERT_EQ(outcome.complete, 1);
  auto movie = movieOf(*loader);
  EXPECT_EQ(movie->totalFrames(), 12);
  EXPECT_EQ(movie->frameOf("#a1"), 7);
  movie->gotoAndStop(2);
  auto shown = std::dynamic_pointer_cast<Bitmap>(movie->getChildAt(0));
  ASSERT_TRUE(shown && shown->bitmapData());
  EXPECT_EQ(shown->bitmapData()->width(), 8);
  // The origin 4,6 is the point of the picture that lies on the clip's zero point, so the bitmap
  // sits at -4, -6.
  EXPECT_EQ(shown->x(), -4);
  EXPECT_EQ(shown->y(), -6);
  // Taken as a value before the clip moves: the check below reads frame 1 through the same Bitmap,
  // which relies on the clip reusing that object and only changing its picture.
  std::uint32_t second = shown->bitmapData()->getPixel32(0, 0);
  movie->gotoAndStop(1);
  EXPECT_NE(shown->bitmapData()->getPixel32(0, 0), second) << "pictures in distinct colours";

  loader->load(packed.string());
  pump(*loader);
  ASSERT_EQ(outcome.complete, 2);
  movie = movieOf(*loader);
  EXPECT_EQ(movie->totalFrames(), 2);
  EXPECT_EQ(movie->currentLabel(), "x");
  // Only frame 1 places a picture, so the movie must not have advanced to its empty second frame
  // by now.
  auto red = std::dynamic_pointer_cast<Bitmap>(movie->getChildAt(0));
  EXPECT_EQ(red->bitmapData()->getPixel32(1, 1), 0xFFFF0000u);
  fs::remove_all(dir);
}
