/*
 * Checks the MD5, form encoding, JSON and XML helpers, mostly by comparing fixed inputs with their
 * expected results. The tests share no state and can run in any order. A recurring rule is that
 * bad input comes back as a value the caller can test: a discarded JSON document, an empty XML
 * result, or a malformed escape left as plain text.
 */
#include <gtest/gtest.h>

#include "platform/io/Json.h"
#include "platform/io/Md5.h"
#include "platform/io/UrlEncoding.h"
#include "platform/io/Xml.h"

using platform::FormFields;
using platform::UrlEncoding;

namespace {
// Returns an empty string when times is zero or less.
std::string repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}
}  // namespace

TEST(Md5, KnownVectors) {
  // The last two inputs go past one 64-byte MD5 block: 62 characters leave no room for the padding
  // and the length, and 80 characters fill more than a block by themselves.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {repeat("1234567890", 8), "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& [input, digest] : cases) EXPECT_EQ(platform::Md5::hex(input), digest) << input;
  // Bytes, including NUL and high bytes, digest the same as the equal text.
  std::string raw("\0\xff\x80z", 4);
  // raw is built with an explicit length of 4, or its leading NUL would make it empty and the
  // comparison would prove nothing.
  EXPECT_EQ(platform::Md5::hex(platform::Bytes(raw.begin(), raw.end())), platform::Md5::hex(raw));
}

TEST(UrlEncoding, EncodesUtf8AndReservedCharacters) {
  // Each pair is checked in both directions. A space becomes "+", so a real plus has to travel as
  // %2B. Other text is escaped byte by byte in UTF-8, which makes three escapes of 中.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"abcXYZ019", "abcXYZ019"},
      {"*-._", "*-._"},
      {"a b", "a+b"},
      {"&=+%?/#;:@,$", "%26%3D%2B%25%3F%2F%23%3B%3A%40%2C%24"},
      {"~!'()", "%7E%21%27%28%29"},
      {"中文", "%E4%B8%AD%E6%96%87"},
      {"é\n", "%C3%A9%0A"},
      {"", ""},
  };
  for (const auto& [text, encoded] : cases) {
    EXPECT_EQ(UrlEncoding::encodeComponent(text), encoded) << text;
    EXPECT_EQ(UrlEncoding::decodeComponent(encoded), text) << encoded;
  }
  // Malformed escapes are copied through unchanged: a "%" at the end, one followed by letters that
  // are not hex, and one with a single digit.
  EXPECT_EQ(UrlEncoding::decodeComponent("100%"), "100%");
  EXPECT_EQ(UrlEncoding::decodeComponent("%zz%4"), "%zz%4");
  // Hex digits count in either case: 4a and 4A are both 74, the letter J.
  EXPECT_EQ(UrlEncoding::decodeComponent("%4a%4A"), "JJ");
}

TEST(UrlEncoding, FieldsKeepTheirOrderAndRepeats) {
  // "m" appears twice, so a map would lose one of its values as well as the order.
  const FormFields fields = {{"m", "show"}, {"showId", "10003"}, {"name", "小 明"}, {"m", ""}};
  std::string encoded = UrlEncoding::encodeFields(fields);
  EXPECT_EQ(encoded, "m=show&showId=10003&name=%E5%B0%8F+%E6%98%8E&m=");
  EXPECT_EQ(UrlEncoding::decodeFields(encoded), fields);
  EXPECT_EQ(UrlEncoding::encodeFields({}), "");
  // A name without "=" gets an empty value, and the empty piece between the two "&" is dropped.
  EXPECT_EQ(UrlEncoding::decodeFields("a&&b=1"), (FormFields{{"a", ""}, {"b", "1"}}));
}

TEST(Json, ParseNeverThrowsAndDumpReplacesBadUtf8) {
  for (const char* bad : {"", "{", "{\"a\":}", "[1,]", "nul", "{\"a\":1} x"})
    EXPECT_TRUE(platform::Json::parse(bad).is_discarded()) << bad;
  auto j = platform::Json::parse(R"({"error_code":12,"name":"小明"})");
  ASSERT_FALSE(j.is_discarded());
  EXPECT_EQ(j["name"], "小明");
  nlohmann::json broken = {{"t", std::string("ok\xff\xfe!")}};
  // Each bad byte gets its own U+FFFD, written EF BF BD, so two bytes in give two marks out.
  EXPECT_EQ(platform::Json::dump(broken), "{\"t\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD!\"}");
}

TEST(Json, NestingDeeperThanTheBoundIsRefusedAndBracketsInTextsDoNotCount) {
  const std::size_t bound = platform::Json::kMaxDepth;
  auto lists = [](std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // The bound itself is still allowed; one level more is refused.
  EXPECT_FALSE(platform::Json::parse(lists(bound)).is_discarded());
  EXPECT_TRUE(platform::Json::parse(lists(bound + 1)).is_discarded());
  EXPECT_TRUE(platform::Json::parse(lists(100000)).is_discarded());
  std::string objects;
  // "<=" opens bound + 1 objects, matched by as many closing braces below. The text is well
  // formed, so only its depth can get it refused.
  for (std::size_t i = 0; i <= bound; ++i) objects += "{\"a\":";
  objects += "1" + std::string(bound + 1, '}');
  EXPECT_TRUE(platform::Json::parse(objects).is_discarded());
  // Brackets inside texts, escaped quotes included, are not nesting.
  auto texts = platform::Json::parse("[\"" + std::string(1000, '[') + "\\\"{\"]");
  ASSERT_FALSE(texts.is_discarded());
  // 1000 brackets, one quote and one brace; the backslash of the escape is not part of the text.
  EXPECT_EQ(texts[0].get<std::string>().size(), 1002u);
}

TEST(Xml, ReadsElementsAttributesAndTexts) {
  auto doc = platform::Xml::parse(
      "\xEF\xBB\xBF<config><update>http://u/</update>"
      "<servers><server id=\"1\" name=\"一区\">http://s1/</server><!-- c -->"
      "<server id=\"2\"><![CDATA[http://s2/?a&b]]></server></servers></config>");
  ASSERT_TRUE(doc);
  auto config = doc->child("config");
  EXPECT_EQ(platform::Xml::childText(config, "update"), "http://u/");
  EXPECT_EQ(platform::Xml::childText(config, "missing"), "");
  auto servers = platform::Xml::children(config.child("servers"), "server");
  // The comment between the two elements is not counted.
  ASSERT_EQ(servers.size(), 2u);
  EXPECT_EQ(platform::Xml::attribute(servers[0], "name"), "一区");
  EXPECT_EQ(platform::Xml::text(servers[0]), "http://s1/");
  // Inside CDATA the bare "&" is plain text; elsewhere it would have to be escaped.
  EXPECT_EQ(platform::Xml::text(servers[1]), "http://s2/?a&b");
  // The third argument is returned when the attribute is absent.
  EXPECT_EQ(platform::Xml::attribute(servers[1], "hide", "0"), "0");
  // Without a name, every direct child element counts, here update and servers, but not the server
  // elements further down.
  EXPECT_EQ(platform::Xml::children(config).size(), 2u);
  EXPECT_FALSE(platform::Xml::parse("<a><b></a>"));
  EXPECT_FALSE(platform::Xml::parse(""));
}
