/*
 * Checks the asset cache: one entry for a path, a use count that decides when it may be freed, and
 * the ways its data arrives. AssetFile and Assets::getPicture hand out entries, data() reads them
 * and counts a use, discall() gives one back, and dispose() or the sweep frees an entry whose uses
 * are all returned. Several tests change the file on disk after the first read, so old content in
 * a later answer proves that the cache was used. Files are placed in the fixture's storage folder.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/support/Folders.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "cc/vyx/velisse/utils/Assets.h"
#include "platform/core/MainLoop.h"
#include "platform/io/Files.h"
#include "support/TestPictures.h"
#include "support/TestServer.h"
#include "vorn/data/DataManager.h"

using namespace cc::vyx::velisse::utils;
using platform::Files;

namespace {

std::string pngBytes(int w, int h) {
  auto bytes = testsupport::encodePng(w, h, 0xFF102030);
  return std::string(bytes.begin(), bytes.end());
}

struct CountingObserver : vorn::utils::Observer {
  void update(const std::shared_ptr<vorn::utils::Observable>&, const platform::Value&) override {
    ++calls;
  }
  int calls = 0;
};

class AssetCache : public velisse_test::FoldersTest {
 protected:
  std::string place(const std::string& relative) { return Files::urlOf(storage_ / relative); }
};

}  // namespace

TEST_F(AssetCache, OnePathOneEntryWhateverTheMode) {
  putStorage("a.bin", "raw");
  auto first = AssetFile(place("a.bin"));
  // The read at once is done before the entry is handed out.
  auto data = first->data();
  auto* bytes = std::get_if<BytesPtr>(&data);
  ASSERT_TRUE(bytes && *bytes);
  EXPECT_EQ(std::string((*bytes)->begin(), (*bytes)->end()), "raw");

  // The entry must keep "raw" although the file now differs, and asking with the asynchronous flag
  // must not start another read either.
  putStorage("a.bin", "changed");
  EXPECT_EQ(AssetFile(place("a.bin")), first);
  EXPECT_EQ(AssetFile(place("a.bin"), true), first);
  auto again = first->data();
  EXPECT_EQ(std::string(std::get<BytesPtr>(again)->begin(), std::get<BytesPtr>(again)->end()),
            "raw");
  EXPECT_EQ(Assets::assetData()->length(), 1u);
  EXPECT_TRUE(vorn::data::DataManager::get(Assets::NAME).as<vorn::data::ArrayList>());
}

TEST_F(AssetCache, EveryReadCountsAndEveryUseMustBeGivenBack) {
  putStorage("b.bin", "x");
  auto entry = AssetFile(place("b.bin"));
  // Two reads make the count 2 and one discall leaves 1, so the first dispose has no effect. The
  // read further down brings it back to 2, and two more discalls reach 0, where dispose frees the
  // data.
  entry->data();
  entry->data();
  entry->discall();
  EXPECT_EQ(entry->useCount(), 1);
  entry->dispose();
  EXPECT_EQ(AssetFile(place("b.bin")), entry);
  EXPECT_TRUE(std::holds_alternative<BytesPtr>(entry->data()));
  entry->discall();
  entry->discall();
  entry->dispose();
  EXPECT_FALSE(entry->used());
  EXPECT_TRUE(std::holds_alternative<std::monostate>(entry->data()));
  // Freed, so the path gets a new entry and a new read.
  EXPECT_NE(AssetFile(place("b.bin")), entry);
}

TEST_F(AssetCache, EntryNeverTakenIsNeverFreed) {
  putStorage("c.bin", "x");
  auto entry = AssetFile(place("c.bin"));
  // A discall without an earlier read leaves the count at 0, not -1. Zero alone does not allow
  // freeing: the data must have been taken once, so both dispose and the sweep keep this entry.
  entry->discall();
  EXPECT_EQ(entry->useCount(), 0);
  entry->dispose();
  Assets::disposeAssetData();
  EXPECT_EQ(AssetFile(place("c.bin")), entry);
}

TEST_F(AssetCache, SweepFreesOnlyEntriesWithNoUseOut) {
  putStorage("d.bin", "x");
  putStorage("e.bin", "y");
  auto held = AssetFile(place("d.bin"));
  auto returned = AssetFile(place("e.bin"));
  held->data();
  returned->data();
  returned->discall();
  Assets::disposeAssetData();
  // The length has to be checked before the requests below, because asking for e.bin again adds a
  // new entry.
  EXPECT_EQ(Assets::assetData()->length(), 1u);
  EXPECT_EQ(AssetFile(place("d.bin")), held);
  EXPECT_NE(AssetFile(place("e.bin")), returned);
}

TEST_F(AssetCache, MissingFileStaysEmptyForGood) {
  auto entry = AssetFile(place("late.bin"));
  // A failed read still counts as loaded, which is why the file appearing later is not picked up.
  EXPECT_TRUE(entry->loaded());
  EXPECT_TRUE(std::holds_alternative<std::monostate>(entry->data()));
  putStorage("late.bin", "now");
  EXPECT_EQ(AssetFile(place("late.bin")), entry);
  testsupport::runFramesFor(20);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(entry->data()));
  // Two calls to data() found nothing, and such empty reads do not count as uses.
  EXPECT_FALSE(entry->used());
}

TEST_F(AssetCache, AsynchronousPictureArrivesDecodedAndTellsObserversOnce) {
  // The upper-case extension checks that pictures are recognised whatever the case.
  putStorage("p.PNG", pngBytes(3, 2));
  auto entry = AssetFile(place("p.PNG"), true);
  auto observer = std::make_shared<CountingObserver>();
  entry->add(observer);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(entry->data()));
  ASSERT_TRUE(testsupport::runFramesUntil([&] { return observer->calls > 0; }));
  // The extra frames give a second notification the chance to arrive before the count is compared.
  testsupport::runFramesFor(20);
  EXPECT_EQ(observer->calls, 1);
  auto data = entry->data();
  auto* bitmap = std::get_if<AssetData::BitmapPtr>(&data);
  ASSERT_TRUE(bitmap && *bitmap);
  EXPECT_EQ((*bitmap)->width(), 3);
  EXPECT_EQ((*bitmap)->height(), 2);
}

TEST_F(AssetCache, AsynchronousOtherFilesAndBadPicturesGetNoData) {
  // The .dbs file holds valid PNG bytes, so its staying empty shows that the extension decides
  // what gets decoded. The .jpg has a fitting extension but content that cannot be decoded.
  putStorage("m.dbs", pngBytes(1, 1));
  putStorage("bad.jpg", "not a picture");
  auto movie = AssetFile(place("m.dbs"), true);
  auto bad = AssetFile(place("bad.jpg"), true);
  auto observer = std::make_shared<CountingObserver>();
  movie->add(observer);
  bad->add(observer);
  testsupport::runFramesFor(200);
  EXPECT_EQ(observer->calls, 0);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(movie->data()));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(bad->data()));
}

TEST_F(AssetCache, PictureDecodedAtOnceServesLaterRequestsInEitherModeWithOneDecode) {
  putStorage("q.png", pngBytes(4, 3));
  auto entry = Assets::getPicture(place("q.png"));
  auto first = entry->data();
  auto* pixels = std::get_if<AssetData::BitmapPtr>(&first);
  ASSERT_TRUE(pixels && *pixels) << "there before getPicture returns";
  EXPECT_EQ((*pixels)->width(), 4);
  EXPECT_EQ((*pixels)->height(), 3);
  // The file changing afterwards shows that no later request reads or decodes it again.
  putStorage("q.png", pngBytes(9, 9));
  for (bool isAsync : {true, false}) {
    auto later = AssetFile(place("q.png"), isAsync);
    EXPECT_EQ(later, entry);
    auto data = later->data();
    // Comparing the pointers, not the sizes, proves that the very same bitmap is served.
    EXPECT_EQ(std::get<AssetData::BitmapPtr>(data), *pixels);
  }
  EXPECT_EQ(Assets::getPicture(place("q.png")), entry);
  // One read before the loop and two inside it make 3. Asking for the entry through AssetFile or
  // getPicture adds nothing.
  EXPECT_EQ(entry->useCount(), 3);
}

TEST_F(AssetCache, PictureDecodedAtOnceIsEmptyForWhatIsNoPicture) {
  putStorage("r.jpg", "not a picture");
  putStorage("s.bin", pngBytes(1, 1));
  // Three different causes: a picture extension with bad content, picture content under another
  // extension, and no file.
  for (const char* name : {"r.jpg", "s.bin", "missing.png"}) {
    auto entry = Assets::getPicture(place(name));
    EXPECT_TRUE(entry->loaded()) << name;
    EXPECT_TRUE(std::holds_alternative<std::monostate>(entry->data())) << name;
    EXPECT_EQ(AssetFile(place(name), true), entry) << name;
  }
}
