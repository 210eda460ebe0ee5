/*
 * Runs Files against a real directory tree under the system's temporary folder. The fixture gives
 * each test a fresh root, points the Application and Storage folders into it, and clears both
 * settings before it deletes the tree, because those settings outlive a single test. Calls come in
 * two forms: a Folder with a relative path, and a single string holding a native path or a file
 * URL. Outcomes are often checked a second time through std::filesystem, so that Files does not
 * vouch for itself. The last test skips the fixture and looks at where the folders come from when
 * nothing is set.
 */
#include "platform/io/Files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "platform/core/MainLoop.h"

namespace fs = std::filesystem;
using platform::Bytes;
using platform::Files;
using Folder = platform::Files::Folder;

namespace {

// Copies the characters one for one and adds no terminator, so an empty text gives empty Bytes.
Bytes bytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X's in place, so it needs a writable buffer; root may take the name
    // only after the call.
    std::string base = (fs::temp_directory_path() / "velisse-files-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(base.data()));
    root = base;
    // Only app/assets is made here. The storage folder is left out, so the first write of a test
    // has to create it.
    fs::create_directories(root / "app/assets");
    Files::setFolder(Folder::Application, root / "app");
    Files::setFolder(Folder::Storage, root / "storage");
  }
  void TearDown() override {
    // An empty path drops the setting. FilesDefaults relies on this when it runs later in the same
    // process, since a folder still set would win over the environment.
    Files::setFolder(Folder::Application, {});
    Files::setFolder(Folder::Storage, {});
    fs::remove_all(root);
  }
  // Joins without normalising, so a relative part such as "../outside/new.txt" reaches Files with
  // its dots intact.
  std::string storagePlace(const std::string& relative) {
    return (root / "storage" / relative).string();
  }

  fs::path root;
};

}  // namespace

TEST_F(FilesTest, RelativePathsStayInsideTheirFolder) {
  // The flag is the answer expected of isConfined, resolve and write alike. "save/..." passes
  // because three dots are an ordinary name, while "save/.." is refused although it leads no
  // further than the folder itself. The last entry states its length of 3, as the text would
  // otherwise end at the NUL and become a plain "a".
  const std::vector<std::pair<std::string, bool>> cases = {
      {"assets/ui/logo.png", true},
      {"assets/ui/zh-CN//item/server.png", true},  // doubled separators are kept
      {"save/./user.s", true},
      {"save/...", true},
      {"", false},
      {"..", false},
      {"save/../../etc/passwd", false},
      {"save/..", false},
      {"/etc/passwd", false},
      {"C:/Windows/win.ini", false},
      {"c:secret", false},
      {"save\\..\\x", false},
      {"file:///etc/passwd", false},
      {std::string("a\0b", 3), false},
  };
  for (const auto& [relative, allowed] : cases) {
    SCOPED_TRACE(relative);
    EXPECT_EQ(Files::isConfined(relative), allowed);
    EXPECT_EQ(Files::resolve(Folder::Storage, relative).has_value(), allowed);
    EXPECT_EQ(Files::write(Folder::Storage, relative, bytesOf("x")), allowed);
  }
  // Nothing refused was written anywhere under the test folder but the storage copies.
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // The fixture puts only directories under app, so a regular file outside storage could come
    // only from the writes above.
    if (entry.is_regular_file()) {
      EXPECT_TRUE(entry.path().string().starts_with((root / "storage").string())) << entry.path();
    }
  }
}

TEST_F(FilesTest, WritesCreateFoldersAndReplaceWholeFiles) {
  ASSERT_TRUE(Files::write(Folder::Storage, "save/deep/user.s", bytesOf("first, longer")));
  EXPECT_TRUE(Files::exists(Folder::Storage, "save/deep/user.s"));
  // The new content is shorter on purpose: 6 bytes over 13 would leave 7 old ones at the end if
  // the file were written over without being cut.
  ASSERT_TRUE(Files::write(Folder::Storage, "save/deep/user.s", bytesOf("second")));
  EXPECT_EQ(Files::read(Folder::Storage, "save/deep/user.s"), bytesOf("second"));
  ASSERT_TRUE(Files::write(Folder::Storage, "empty", Bytes{}));
  // read returns an optional, so this also tells an empty file from a missing one, which gives no
  // value.
  EXPECT_EQ(Files::read(Folder::Storage, "empty"), Bytes{});
  // The temporary file is gone once it replaced the old one.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "storage/save/deep"), {}), 1);
  // The application folder is read-only.
  EXPECT_FALSE(Files::write(Folder::Application, "assets/x.txt", bytesOf("x")));
  EXPECT_FALSE(fs::exists(root / "app/assets/x.txt"));
}

