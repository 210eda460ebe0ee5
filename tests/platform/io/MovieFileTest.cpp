/*
 * Exercises the movie container both ways: a JSON manifest plus named PNG pictures becomes a
 * MovieFile, is written to bytes and read back. Most of the work is in the refusals, where one
 * part of an otherwise good file is broken and the reader has to return nothing. Damaged files are
 * put together with assemble() or by patching bytes at known offsets, since write() itself refuses
 * a movie that would not read back. Where the reason matters, the error text is compared, which
 * shows which check stopped the file.
 */
#include "platform/io/MovieFile.h"

#include <gtest/gtest.h>

#include "platform/io/Json.h"
#include "support/TestMovies.h"

using namespace platform;
using nlohmann::json;

namespace {

using testmovies::assemble;

// The single 2x2 picture named "body" that the manifests below refer to.
std::vector<MovieFile::Image> onePicture() {
  return {{"body", testmovies::png(2, 2, 0xFF00FF00)}};
}

}  // namespace

TEST(MovieFile, WritesAndReadsBackFramesLabelsAndPictures) {
  auto movie = *MovieFile::fromManifest(Json::parse(R"({"frames": [
        {"label": "a1", "place": [{"image": "body", "x": 3, "y": -4, "scaleX": 2, "scaleY": 0.5,
                                   "rotation": 90, "alpha": 0.25}]},
        {},
        {"label": "b", "place": []},
        {"label": "a1", "place": [{"image": "body"}]}]})"),
                                        onePicture());
  ASSERT_EQ(movie.frames.size(), 4u);
  // A frame without placements repeats the one before; an explicit empty list stays empty.
  ASSERT_EQ(movie.frames[1].place.size(), 1u);
  // Index 1 is the empty object in the manifest; its x of 3 is carried over from index 0.
  EXPECT_EQ(movie.frames[1].place[0].x, 3);
  EXPECT_TRUE(movie.frames[2].place.empty());
  // The first frame keeps a label given twice.
  EXPECT_EQ(movie.frameOf("a1"), 1);
  // The second "a1" is blanked in the frame itself, so looking labels up and writing them out
  // agree.
  EXPECT_EQ(movie.frames[3].label, "");
  // Frame numbers count from 1: "b" sits at index 2 and is frame 3. That leaves 0 free to mean an
  // unknown label.
  EXPECT_EQ(movie.frameOf("b"), 3);
  EXPECT_EQ(movie.frameOf("zz"), 0);

  auto bytes = movie.write();
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->begin() + 4), "DBS1");
  auto back = MovieFile::read(*bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->manifest(), movie.manifest());
  ASSERT_EQ(back->images.size(), 1u);
  EXPECT_EQ(back->images[0].name, "body");
  EXPECT_EQ(back->images[0].png, movie.images[0].png);
  // The values differ from one another, so two fields swapped in writing or reading would show up
  // here.
  const auto& p = back->frames[0].place[0];
  EXPECT_EQ(std::vector<double>({p.x, p.y, p.scaleX, p.scaleY, p.rotation, p.alpha}),
            std::vector<double>({3, -4, 2, 0.5, 90, 0.25}));
}

TEST(MovieFile, EveryTruncationAndTrailingBytesAreRefused) {
  Bytes good = testmovies::bytes(testmovies::movie(3, {{1, "a"}}, 2));
  ASSERT_TRUE(MovieFile::read(good));
  // Cuts the file at every length from 0 to one byte short, so each field's bounds check meets an
  // early end.
  for (std::size_t n = 0; n < good.size(); ++n)
    EXPECT_FALSE(MovieFile::read(Bytes(good.begin(), good.begin() + n))) << n;
  Bytes longer = good;
  // One surplus byte is enough: the reader has to end exactly at the end of the data.
  longer.push_back(0);
  std::string error;
  EXPECT_FALSE(MovieFile::read(longer, &error));
  EXPECT_FALSE(error.empty());
}

TEST(MovieFile, RefusesDamagedManifestsAndFiles) {
  struct Case {
    const char* what;
    std::string manifest;
  };
  // Each manifest has one defect, while the picture beside it stays good. A wrong type is refused,
  // not converted: "1" is no number and true is no alpha.
  const Case cases[] = {
      {"not JSON", "{frames"},
      {"no object", "[1]"},
      {"no frame list", R"({"frames": {}})"},
      {"no frames", R"({"frames": []})"},
      {"frame is no object", R"({"frames": [3]})"},
      {"label is no text", R"({"frames": [{"label": 1}]})"},
      {"place is no list", R"({"frames": [{"place": {}}]})"},
      {"placement is no object", R"({"frames": [{"place": ["body"]}]})"},
      {"placement without image", R"({"frames": [{"place": [{"x": 1}]}]})"},
      {"image name is no text", R"({"frames": [{"place": [{"image": 1}]}]})"},
      {"missing image", R"({"frames": [{"place": [{"image": "head"}]}]})"},
      {"number as text", R"({"frames": [{"place": [{"image": "body", "x": "1"}]}]})"},
      {"alpha as boolean", R"({"frames": [{"place": [{"image": "body", "alpha": true}]}]})"},
  };
  for (const auto& c : cases)
    EXPECT_FALSE(MovieFile::read(assemble(c.manifest, onePicture()))) << c.what;

  const std::string fine = R"({"frames": [{"place": [{"image": "body"}]}]})";
  // Shows that the untouched file is accepted, so the refusals after it come from the one thing
  // changed each time.
  ASSERT_TRUE(MovieFile::read(assemble(fine, onePicture())));
  EXPECT_FALSE(MovieFile::read(assemble(fine, onePicture(), "DBS2")));
  EXPECT_FALSE(MovieFile::read(assemble(fine, {{"body", {1, 2, 3}}}))) << "not a PNG";
  auto twice = onePicture();
  twice.push_back(twice[0]);
  EXPECT_FALSE(MovieFile::read(assemble(fine, twice))) << "one name for two pictures";
}

