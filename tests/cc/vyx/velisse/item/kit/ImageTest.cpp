/*
 * Checks one picture holder against its many kinds of source: pixels, encoded bytes, paths, file
 * URLs, cache entries, classes, class names and bitmaps. Ready pixels, decoded entries and
 * registered classes show inside setSource(), while bytes and files complete on later frames, so
 * those tests count events and run frames. Ownership is followed with weak pointers for composed
 * pixels and with useCount() for cache entries. A source that fails or is empty leaves the picture
 * already shown in place.
 */
#include "cc/vyx/velisse/item/kit/Image.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/support/PictureFolders.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/io/Files.h"
#include "support/TestServer.h"
#include "vorn/utils/ClassRegistry.h"

using cc::vyx::velisse::Common;
using cc::vyx::velisse::item::Image;
using cc::vyx::velisse::utils::AssetData;
using cc::vyx::velisse::utils::AssetFile;
using Bytes = std::shared_ptr<platform::Bytes>;

namespace {

// Counts what an image announces.
struct Announced {
  int complete = 0;
  int ioError = 0;
  // Both listeners hold the address of this object, so it must not be copied or moved, and must
  // outlive the sending of events.
  platform::Listener onComplete = platform::makeListener([this](platform::Event&) { ++complete; });
  platform::Listener onError = platform::makeListener([this](platform::Event&) { ++ioError; });
  void listenOn(Image& image) {
    image.addEventListener("complete", onComplete);
    image.addEventListener("ioError", onError);
  }
};

Bytes bytesOf(std::vector<std::uint8_t> b) {
  return std::make_shared<platform::Bytes>(std::move(b));
}

class ImageTest : public velisse_test::PictureFoldersTest {
 protected:
  // Gets real PNG bytes by writing a picture to a scratch file and reading the file back, so the
  // image is given encoded data instead of pixels.
  Bytes pngBytes(int w, int h, std::uint32_t argb) {
    writePicture("tmp/encode.png", w, h, argb);
    auto read =
        platform::Files::read(platform::Files::Folder::Application, "assets/tmp/encode.png");
    return bytesOf(*read);
  }
  // The counter is taken by reference so that the loop sees it change. Stopping at "at least" the
  // value keeps an extra event from hanging the wait; tests check the exact count afterwards.
  static bool waitFor(const int& counter, int value) {
    return testsupport::runFramesUntil([&] { return counter >= value; });
  }
};

}  // namespace

TEST_F(ImageTest, PixelsShowInsideTheSetterAndTheSameSourceDoesNothing) {
  auto image = std::make_shared<Image>();
  Announced seen;
  seen.listenOn(*image);
  auto first = pixels(30, 20, 0xFFFF0000);
  // No frame runs before the checks, so size, bitmap and event must all be in place when the
  // setter returns.
  image->setSource(first);
  EXPECT_EQ(seen.complete, 1);
  EXPECT_EQ(image->width(), 30);
  EXPECT_EQ(image->height(), 20);
  ASSERT_NE(image->bitmap(), nullptr);
  EXPECT_EQ(image->bitmap()->bitmapData(), first);
  image->setSource(first);
  EXPECT_EQ(seen.complete, 1);

  // Composed pixels are only referenced: replacing them lets them go.
  std::weak_ptr<platform::BitmapData> gone = first;
  // The test's own reference has to go first; after that the image is the last holder, and the
  // weak pointer shows the moment it lets go.
  first.reset();
  auto bitmap = image->bitmap();
  image->setSource(pixels(5, 6, 0xFF00FF00));
  EXPECT_TRUE(gone.expired());
  // The Bitmap on display is reused and only its pixels are exchanged, so a reference to the view
  // stays valid across sources.
  EXPECT_EQ(image->bitmap(), bitmap);
  EXPECT_EQ(image->width(), 5);
  EXPECT_EQ(seen.complete, 2);

  // No source keeps what is shown.
  image->setSource({});
  EXPECT_EQ(image->width(), 5);
  EXPECT_EQ(seen.complete, 2);
}

TEST_F(ImageTest, SharedPixelsLiveUntilTheLastImageLetsGo) {
  auto touch = pixels(150, 50, 0x00000000);
  std::weak_ptr<platform::BitmapData> weak = touch;
  std::vector<std::shared_ptr<Image>> images;
  for (int i = 0; i < 3; ++i) images.push_back(std::make_shared<Image>(touch));
  touch.reset();
  // The three images let go in three different ways: removal, a new source and disposal. After two
  // of them the pixels must still be usable for the third.
  images[0]->remove();
  images[1]->setSource(pixels(1, 1, 0));
  ASSERT_FALSE(weak.expired());
  EXPECT_EQ(weak.lock()->width(), 150);
  images[2]->dispose();
  EXPECT_TRUE(weak.expired());
}

