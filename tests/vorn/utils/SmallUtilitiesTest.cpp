/*
 * Checks the small helpers for number signs, language paths, removal, merging, copying and
 * comparing, mostly on ordered maps built by the local map function. The tests share no state, so
 * each can be read by itself. The one needing most care builds maps that contain themselves,
 * clones them, compares them and finally takes the loops apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/JsonObject.h"
#include "vorn/data/ArrayList.h"
#include "vorn/ui/UIConst.h"
#include "vorn/utils/ReplaceUtil.h"
#include "vorn/utils/Util.h"
#include "vorn/utils/getNumberToString.h"

using platform::Value;
using vorn::data::ArrayList;
using vorn::utils::ReplaceUtil;
using vorn::utils::Util;

namespace {

// Entries are added in the order written, and the tests rely on keys() returning them in that
// order.
std::shared_ptr<ArrayList> map(std::initializer_list<std::pair<const char*, Value>> entries) {
  auto list = std::make_shared<ArrayList>();
  for (const auto& [k, v] : entries) list->add(k, v);
  return list;
}

// Accepts one property and refuses the rest by returning false, which lets createObject be tried
// with a key that does not fit.
struct Named : platform::Object {
  Value name;
  bool setProperty(const std::string& key, const Value& value) override {
    if (key != "name") return false;
    name = value;
    return true;
  }
};

}  // namespace

// The plus sign needs both type 1 and a value above 0. Zero stays bare, and a negative number
// already carries its sign.
TEST(getNumberToString, SignsOnlyPositiveValuesWithTypeOne) {
  using vorn::utils::getNumberToString;
  EXPECT_EQ(getNumberToString(5, 1), "+5");
  EXPECT_EQ(getNumberToString(0, 1), "0");
  EXPECT_EQ(getNumberToString(-3, 1), "-3");
  EXPECT_EQ(getNumberToString(5), "5");
  EXPECT_EQ(getNumberToString(5, 2), "5");
}

TEST(ReplaceUtil, LanguageFolder) {
  struct Case {
    const char* path;
    const char* expected;
  };
  // The marker is replaced by the language and a slash, so "{lang}ui" becomes "zh-CN/ui". Markers
  // in a row count as one, but a slash already behind the marker is kept, which gives two. An
  // unclosed marker is left as it is.
  const Case cases[] = {
      {"data/{lang}ui.txs", "data/zh-CN/ui.txs"},
      {"ui/{lang}{lang}x.png", "ui/zh-CN/x.png"},
      {"ui/{lang}/item/server.png", "ui/zh-CN//item/server.png"},
      {"a/{lang}b/{lang}c", "a/zh-CN/b/zh-CN/c"},
      {"media/no_marker.mp3", "media/no_marker.mp3"},
      {"{lang", "{lang"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReplaceUtil::replacePath(c.path, "zh-CN"), c.expected);
  EXPECT_EQ(ReplaceUtil::replaceFilter("x", "y"), "x");
}

TEST(Util, IsInAndRemove) {
  platform::ObjectPtr list = std::make_shared<ArrayList>();
  // The extra parentheses keep the macro from splitting the template arguments at the comma.
  EXPECT_TRUE((Util::isIn<Named, ArrayList>(list)));
  EXPECT_FALSE(Util::isIn<Named>(list));
  EXPECT_FALSE(Util::isIn<>(list));

  std::vector<int> numbers{1, 2, 1};
  Util::remove(numbers, 1);
  // Only the first match goes: {1, 2, 1} without 1 is {2, 1}. The map below behaves alike, losing
  // "b" and keeping "c" with the same value.
  EXPECT_EQ(numbers, (std::vector<int>{2, 1}));
  Util::remove(numbers, 9);
  EXPECT_EQ(numbers.size(), 2u);

  auto keyed = map({{"a", 1}, {"b", 2}, {"c", 2}});
  Util::remove(*keyed, 2);
  EXPECT_EQ(keyed->keys(), (std::vector<std::string>{"a", "c"}));
}

TEST(Util, RemoveXmlNode) {
  pugi::xml_document doc;
  doc.load_string("<r><a/><b/></r>");
  Util::removeXMLNote(doc.child("r").child("a"));
  EXPECT_FALSE(doc.child("r").child("a"));
  EXPECT_TRUE(doc.child("r").child("b"));
}

TEST(Util, UnionCopyAndCreate) {
  auto one = map({{"a", 1}, {"b", 2}});
  auto two = map({{"b", 3}, {"c", 4}});
  auto both = Util::unionObject(one, two);
  EXPECT_EQ(both->keys(), (std::vector<std::string>{"a", "b", "c"}));
  // On a shared key the second map wins, and the sources are left unchanged.
  EXPECT_EQ(both->get("b"), Value(3));
  EXPECT_EQ(one->get("b"), Value(2));

  auto target = map({{"b", 9}});
  // The given target is changed and returned, its 9 overwritten by 2. Without a target a new map
  // is made.
  EXPECT_EQ(Util::copy(one, target), target);
  EXPECT_EQ(target->get("b"), Value(2));
  EXPECT_EQ(Util::copy(one)->get("a"), Value(1));

  auto named = Util::createObject<Named>(map({{"name", "mia"}, {"other", 1}}));
  EXPECT_EQ(named->name, Value("mia"));

  EXPECT_TRUE(Util::isEmpty(nullptr));
  EXPECT_TRUE(Util::isEmpty(std::make_shared<ArrayList>()));
  EXPECT_FALSE(Util::isEmpty(map({{"k", ""}})));
  EXPECT_EQ(Util::doAll([](int n) { return n * 2; }, std::vector<int>{1, 2}),
            (std::vector<int>{2, 4}));
}

TEST(Util, CloneIsDeepAndEqualComparesContent) {
  auto inner = map({{"x", 1}});
  auto outer = map({{"inner", inner}, {"text", "t"}});
  Value copy = Util::clone(outer);
  EXPECT_TRUE(Util::equal(copy, outer));
  inner->set("x", 2);
  EXPECT_FALSE(Util::equal(copy, outer));
  // The change to inner must not show in the copy, so nested maps are cloned too and not shared.
  EXPECT_EQ(copy.as<ArrayList>()->get("inner").as<ArrayList>()->get("x"), Value(1));

  auto json = std::make_shared<platform::JsonObject>(nlohmann::json{{"a", 1}});
  EXPECT_TRUE(Util::equal(Util::clone(json), json));
  EXPECT_FALSE(Util::equal(Value(1), Value("1")));
  EXPECT_TRUE(Util::equal(Value("a"), Value("a")));
  auto a = std::make_shared<Named>(), b = std::make_shared<Named>();
  EXPECT_TRUE(Util::equal(a, a));
  // Objects such as Named are equal only to themselves, even when their contents match; maps and
  // JSON are compared by content.
  EXPECT_FALSE(Util::equal(a, b));
}

// Clone has to remember maps it has already copied, and equal the pairs it is already comparing,
// or both would go round for ever.
TEST(Util, AMapThatHoldsItselfIsClonedAndComparedWithoutEnd) {
  auto loop = map({{"n", 1}});
  auto holder = map({{"loop", loop}});
  loop->add("self", loop);
  loop->add("up", holder);
  Value copy = Util::clone(holder);
  auto copied = copy.as<ArrayList>()->get("loop").as<ArrayList>();
  ASSERT_TRUE(copied);
  EXPECT_NE(copied, loop);
  // The loops must lead back into the copy. Had they kept pointing at the originals, a change to
  // the copy would be lost when read through "self".
  EXPECT_EQ(copied->get("self").as<ArrayList>(), copied);
  EXPECT_EQ(copied->get("up").as<ArrayList>(), copy.as<ArrayList>());
  EXPECT_TRUE(Util::equal(copy, holder));
  copied->set("n", 2);
  EXPECT_FALSE(Util::equal(copy, holder));
  // A loop back to the holder is not the same as a loop to the map itself.
  auto other = map({{"n", 1}});
  // Same keys and same n, but "self" leads to the holder instead of the map itself, so equal must
  // look at where a loop goes.
  auto otherHolder = map({{"loop", other}});
  other->add("self", otherHolder);
  other->add("up", otherHolder);
  EXPECT_FALSE(Util::equal(otherHolder, holder));
  // The loops would keep the maps alive for ever.
  for (const auto& list : {loop, copied, other}) {
    list->remove("self");
    list->remove("up");
  }
}

// AlignMode::BOTTOM has the value "botton", so the two constants cannot stand in for each other:
// showPopup does not take "bottom" for a keyword.
TEST(UIConst, BottomIsSpelledOut) {
  EXPECT_STREQ(vorn::ui::UIConst::BOTTOM, "bottom");
}