TEST(MovieFile, RefusesAnythingPastTheLimits) {
  const std::string fine = R"({"frames": [{"place": [{"image": "body"}]}]})";
  // A manifest of more than 1 MiB, even a valid one.
  std::string padded = fine;
  // The blanks go in after the opening brace, where JSON allows them. The manifest stays valid and
  // is too long by the length of `fine`.
  padded.insert(1, std::string(MovieFile::MAX_MANIFEST_BYTES, ' '));
  EXPECT_FALSE(MovieFile::read(assemble(padded, onePicture())));

  // Too many pictures: refused from the count alone.
  Bytes many = assemble(fine, onePicture());
  // The manifest starts at byte 8 and the two-byte picture count follows it, high byte first:
  // 0x0401 is 1025.
  std::size_t countAt = 8 + fine.size();
  many[countAt] = 0x04, many[countAt + 1] = 0x01;  // 1025
  std::string error;
  EXPECT_FALSE(MovieFile::read(many, &error));
  EXPECT_EQ(error, "too many images");

  // A picture larger than 16 MiB, refused from its length before anything is read.
  Bytes huge = assemble(fine, onePicture());
  // Skips the count (2 bytes), the name's length (2) and "body" (4) to reach the picture's
  // four-byte length. 0x01000001 is one byte more than 16 MiB.
  std::size_t lengthAt = countAt + 2 + 2 + 4;
  huge[lengthAt] = 0x01, huge[lengthAt + 1] = 0x00, huge[lengthAt + 2] = 0x00,
  huge[lengthAt + 3] = 0x01;
  EXPECT_FALSE(MovieFile::read(huge, &error));
  EXPECT_EQ(error, "image too large");

  // A PNG whose header claims more than 4096 pixels across.
  auto wide = onePicture();
  // In a PNG the width is the big-endian number at bytes 16 to 19, after the signature and the
  // header chunk's length and type. 0x1001 is 4097.
  wide[0].png[16] = 0, wide[0].png[17] = 0, wide[0].png[18] = 0x10, wide[0].png[19] = 0x01;
  EXPECT_FALSE(MovieFile::read(assemble(fine, wide)));

  json frames = json::array();
  // `<=` makes one frame more than allowed; erasing one afterwards lands exactly on the limit,
  // which has to pass.
  for (std::size_t i = 0; i <= MovieFile::MAX_FRAMES; ++i) frames.push_back(json::object());
  EXPECT_FALSE(MovieFile::fromManifest({{"frames", frames}}, onePicture()));
  frames.erase(frames.begin());
  EXPECT_TRUE(MovieFile::fromManifest({{"frames", frames}}, onePicture()));

  json place = json::array();
  // The same step over the limit and back, for the placements of a single frame.
  for (std::size_t i = 0; i <= MovieFile::MAX_PLACEMENTS; ++i) place.push_back({{"image", "body"}});
  json frame = {{"place", place}};
  json crowded = {{"frames", json::array({frame})}};
  EXPECT_FALSE(MovieFile::fromManifest(crowded, onePicture()));
  crowded["frames"][0]["place"].erase(0);
  EXPECT_TRUE(MovieFile::fromManifest(crowded, onePicture()));
}

TEST(MovieFile, PicturesPastThePixelLimitTogetherAreRefusedFromTheirHeaders) {
  std::string error;
  // Forty names of one full-size picture: each within the side limit, far past it together.
  EXPECT_FALSE(MovieFile::read(
      testmovies::sharedPictureFile(testmovies::claimedPng(4096, 4096), 40), &error));
  EXPECT_EQ(error, "pictures too large together");
  // 4096 x 2049 x 2 is 16,785,408 pixels, 8192 more than the 16,777,216 of one 4096 x 4096
  // picture.
  EXPECT_FALSE(MovieFile::read(testmovies::sharedPictureFile(testmovies::claimedPng(4096, 2049), 2),
                               &error));
  EXPECT_EQ(error, "pictures too large together");
  // Up to the limit exactly, in one picture or in several.
  EXPECT_TRUE(
      MovieFile::read(testmovies::sharedPictureFile(testmovies::claimedPng(4096, 4096), 1)));
  // 2048 x 1024 x 8 is again 16,777,216, so the limit itself is still allowed.
  EXPECT_TRUE(
      MovieFile::read(testmovies::sharedPictureFile(testmovies::claimedPng(2048, 1024), 8)));

  // A file past the size limit is refused before it is looked into.
  Bytes big(MovieFile::MAX_FILE_BYTES + 1, 0);
  EXPECT_FALSE(MovieFile::read(big, &error));
  EXPECT_EQ(error, "file too large");
}

TEST(MovieFile, WriteRefusesWhatCouldNotBeReadBack) {
  auto movie = testmovies::movie(2);
  // A placement refers to its picture by index, and 5 points past the pictures of this movie.
  movie.frames[1].place[0].image = 5;
  EXPECT_FALSE(movie.write());
}