TEST_F(FilesTest, TheNextWriteRemovesTheTemporaryFilesOfKilledWrites) {
  fs::create_directories(root / "storage/save");
  // What writes killed between creating and renaming their temporary file leave behind, and
  // files of other names that stay.
  const char* stale[] = {"user.s.tmp-a1B2c3", "user.s.tmp-ZZZZZZ"};
  // Near misses of the stale pattern, which is the target's name, ".tmp-" and six characters: the
  // target itself, another file's temporary, a suffix of seven characters, and no suffix at all.
  const char* others[] = {"user.s", "user_2.s.tmp-a1B2c3", "user.s.tmp-a1B2c3x", "user.s.tmp"};
  for (const char* name : stale) std::ofstream(root / "storage/save" / name) << "partial";
  for (const char* name : others) std::ofstream(root / "storage/save" / name) << "other";
  ASSERT_TRUE(Files::write(Folder::Storage, "save/user.s", bytesOf("new")));
  for (const char* name : stale) EXPECT_FALSE(fs::exists(root / "storage/save" / name)) << name;
  for (const char* name : others) EXPECT_TRUE(fs::exists(root / "storage/save" / name)) << name;
  EXPECT_EQ(Files::read(Folder::Storage, "save/user.s"), bytesOf("new"));
}

TEST_F(FilesTest, FailedWriteKeepsTheOldFile) {
  ASSERT_TRUE(Files::write(Folder::Storage, "save/user.s", bytesOf("old content")));
  // A file-size limit makes the write fail half-way, as a full disk would.
  struct sigaction ignore {
  }, previous{};
  ignore.sa_handler = SIG_IGN;
  // By default SIGXFSZ ends the process. Once it is ignored, the write that passes the limit fails
  // with an error that Files can report.
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered, so the process may raise it again afterwards. Of the 100000
  // bytes written below, at most 4096 fit.
  small.rlim_cur = 4096;
  setrlimit(RLIMIT_FSIZE, &small);
  bool written = Files::write(Folder::Storage, "save/user.s", Bytes(100000, 'n'));
  // The limit holds for the whole process, so it is lifted before the checks, whose output may
  // itself go to a file.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);

  EXPECT_FALSE(written);
  EXPECT_EQ(Files::read(Folder::Storage, "save/user.s"), bytesOf("old content"));
  // One entry means that the failed write removed its temporary file too.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "storage/save"), {}), 1);
}

TEST_F(FilesTest, PlacesOutsideTheStorageFolderAreNeitherWrittenNorDeleted) {
  fs::create_directories(root / "storage");
  fs::create_directories(root / "outside");
  fs::create_symlink(root / "outside", root / "storage/link");
  std::ofstream(root / "outside/keep.txt") << "keep";
  // The first four name the same outside/new.txt: directly, through the link, by dots and as a
  // URL. The last is relative, and this form of write has no folder to resolve it against.
  for (const std::string& place :
       {(root / "outside/new.txt").string(), storagePlace("link/new.txt"),
        storagePlace("../outside/new.txt"), Files::urlOf(root / "outside/new.txt"),
        std::string("relative/new.txt")}) {
    SCOPED_TRACE(place);
    EXPECT_FALSE(Files::write(place, bytesOf("x")));
  }
  EXPECT_FALSE(Files::remove((root / "outside/keep.txt").string()));
  EXPECT_FALSE(Files::remove(storagePlace("link/keep.txt")));
  // Only keep.txt may be there; a temporary file left by a refused write would be counted too.
  EXPECT_EQ(std::distance(fs::directory_iterator(root / "outside"), {}), 1);
  EXPECT_TRUE(fs::exists(root / "outside/keep.txt"));
}

TEST_F(FilesTest, ReadsThroughALinkPlantedInTheStorageFolderAreRefused) {
  fs::create_directories(root / "storage/save");
  fs::create_directories(root / "outside");
  std::ofstream(root / "outside/secret.txt") << "secret";
  fs::create_symlink(root / "outside", root / "storage/link");
  fs::create_symlink(root / "outside/secret.txt", root / "storage/save/user.s");
  // The link is a folder on the way in the first path and the file itself in the second, so
  // checking only one of the two would not be enough.
  for (const char* relative : {"link/secret.txt", "save/user.s"}) {
    SCOPED_TRACE(relative);
    // A refused path looks just like a missing file, although the link's target exists.
    EXPECT_FALSE(Files::exists(Folder::Storage, relative));
    EXPECT_FALSE(Files::read(Folder::Storage, relative));
  }
  // A link that stays inside the folder is followed.
  std::ofstream(root / "storage/save/real.s") << "mine";
  fs::create_symlink(root / "storage/save/real.s", root / "storage/alias.s");
  EXPECT_TRUE(Files::exists(Folder::Storage, "alias.s"));
  EXPECT_EQ(Files::read(Folder::Storage, "alias.s"), bytesOf("mine"));
}

