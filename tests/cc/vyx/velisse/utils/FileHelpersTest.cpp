/*
 * Checks the helpers that load, save and delete single files by URL or native path. LoadFile is
 * tried in both modes: at once, where the callback runs before the call returns, and
 * asynchronously, where the main loop must run frames first. SaveFile and DeleteFile are checked
 * against the disk, inside the storage folder and outside it, where they must refuse. The fixture
 * provides both folders.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/support/Folders.h"
#include "cc/vyx/velisse/utils/DeleteFile.h"
#include "cc/vyx/velisse/utils/LoadFile.h"
#include "cc/vyx/velisse/utils/SaveFile.h"
#include "platform/core/MainLoop.h"
#include "platform/io/Files.h"
#include "support/TestServer.h"

using namespace cc::vyx::velisse::utils;
using platform::Bytes;
using platform::Files;

namespace {

class FileHelpers : public velisse_test::FoldersTest {
 protected:
  std::string storagePlace(const std::string& relative) {
    return Files::urlOf(storage_ / relative);
  }
};

}  // namespace

TEST_F(FileHelpers, ReadAtOnceCallsBackInsideTheCall) {
  putStorage("a/b.TXT", "hello");
  std::string extension;
  BytesPtr seen;
  auto bytes = LoadFile(storagePlace("a/b.TXT"), false,
                        [&](const vorn::data::FileData& file, const BytesPtr& b) {
                          extension = file.extension();
                          seen = b;
                        });
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "hello");
  // The callback gets the same buffer that the call returns, not a copy.
  EXPECT_EQ(seen, bytes);
  EXPECT_EQ(extension, "TXT");
  // A native path serves as well as a URL.
  EXPECT_TRUE(LoadFile((storage_ / "a/b.TXT").string()));
}

TEST_F(FileHelpers, MissingFileGivesNothingAndNoCall) {
  for (bool async : {false, true}) {
    int calls = 0;
    EXPECT_FALSE(LoadFile(storagePlace("none.bin"), async,
                          [&](const vorn::data::FileData&, const BytesPtr&) { ++calls; }));
    // A late callback could only show up once frames have run, so they run before the count is
    // read.
    for (int i = 0; i < 3; ++i) platform::MainLoop::instance().runFrame();
    EXPECT_EQ(calls, 0);
  }
}

TEST_F(FileHelpers, AsynchronousReadCallsBackOnALaterFrame) {
  putStorage("c.dat", "xyz");
  BytesPtr seen;
  auto bytes = LoadFile(storagePlace("c.dat"), true,
                        [&](const vorn::data::FileData&, const BytesPtr& b) { seen = b; });
  ASSERT_TRUE(bytes);
  // In this mode the returned buffer is not null but empty, and it stays empty after the read. The
  // content reaches the caller through the callback alone, so code must not wait for the returned
  // buffer to fill.
  EXPECT_TRUE(bytes->empty());
  EXPECT_FALSE(seen);
  ASSERT_TRUE(testsupport::runFramesUntil([&] { return seen != nullptr; }));
  EXPECT_EQ(std::string(seen->begin(), seen->end()), "xyz");
  EXPECT_TRUE(bytes->empty());
}

TEST_F(FileHelpers, SaveCreatesFoldersAndFailsOutsideTheStorage) {
  ASSERT_TRUE(SaveFile(storagePlace("save/user.s"), Bytes{1, 2}));
  EXPECT_EQ(Files::read(Files::Folder::Storage, "save/user.s"), (Bytes{1, 2}));
  // The second content is shorter, so reading back exactly one byte shows that the old file was
  // replaced and no tail of it remains.
  ASSERT_TRUE(SaveFile(storagePlace("save/user.s"), Bytes{3}));
  EXPECT_EQ(Files::read(Files::Folder::Storage, "save/user.s"), (Bytes{3}));
  EXPECT_FALSE(SaveFile(Files::urlOf(application_ / "x.s"), Bytes{1}));
  EXPECT_FALSE(SaveFile("", Bytes{1}));
  // A folder where the file should be: the write fails and the folder stays.
  std::filesystem::create_directories(storage_ / "save/dir.s");
  EXPECT_FALSE(SaveFile(storagePlace("save/dir.s"), Bytes{1}));
  EXPECT_TRUE(std::filesystem::is_directory(storage_ / "save/dir.s"));
}

TEST_F(FileHelpers, DeleteIsTrueOnlyWhenTheFileIsGone) {
  putStorage("u/x.png", "x");
  EXPECT_TRUE(DeleteFile(storagePlace("u/x.png")));
  EXPECT_FALSE(std::filesystem::exists(storage_ / "u/x.png"));
  // The file is already gone, and that counts as success: the result tells whether the file is
  // absent, not whether this call removed it.
  EXPECT_TRUE(DeleteFile(storagePlace("u/x.png")));
  // A file outside the storage folder is left and reported as not deleted.
  putApplication("keep.png", "x");
  EXPECT_FALSE(DeleteFile(Files::urlOf(application_ / "keep.png")));
  EXPECT_TRUE(std::filesystem::exists(application_ / "keep.png"));
}
