/*
 * Covers a small key-value store that keeps one JSON file per name below the Storage folder. The
 * fixture gives each test its own folder; values are set, flushed and then read through another
 * getLocal() call, or a file is planted with putFile() to see how the reader copes. Reading is
 * forgiving and falls back to an empty object, while writing reports its failure through flush().
 */
#include "platform/io/SharedObject.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "platform/io/Files.h"

using platform::Files;
using platform::SharedObject;
using platform::Value;

namespace {

class SharedObjects : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the name is made here. The folder appears when putFile(), a flush or a test creates it,
    // so cleaning up must also accept a missing one.
    storage_ = std::filesystem::temp_directory_path() /
               ("velisse-shared-" + std::to_string(std::random_device{}()));
    Files::setFolder(Files::Folder::Storage, storage_);
  }
  void TearDown() override {
    Files::setFolder(Files::Folder::Storage, {});
    std::error_code ec;
    std::filesystem::remove_all(storage_, ec);
  }
  void putFile(const std::string& name, const std::string& text) {
    // Takes the path from fileOf(), so the planted file lies exactly where getLocal() looks for
    // that name.
    auto file = storage_ / SharedObject::fileOf(name);
    std::filesystem::create_directories(file.parent_path());
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // before the caller reads it.
    std::ofstream(file, std::ios::binary) << text;
  }
  std::filesystem::path storage_;
};

}  // namespace

TEST_F(SharedObjects, FlushedValuesSurviveAFreshRead) {
  auto so = SharedObject::getLocal("com.vyx.girl");
  EXPECT_FALSE(so->contains("server"));
  so->set("server", 3);
  // The quote has to be escaped in the file and restored on reading.
  so->set("name", "a\"b");
  so->set("on", true);
  ASSERT_EQ(so->flush(), SharedObject::FlushStatus::Flushed);

  auto again = SharedObject::getLocal("com.vyx.girl");
  EXPECT_EQ(again->get("server"), Value(3));
  EXPECT_EQ(again->get("name"), Value("a\"b"));
  EXPECT_EQ(again->get("on"), Value(true));
  EXPECT_TRUE(again->get("missing").isNull());
  // Another name is another object.
  EXPECT_TRUE(SharedObject::getLocal("other")->data().empty());
}

TEST_F(SharedObjects, TextsThatAreNoValidUtf8AreFlushedWithReplacements) {
  auto so = SharedObject::getLocal("texts");
  // 0xCA opens a two-byte sequence, but the slash cannot continue it. Just that one byte becomes
  // U+FFFD (EF BF BD) and the slash stays.
  so->set("name", Value(std::string("a\xca/b")));
  // Keys get the same treatment as values, so the entry comes back under a changed key.
  so->set(std::string("k\xff"), Value(1.0));
  EXPECT_EQ(so->flush(), SharedObject::FlushStatus::Flushed);
  auto again = SharedObject::getLocal("texts");
  EXPECT_EQ(again->get("name").toString(), "a\xEF\xBF\xBD/b");
  EXPECT_EQ(again->get("k\xEF\xBF\xBD").toNumber(), 1.0);
}

TEST_F(SharedObjects, MissingOrMalformedFilesReadAsEmpty) {
  // Valid JSON counts as malformed too when it is no object, as the list and the lone string show.
  for (const char* text : {"", "not json", "[1,2]", "{\"server\":", "\"x\""}) {
    putFile("bad", text);
    EXPECT_TRUE(SharedObject::getLocal("bad")->data().empty()) << text;
  }
  putFile("mixed", R"({"a":1,"b":{"c":2},"d":[1],"e":"x"})");
  auto so = SharedObject::getLocal("mixed");
  EXPECT_EQ(so->get("a"), Value(1));
  // Values that are objects or lists are dropped one by one, without losing the plain ones beside
  // them.
  EXPECT_FALSE(so->contains("b"));
  EXPECT_FALSE(so->contains("d"));
  EXPECT_EQ(so->get("e"), Value("x"));
  // Nested beyond what any reader takes, the file is malformed as a whole.
  putFile("deep", R"({"a":1,"b":)" + std::string(100000, '[') + std::string(100000, ']') + "}");
  EXPECT_TRUE(SharedObject::getLocal("deep")->data().empty());
}

TEST_F(SharedObjects, NamesStayInsideTheStore) {
  EXPECT_EQ(SharedObject::fileOf("com.vyx.girl"), "shared/com.vyx.girl.sol");
  // The slash is what gets encoded; the dots may stay, because "..%2Fx.sol" is an ordinary file
  // name. A name of dots alone has them encoded as well.
  EXPECT_EQ(SharedObject::fileOf("../x"), "shared/..%2Fx.sol");
  EXPECT_EQ(SharedObject::fileOf(".."), "shared/%2E%2E.sol");
  EXPECT_EQ(SharedObject::fileOf(""), "shared/.sol");
  auto so = SharedObject::getLocal("../../escape");
  so->set("k", 1);
  ASSERT_EQ(so->flush(), SharedObject::FlushStatus::Flushed);
  // Where the name would lead if it were joined to "shared" as it stands.
  EXPECT_FALSE(std::filesystem::exists(storage_.parent_path() / "escape.sol"));
  EXPECT_EQ(SharedObject::getLocal("../../escape")->get("k"), Value(1));
}

TEST_F(SharedObjects, UnwritableStoreReportsFailure) {
  // A plain file where the store's folder should be.
  std::filesystem::create_directories(storage_);
  // This blocks the folder for any user, which taking away write permission would not do for root.
  std::ofstream(storage_ / "shared") << "x";
  auto so = SharedObject::getLocal("n");
  so->set("k", 1);
  EXPECT_EQ(so->flush(), SharedObject::FlushStatus::Failed);
}