TEST_F(FilesTest, DeleteReportsWhetherTheFileIsGone) {
  ASSERT_TRUE(Files::write(Folder::Storage, "save/a.save", bytesOf("a")));
  EXPECT_TRUE(Files::remove(Files::urlOf(storagePlace("save/a.save"))));
  EXPECT_FALSE(Files::exists(Folder::Storage, "save/a.save"));
  EXPECT_TRUE(Files::remove(Folder::Storage, "save/a.save"));  // already gone
  EXPECT_FALSE(Files::remove(Folder::Storage, "save"));        // a folder is not a file
  EXPECT_TRUE(fs::is_directory(root / "storage/save"));
  // The path leads back into the storage folder to a file that is gone, which would otherwise
  // count as success; the ".." alone makes it fail.
  EXPECT_FALSE(Files::remove(Folder::Storage, "../storage/save/a.save"));
}

TEST_F(FilesTest, NativePathsAndFileUrlsNameTheSameFile) {
  // The name holds what a URL must escape: a space, a percent sign, a "#" that would start a
  // fragment, and a character outside ASCII.
  fs::path file = root / "app/assets/ui/zh-CN/a b%#中.png";
  fs::create_directories(file.parent_path());
  std::ofstream(file) << "png";
  std::string url = Files::urlOf(file);
  EXPECT_TRUE(url.starts_with("file:///"));
  EXPECT_EQ(url.find(' '), std::string::npos);
  EXPECT_EQ(Files::pathOf(url), file);
  EXPECT_EQ(Files::pathOf(file.string()), file);
  EXPECT_EQ(Files::read(url), bytesOf("png"));
  EXPECT_TRUE(Files::exists(url));
  EXPECT_EQ(Files::pathOf("file://localhost/tmp/x"), fs::path("/tmp/x"));
  // Refused in turn: no path, a relative path, a URL without an absolute path, another host, and
  // an escaped NUL.
  for (const char* bad : {"", "relative/x", "file:relative", "file://host/x", "file:///a%00b"})
    EXPECT_FALSE(Files::pathOf(bad).has_value()) << bad;
  // A relative path is taken literally, so its "%" starts no escape here.
  EXPECT_EQ(Files::resolve(Folder::Application, "assets/ui/zh-CN/a b%#中.png"), file);
  EXPECT_FALSE(Files::exists(Folder::Application, "assets/missing.png"));
  EXPECT_FALSE(Files::read(Folder::Application, "assets/missing.png").has_value());
}

TEST_F(FilesTest, AsyncReadCompletesOnALaterTurn) {
  ASSERT_TRUE(Files::write(Folder::Storage, "data/t.txs", bytesOf("table")));
  std::vector<std::optional<Bytes>> results;
  Files::readAsync(storagePlace("data/t.txs"), [&](auto bytes) { results.push_back(bytes); });
  Files::readAsync(storagePlace("data/none.txs"), [&](auto bytes) { results.push_back(bytes); });
  // No callback may run inside readAsync itself, so callers can finish their own setup first.
  EXPECT_TRUE(results.empty());
  // A single frame delivers both results, in the order of the calls; the missing file arrives as
  // an empty optional.
  platform::MainLoop::instance().runFrame();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0], bytesOf("table"));
  EXPECT_FALSE(results[1].has_value());
}

TEST(FilesDefaults, FoldersComeFromSettingsThenTheEnvironment) {
  ::setenv("XDG_DATA_HOME", "/tmp/xdg-data", 1);
  ::unsetenv("VELISSE_STORAGE_DIR");
  // "velisse" is appended to XDG_DATA_HOME, while VELISSE_STORAGE_DIR below is used as it stands.
  // The second answer differs from the first, so the environment is read anew and not remembered.
  EXPECT_EQ(Files::folder(Folder::Storage), fs::path("/tmp/xdg-data/velisse"));
  ::setenv("VELISSE_STORAGE_DIR", "/tmp/elsewhere", 1);
  EXPECT_EQ(Files::folder(Folder::Storage), fs::path("/tmp/elsewhere"));
  // The variable is still set here, which shows that an explicit folder wins over it.
  Files::setFolder(Folder::Storage, "/tmp/set");
  EXPECT_EQ(Files::folder(Folder::Storage), fs::path("/tmp/set"));
  Files::setFolder(Folder::Storage, {});
  ::unsetenv("VELISSE_STORAGE_DIR");
  // The test program has no assets beside it, so the source tree is the application folder.
  ::unsetenv("VELISSE_APP_DIR");
  EXPECT_EQ(Files::folder(Folder::Application), fs::path(VELISSE_SOURCE_DIR));
}