TEST_F(ImageTest, AConstructorSourceShowsWithoutAnnouncing) {
  // A listener cannot be attached before the constructor returns, so the test looks at the result:
  // the picture is already in the content pane.
  auto image = std::make_shared<Image>(pixels(8, 9, 0xFF0000FF));
  EXPECT_EQ(image->width(), 8);
  ASSERT_NE(image->bitmap(), nullptr);
  EXPECT_EQ(image->bitmap()->parent(), image->contentPane());
}

TEST_F(ImageTest, AnEntryStillLoadingShowsWhenItArrivesAndIsSharedUnfreed) {
  writePicture("ui/a.png", 12, 7, 0xFF123456);
  // With the second argument true, the entry decodes the picture itself and images share the
  // result, in contrast to the entry of the next test.
  auto entry = AssetFile(Common::getPath("ui/a.png"), true);
  auto image = std::make_shared<Image>();
  Announced seen;
  seen.listenOn(*image);
  image->setSource(entry);
  EXPECT_EQ(seen.complete, 0);
  EXPECT_EQ(image->bitmap(), nullptr);
  ASSERT_TRUE(waitFor(seen.complete, 1));
  EXPECT_EQ(image->width(), 12);
  EXPECT_TRUE(image->showsCached());
  // The image counts as one user of the entry for as long as it shows it.
  EXPECT_EQ(entry->useCount(), 1);

  // A second image of the entry gets the same decoded picture at once.
  auto other = std::make_shared<Image>();
  Announced otherSeen;
  otherSeen.listenOn(*other);
  other->setSource(entry);
  EXPECT_EQ(otherSeen.complete, 1);
  auto shared = other->bitmap()->bitmapData();
  EXPECT_EQ(shared, image->bitmap()->bitmapData());
  EXPECT_EQ(entry->useCount(), 2);
  // Neither image decoded anything, which proves that both took the entry's picture.
  EXPECT_EQ(image->decodes() + other->decodes(), 0);

  // Leaving the entry gives its use back and never frees the cache's picture.
  other->setSource(pixels(2, 2, 0xFFFFFFFF));
  EXPECT_EQ(entry->useCount(), 1);
  image->dispose();
  EXPECT_EQ(entry->useCount(), 0);
  // The local pointer keeps the object in memory, so its survival alone would prove nothing. The
  // flag and a readable pixel show that no image freed the contents of the shared picture.
  EXPECT_FALSE(shared->disposed());
  EXPECT_EQ(shared->getPixel32(3, 3), 0xFF123456u);

  // A disposed image still shows a new source.
  image->setSource(entry);
  EXPECT_EQ(entry->useCount(), 1);
  EXPECT_EQ(image->bitmap()->bitmapData(), shared);
}

TEST_F(ImageTest, EntriesReadAtOnceAreDecodedByEachImage) {
  writePicture("ui/b.png", 4, 3, 0xFF00FF00);
  // Without the second argument the entry holds the file's bytes, so decoding is left to the
  // images.
  auto entry = AssetFile(Common::getPath("ui/b.png"));
  auto first = std::make_shared<Image>(entry);
  auto second = std::make_shared<Image>();
  Announced seen;
  // Listening after construction is early enough here, because the decode ends on a later frame;
  // hence two events are expected from the two images.
  seen.listenOn(*first);
  seen.listenOn(*second);
  second->setSource(entry);
  EXPECT_EQ(seen.complete, 0);
  ASSERT_TRUE(waitFor(seen.complete, 2));
  EXPECT_EQ(first->width(), 4);
  EXPECT_EQ(second->height(), 3);
  EXPECT_FALSE(first->showsCached());
  // Two separate decodes give two separate pictures, though both images still count as users of
  // the one entry.
  EXPECT_NE(first->bitmap()->bitmapData(), second->bitmap()->bitmapData());
  EXPECT_EQ(entry->useCount(), 2);
  second->remove();
  EXPECT_EQ(entry->useCount(), 1);
}

TEST_F(ImageTest, ADecodeEndingAfterTheSourceChangedIsDropped) {
  auto image = std::make_shared<Image>();
  Announced seen;
  seen.listenOn(*image);
  image->setSource(pngBytes(40, 40, 0xFFFF0000));
  auto composed = pixels(3, 3, 0xFF0000FF);
  // The 40 x 40 bytes are still being decoded when the new pixels take over.
  image->setSource(composed);
  EXPECT_EQ(seen.complete, 1);
  // Leaves time for the old decode to end. If its result were accepted, a second event and a width
  // of 40 would appear.
  testsupport::runFramesFor(150);
  EXPECT_EQ(seen.complete, 1);
  EXPECT_EQ(image->bitmap()->bitmapData(), composed);
  EXPECT_EQ(image->width(), 3);
}

