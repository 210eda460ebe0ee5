/*
 * Checks what the data records have in common: filling from JSON, copying into another record, a
 * byte form, resetting and notifying observers. The byte methods are named from the buffer's side:
 * read puts the record into the buffer and write fills the record from it. A test that goes both
 * ways must therefore call read, rewind the buffer, then call write.
 */
#include <gtest/gtest.h>

#include "cc/vyx/velisse/data/GameData.h"

using namespace cc::vyx::velisse::data;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Every field starts with a known value, so a key that parsing ignores shows up as 3, "x" or "n".
std::shared_ptr<GameData> parsed(const char* json) {
  auto g = std::make_shared<GameData>();
  g->setId(3);
  g->setOid("x");
  g->setName("n");
  g->parse(Json::parse(json));
  return g;
}

}  // namespace

// The id is taken unless it is missing or null, and wraps to 32 bits: 4294967301 is 2^32 + 5 and
// gives 5. The texts need a true value, so the number 0 and an empty text are ignored, while the
// text "0" is not empty and is taken.
TEST(RecordBase, ParseConvertsAndRespectsRules) {
  EXPECT_EQ(parsed(R"({"id":"12"})")->id(), 12);
  EXPECT_EQ(parsed(R"({"id":12.9})")->id(), 12);
  EXPECT_EQ(parsed(R"({"id":4294967301})")->id(), 5);
  EXPECT_EQ(parsed(R"({"id":null})")->id(), 3);
  EXPECT_EQ(parsed(R"({})")->id(), 3);
  EXPECT_EQ(parsed(R"({"oid":17})")->oid(), "17");
  EXPECT_EQ(parsed(R"({"oid":0})")->oid(), "x");
  EXPECT_EQ(parsed(R"({"oid":"0"})")->oid(), "0");
  EXPECT_EQ(parsed(R"({"name":""})")->name(), "n");
  EXPECT_EQ(parsed(R"({"name":null})")->name(), "n");
  EXPECT_EQ(parsed(R"({"name":"Mei"})")->name(), "Mei");
}

TEST(RecordBase, CopyWritesIntoTheTarget) {
  GameData a, b;
  a.setId(1);
  a.setOid("o");
  a.setName("a");
  b.setId(9);
  a.copy(b);
  EXPECT_EQ(b.id(), 1);
  EXPECT_EQ(b.oid(), "o");
  EXPECT_EQ(b.name(), "a");
  EXPECT_EQ(a.id(), 1);

  // A narrower target takes what it has.
  ObjectBase base;
  a.copy(base);
  EXPECT_EQ(base.id(), 1);
}

// The id takes four bytes, high byte first, and each text is a two-byte length followed by its
// bytes. An empty name is thus just 0, 0.
TEST(RecordBase, ByteFormRoundTrips) {
  GameData g;
  g.setId(5);
  g.setOid("a");
  ByteBuffer bytes;
  ASSERT_TRUE(g.read(bytes));
  EXPECT_EQ(bytes.bytes(), (Bytes{0, 0, 0, 5, 0, 1, 0x61, 0, 0}));

  bytes.setPosition(0);
  GameData back;
  back.setName("old");
  ASSERT_TRUE(back.write(bytes));
  EXPECT_EQ(back.id(), 5);
  EXPECT_EQ(back.oid(), "a");
  // Unlike parse, loading bytes does overwrite a held name with an empty one.
  EXPECT_EQ(back.name(), "");
}

// The length says 2 but one byte follows, so loading fails. In the other direction 70000 exceeds
// 65535, the most a two-byte length can express.
TEST(RecordBase, ByteFormReportsTruncationAndOverlongTexts) {
  ByteBuffer shortBytes(Bytes{0, 0, 0, 5, 0, 2, 0x61});
  GameData g;
  EXPECT_FALSE(g.write(shortBytes));

  g.setOid(std::string(70000, 'a'));
  ByteBuffer out;
  EXPECT_FALSE(g.read(out));
}

TEST(RecordBase, InitializeAndDisposeResetTheId) {
  ObjectBase b;
  b.setId(4);
  b.initialize();
  EXPECT_EQ(b.id(), 0);
  b.setId(4);
  b.dispose();
  EXPECT_EQ(b.id(), 0);
}

namespace {

// Keeps the text of each notification in order of arrival, so both the number and the content can
// be compared.
struct Recorder : vorn::utils::Observer {
  std::vector<std::string> keys;
  void update(const std::shared_ptr<vorn::utils::Observable>&,
              const platform::Value& value) override {
    keys.push_back(value.toString());
  }
};

}  // namespace

// Parsing and setters stay silent; a caller that changes a record has to notify by itself. A plain
// notify arrives as an empty text, and after dispose the observer is no longer reached.
TEST(RecordBase, RecordsNotifyOnlyWhenTold) {
  auto record = std::make_shared<GameData>();
  auto recorder = std::make_shared<Recorder>();
  record->add(recorder);
  record->parse(Json::parse(R"({"id":1,"name":"a"})"));
  record->setName("b");
  EXPECT_TRUE(recorder->keys.empty());
  record->notifyObservers("lock");
  record->notify();
  EXPECT_EQ(recorder->keys, (std::vector<std::string>{"lock", ""}));
  record->dispose();
  record->notify();
  EXPECT_EQ(recorder->keys.size(), 2u);
}