TEST_F(ImageTest, BadPicturesAndRefusedPathsKeepTheOldPicture) {
  // This file exists, so the backslash path in the list is refused for its form and not because
  // the picture is missing.
  writePicture("ui/ok.png", 6, 6, 0xFF00FF00);
  putApplication("assets/ui/notapicture.png", "GIF89a\x01\x00\x01\x00");
  // The list mixes unsupported formats, empty data, missing files, a wrong file under a .png name
  // and locations that are refused. All have to end in the same way: one ioError.
  const std::vector<Image::Source> bad = {
      bytesOf({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0}),
      bytesOf({'B', 'M', 0x3A, 0, 0, 0, 0, 0, 0, 0, 0x36, 0, 0, 0}),
      bytesOf({}),
      std::string("assets/ui/missing.png"),
      std::string("assets/ui/notapicture.png"),
      std::string("../outside.png"),
      std::string("/etc/passwd"),
      std::string("assets\\ui\\ok.png"),
      platform::Files::urlOf(application_ / "assets/ui/nothing.png"),
      AssetFile(Common::getPath("ui/notapicture.png")),
  };
  int i = 0;
  for (const auto& source : bad) {
    SCOPED_TRACE(i++);
    auto image = std::make_shared<Image>();
    Announced seen;
    seen.listenOn(*image);
    auto old = pixels(9, 9, 0xFFABCDEF);
    // A good picture is shown first, which accounts for the single complete event and gives each
    // failure something it could wrongly clear.
    image->setSource(old);
    image->setSource(source);
    ASSERT_TRUE(waitFor(seen.ioError, 1));
    // Runs on after the first error to catch a second one, or a late complete.
    testsupport::runFramesFor(20);
    EXPECT_EQ(seen.ioError, 1);
    EXPECT_EQ(seen.complete, 1);
    EXPECT_EQ(image->bitmap()->bitmapData(), old);
    EXPECT_EQ(image->width(), 9);
  }
}

TEST_F(ImageTest, PathsAndFileUrlsAreReadAndDecoded) {
  writePicture("ui/c.png", 10, 11, 0xFF0000FF);
  for (const std::string& source :
       {std::string("assets/ui/c.png"), platform::Files::urlOf(application_ / "assets/ui/c.png")}) {
    SCOPED_TRACE(source);
    auto image = std::make_shared<Image>();
    Announced seen;
    seen.listenOn(*image);
    image->setSource(source);
    EXPECT_EQ(seen.complete, 0);
    // Waits for either event, so a failed read ends the loop at once and is reported by the checks
    // below.
    testsupport::runFramesUntil([&] { return seen.complete + seen.ioError > 0; });
    ASSERT_EQ(seen.ioError, 0);
    ASSERT_EQ(seen.complete, 1);
    EXPECT_EQ(image->width(), 10);
    EXPECT_EQ(image->bitmap()->bitmapData()->getPixel32(5, 5), 0xFF0000FFu);
  }
}

TEST_F(ImageTest, BuiltInPicturesAreClassesOfTheRegistry) {
  auto cls = std::make_shared<vorn::utils::Class>("test.pictures::Dot");
  // The factory makes the 2 x 3 picture when an image asks for an instance. Registering the class
  // lets the text form be found by name instead of being read as a path.
  cls->factory([](const vorn::utils::Class::Arguments&) {
    return std::make_shared<platform::BitmapData>(2, 3, true, 0xFF112233);
  });
  vorn::utils::ClassRegistry::registerClass(cls);
  auto byName = std::make_shared<Image>();
  Announced seen;
  seen.listenOn(*byName);
  // A registered name needs no file, so the event comes inside the setter, as it does for pixels.
  byName->setSource(std::string("test.pictures::Dot"));
  EXPECT_EQ(seen.complete, 1);
  EXPECT_EQ(byName->height(), 3);
  auto byClass = std::make_shared<Image>(cls);
  EXPECT_EQ(byClass->width(), 2);
  // An existing Bitmap is accepted as a source too, and its size becomes the image's.
  auto view = std::make_shared<platform::Bitmap>(pixels(4, 4, 0xFF000000));
  EXPECT_EQ(std::make_shared<Image>(view)->width(), 4);
}
