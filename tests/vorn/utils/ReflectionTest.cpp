/*
 * Describes two small classes to the class registry and then reads them back through factories,
 * path evaluation, digests and tag lookups. Widget holds real properties, while the Class object
 * made in widgetClass lists what reflection may report about it; the two differ on purpose, so
 * tests can tell a declared member from one the object has. Registration happens once per process
 * and is shared, while the fixture clears the digest cache before each test. The tests hand over a
 * class as a Class, a name or an instance, and check which of these a call accepts and how it
 * fails.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/JsonObject.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "vorn/data/ArrayList.h"
#include "vorn/display/Base.h"
#include "vorn/ui/AlignMode.h"
#include "vorn/ui/containers/View.h"
#include "vorn/utils/Class.h"
#include "vorn/utils/ClassFactory.h"
#include "vorn/utils/ClassRegistry.h"
#include "vorn/utils/LookupError.h"
#include "vorn/utils/ReflectUtil.h"

using platform::Value;
using vorn::utils::Class;
using vorn::utils::ClassFactory;
using vorn::utils::ClassRegistry;
using vorn::utils::LookupError;
using vorn::utils::ReflectUtil;

namespace {

// A small sealed class with a read-write, a read-only and a plain member.
class Widget : public platform::Object {
 public:
  // Keeps whatever the factory passed, so a test can compare the arguments one for one.
  explicit Widget(std::vector<Value> args = {}) : args(std::move(args)) {}
  std::string className() const override { return "test.fixture::Widget"; }
  // A name it does not know gives an empty Value rather than an error. That covers "KIND", which
  // belongs to the class, and "mystery", which is declared but not held.
  Value getProperty(const std::string& name) const override {
    if (name == "label") return label;
    if (name == "id") return 7;
    if (name == "count") return count;
    if (name == "next") return Value(next);
    return {};
  }
  // Returns false for "id" as well as for unknown names: "id" can be read but not set.
  bool setProperty(const std::string& name, const Value& value) override {
    if (name == "label")
      label = value.toString();
    else if (name == "count")
      count = value.toNumber();
    else if (name == "next")
      next = value.as<Widget>();
    else
      return false;
    return true;
  }
  // Must name the same members as getProperty: callers ask here whether a member exists before
  // they use it, and a factory skips a property this denies.
  bool hasProperty(const std::string& name) const override {
    return name == "label" || name == "id" || name == "count" || name == "next";
  }

  std::vector<Value> args;
  std::string label;
  double count = 0;
  std::shared_ptr<Widget> next;
  int pings = 0;
};

// Adds no members of its own, so whatever reflection lists for it must come from Widget.
class Gadget : public Widget {
 public:
  std::string className() const override { return "test.fixture::Gadget"; }
};

std::shared_ptr<Class> widgetClass() {
  // The static makes the block run once, so the same Class object is registered and compared in
  // every test.
  static std::shared_ptr<Class> cls = [] {
    auto c = std::make_shared<Class>("test.fixture::Widget");
    // The declarations cover the awkward cases: one tag given twice on a member, a read-only
    // accessor, a type name that resolves to nothing, an untyped variable and a method without a
    // body.
    c->factory([](const Class::Arguments& a) { return std::make_shared<Widget>(a); })
        .instances<Widget>()
        .tag({"Skin", {{"file", "w.png"}}})
        .accessor("label", "String", Class::READWRITE,
                  {{"Bindable", {}}, {"Bindable", {{"x", "1"}}}})
        .accessor("id", "int", Class::READONLY)
        .accessor("next", "test.fixture::Widget")
        .accessor("mystery", "no.such::Type")
        .variable("count", "*")
        .method("ping",
                [](platform::Object& o, const Class::Arguments&) -> Value {
                  // The cast is unchecked, which holds because the method is called on Widget
                  // objects. The new count is returned, so the first call gives 1.
                  auto& w = static_cast<Widget&>(o);
                  return ++w.pings;
                })
        .method("silent")
        .constant("KIND", "widget");
    ClassRegistry::registerClass(c);
    // Gadget refers to its base by name, so Widget is registered under that name first.
    auto g = std::make_shared<Class>("test.fixture::Gadget", "test.fixture::Widget");
    g->factory([](const Class::Arguments&) {
       return std::make_shared<Gadget>();
     }).instances<Gadget>();
    ClassRegistry::registerClass(g);
    return c;
  }();
  return cls;
}

class ReflectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cls = widgetClass();
    // Digests made by an earlier test would otherwise still be cached and could hide a fault in
    // how they are built.
    ReflectUtil::clearDescribeTypeCache();
  }
  std::shared_ptr<Class> cls;
};

}  // namespace

// ClassFactory -----------------------------------------------------------------------------------

TEST_F(ReflectionTest, AFactoryMakesANewInstanceEachTime) {
  ClassFactory factory{Value(cls)};
  auto a = factory.newInstance();
  auto b = factory.newInstance();
  ASSERT_NE(a, nullptr);
  EXPECT_NE(a, b);
  EXPECT_TRUE(factory.isClass(Value(a)));
}

// "colour" is passed over because Widget's hasProperty denies it; the other names still arrive. A
// property added later joins those given to the constructor, so label and count are both set.
TEST_F(ReflectionTest, PropertiesTheInstanceLacksAreSkipped) {
  ClassFactory factory{Value(cls), ClassFactory::Properties{{"label", "hello"}, {"colour", 3}}};
  factory.setProperties("count", 4);
  auto w = std::dynamic_pointer_cast<Widget>(factory.newInstance());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->label, "hello");
  EXPECT_EQ(w->count, 4);
}

TEST_F(ReflectionTest, ConstructorArgumentsUpToTwelve) {
  // An empty parameter list is not an error: the constructor simply receives no arguments.
  ClassFactory none{Value(cls), std::nullopt, ClassFactory::Params{}};
  EXPECT_TRUE(std::dynamic_pointer_cast<Widget>(none.newInstance())->args.empty());

  ClassFactory::Params twelve;
  for (int i = 0; i < 12; ++i) twelve.emplace_back(i);
  ClassFactory full{Value(cls), std::nullopt, twelve};
  EXPECT_EQ(std::dynamic_pointer_cast<Widget>(full.newInstance())->args, twelve);

  // Twelve is the limit. One more gives null instead of an object built from a shortened list.
  auto thirteen = twelve;
  thirteen.emplace_back(12);
  EXPECT_EQ(ClassFactory::apply(Value(cls), thirteen), nullptr);
  EXPECT_NE(ClassFactory::apply("test.fixture::Widget"), nullptr);
}

TEST_F(ReflectionTest, ANameIsResolvedOnceAndAnUnknownNameIsRefused) {
  ClassFactory factory{"test.fixture::Widget"};
  EXPECT_NE(factory.newInstance(), nullptr);
  // After the first use the generator holds the class itself in place of the name, so later calls
  // need no lookup.
  EXPECT_EQ(factory.generator().as<Class>(), cls);

  // Making the factory does not look the name up; using it does. The failed lookup leaves the name
  // in place, so it can still be read afterwards.
  ClassFactory unknown{"no.such::Thing"};
  EXPECT_THROW(unknown.newInstance(), LookupError);
  EXPECT_THROW(unknown.isClass(Value(1)), LookupError);
  EXPECT_EQ(unknown.generator().toString(), "no.such::Thing");

  // A factory without a generator is quiet where an unknown name throws: it makes null and matches
  // nothing.
  ClassFactory empty;
  EXPECT_EQ(empty.newInstance(), nullptr);
  EXPECT_FALSE(empty.isClass(Value(std::make_shared<Widget>())));
}

// The check follows the chain of base classes, so a Gadget counts as a Widget and a View as a
// Base, while an unrelated Sprite does not.
TEST_F(ReflectionTest, IsClassCoversDerivedClasses) {
  ClassFactory widgets{Value(cls)};
  EXPECT_TRUE(widgets.isClass(Value(std::make_shared<Gadget>())));
  EXPECT_FALSE(widgets.isClass(Value(std::make_shared<platform::Sprite>())));
  ClassFactory bases{"vorn.display::Base"};
  EXPECT_TRUE(bases.isClass(Value(std::make_shared<vorn::ui::containers::View>())));
}

TEST_F(ReflectionTest, FrameworkClassesAreKnownByName) {
  for (const char* name :
       {"vorn.display::Sprite", "vorn.display::Base", "vorn.display::NoScale",
        "vorn.ui.containers::View", "vorn.ui.layout::Layout", "vorn.utils::ClassFactory",
        "platform::Sprite", "platform::Shape", "platform::Bitmap", "Object"}) {
    SCOPED_TRACE(name);
    auto made = ClassFactory::apply(name);
    ASSERT_NE(made, nullptr);
    // "Object" only has to yield something; the others must report the very name they were made
    // by.
    if (std::string(name) != "Object") {
      EXPECT_EQ(made->className(), name);
    }
  }
  // The string argument is itself taken as a class name: the view makes a Shape and holds it as
  // its content.
  auto view = std::dynamic_pointer_cast<vorn::ui::containers::View>(
      ClassFactory::apply("vorn.ui.containers::View", ClassFactory::Params{"platform::Shape"}));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->content()->className(), "platform::Shape");
}

// The constants can be reached by name, but there is nothing to instantiate, hence the throw. The
// value of BOTTOM is "botton", and isValid accepts that spelling and refuses "bottom". It also
// refuses corner modes, although they exist as constants.
TEST_F(ReflectionTest, AlignModeIsConstantsOnly) {
  EXPECT_EQ(ReflectUtil::eval("vorn.ui::AlignMode.BOTTOM"), Value("botton"));
  EXPECT_EQ(ReflectUtil::eval("vorn.ui::AlignMode.BOTTOM_LEFT"), Value("bottom_left"));
  EXPECT_THROW(ClassFactory::apply("vorn.ui::AlignMode"), std::invalid_argument);
  for (const char* valid : {"top", "center", "botton", "left", "right"})
    EXPECT_TRUE(vorn::ui::AlignMode::isValid(valid)) << valid;
  for (const char* invalid : {"bottom", "none", "rect", "top_left", ""})
    EXPECT_FALSE(vorn::ui::AlignMode::isValid(invalid)) << invalid;
}

// eval -------------------------------------------------------------------------------------------

TEST_F(ReflectionTest, EvalGoesOnOnlyFromValuesThatArePresent) {
  auto root = std::make_shared<Widget>();
  // A fresh widget has count 0, and nothing can be reached through it. The same 0 at the end of a
  // path is a proper result, as the next.count line shows.
  EXPECT_EQ(ReflectUtil::eval("count.label", Value(root)), Value());
  root->next = std::make_shared<Widget>();
  EXPECT_EQ(ReflectUtil::eval("next.count", Value(root)), Value(0));
  root->next->label = "deep";
  EXPECT_EQ(ReflectUtil::eval("next.label", Value(root)), Value("deep"));
  // A member a sealed object lacks ends the walk.
  EXPECT_EQ(ReflectUtil::eval("next.colour", Value(root)), Value());
}

// Numbers pick children of a container or elements of a list, with or without brackets, counting
// from 0. An index past the end gives an empty value rather than an error.
TEST_F(ReflectionTest, EvalSelectsChildrenAndElementsByNumber) {
  auto view = std::make_shared<vorn::ui::containers::View>();
  auto first = std::make_shared<platform::Shape>();
  auto second = std::make_shared<platform::Shape>();
  second->setName("second");
  view->addChild(first);
  view->addChild(second);
  EXPECT_EQ(ReflectUtil::eval("[1]", Value(view)).as<platform::Shape>(), second);
  EXPECT_EQ(ReflectUtil::eval("[1].name", Value(view)), Value("second"));
  EXPECT_EQ(ReflectUtil::eval("5", Value(view)), Value());

  auto json = std::make_shared<platform::JsonObject>(
      nlohmann::json::parse(R"({"list": [10, {"b": "x"}]})"));
  EXPECT_EQ(ReflectUtil::eval("list[0]", Value(json)), Value(10));
  EXPECT_EQ(ReflectUtil::eval("list[1].b", Value(json)), Value("x"));
  EXPECT_EQ(ReflectUtil::eval("list[2]", Value(json)), Value());
}

TEST_F(ReflectionTest, EvalOfEmptyPathsAndOfClassRoots) {
  auto root = std::make_shared<Widget>();
  EXPECT_EQ(ReflectUtil::eval("", Value(root)).as<Widget>(), root);
  // A path made of dots alone has no names in it and so returns the root, just like the empty
  // path.
  EXPECT_EQ(ReflectUtil::eval("..", Value(root)).as<Widget>(), root);
  EXPECT_EQ(ReflectUtil::eval(""), Value());
  // Without a root the path starts at a class. The class name has a dot of its own, so the first
  // dot cannot simply be taken as the end of the root.
  EXPECT_EQ(ReflectUtil::eval("test.fixture::Widget.KIND"), Value("widget"));
  EXPECT_EQ(ReflectUtil::eval("test.fixture::Widget").as<Class>(), cls);
  EXPECT_EQ(ReflectUtil::eval("Object").as<Class>(), ClassRegistry::find("Object"));
  // An unknown root gives an empty value here, where a ClassFactory throws.
  EXPECT_EQ(ReflectUtil::eval("Nowhere.x"), Value());
  EXPECT_EQ(ReflectUtil::eval("no.such::Thing.x"), Value());
}

// Digests ----------------------------------------------------------------------------------------

TEST_F(ReflectionTest, TheDigestListsMembersAccessTypesAndTags) {
  auto d = ReflectUtil::getDescribeTypeCache(Value(cls));
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->methods(), (std::vector<std::string>{"ping", "silent"}));
  // The order is fixed: constants first, then accessors as declared, then variables.
  EXPECT_EQ(d->propertys(),
            (std::vector<std::string>{"KIND", "label", "id", "next", "mystery", "count"}));
  EXPECT_EQ(d->propertysAccess().at("id"), "readonly");
  EXPECT_EQ(d->propertysAccess().at("label"), "readwrite");
  // Access is recorded for accessors only, so a variable such as count has no entry, and a missing
  // entry does not mean read-only.
  EXPECT_FALSE(d->propertysAccess().contains("count"));
  EXPECT_EQ(d->propertysType().at("label"), ClassRegistry::find("String"));
  EXPECT_EQ(d->propertysType().at("count"), ClassRegistry::find("Object"));
  EXPECT_EQ(d->propertysType().at("next"), cls);
  // The key stays, with a null class, when the type name cannot be resolved; check the pointer
  // after a lookup. The untyped "*" of count becomes Object instead.
  EXPECT_EQ(d->propertysType().at("mystery"), nullptr);
  // Tags on the class itself are filed under "this", beside the entries named after members.
  EXPECT_EQ(d->metaDatas().at("this").at("Skin").at("file"), "w.png");
  // A tag repeated on one member keeps the last one.
  EXPECT_EQ(d->metaDatas().at("label").at("Bindable").at("x"), "1");
  EXPECT_FALSE(d->metaDatas().contains("id"));
}

TEST_F(ReflectionTest, DigestsAreCachedPerClassUntilCleared) {
  auto a = ReflectUtil::getDescribeTypeCache(Value(cls));
  // An instance, a name and the class itself all lead to the one digest, since it is stored per
  // class.
  EXPECT_EQ(ReflectUtil::getDescribeTypeCache(Value(std::make_shared<Widget>())), a);
  EXPECT_EQ(ReflectUtil::getDescribeTypeCache("test.fixture::Widget"), a);

  // Clearing is stricter than looking up: a name or an instance leaves the cache as it is, and
  // only the class itself drops the entry.
  ReflectUtil::clearDescribeTypeCache(Value("test.fixture::Widget"));
  ReflectUtil::clearDescribeTypeCache(Value(std::make_shared<Widget>()));
  EXPECT_EQ(ReflectUtil::getDescribeTypeCache(Value(cls)), a);
  ReflectUtil::clearDescribeTypeCache(Value(cls));
  auto b = ReflectUtil::getDescribeTypeCache(Value(cls));
  // The old digest is still held by a, so the new one cannot sit at the same address and the
  // pointer comparison means something.
  EXPECT_NE(b, a);
  ReflectUtil::clearDescribeTypeCache();
  EXPECT_NE(ReflectUtil::getDescribeTypeCache(Value(cls)), b);

  // create builds a new digest and puts it in the cache in place of the old one. With no class to
  // describe it throws.
  auto replaced = ReflectUtil::create(Value(cls));
  EXPECT_EQ(ReflectUtil::getDescribeTypeCache(Value(cls)), replaced);
  EXPECT_THROW(ReflectUtil::create(Value()), std::invalid_argument);
  EXPECT_THROW(ReflectUtil::create("no.such::Thing"), std::invalid_argument);
}

TEST_F(ReflectionTest, AGoneClassLeavesNoDigestForAClassMadeInItsPlace) {
  // A class that is no longer in use must not hand its digest to a later class, even one that
  // happens to be made at the same place in memory.
  for (int i = 0; i < 20; ++i) {
    auto gone = std::make_shared<Class>("test.fixture::Gone");
    gone->method("before");
    ReflectUtil::getDescribeTypeCache(Value(gone));
    gone.reset();
    auto fresh = std::make_shared<Class>("test.fixture::Fresh");
    fresh->method("after");
    auto digest = ReflectUtil::getDescribeTypeCache(Value(fresh));
    // A digest found by the old address would list "before" here.
    ASSERT_EQ(digest->methods(), std::vector<std::string>{"after"});
  }
}

TEST_F(ReflectionTest, DerivedClassesListInheritedMembers) {
  auto d = ReflectUtil::getDescribeTypeCache("test.fixture::Gadget");
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->methods(), (std::vector<std::string>{"ping", "silent"}));
  // Class-level members are not inherited.
  EXPECT_EQ(std::count(d->propertys().begin(), d->propertys().end(), "KIND"), 0);
  EXPECT_EQ(std::count(d->propertys().begin(), d->propertys().end(), "label"), 1);
}

TEST_F(ReflectionTest, PropertyAndTypeLists) {
  auto w = std::make_shared<Widget>();
  w->label = "l";
  w->count = 2;
  auto all = ReflectUtil::getPropertyList(w);
  EXPECT_EQ(all.at("label"), Value("l"));
  EXPECT_EQ(all.at("id"), Value(7));
  EXPECT_EQ(all.at("count"), Value(2));
  // Values are read from the object, so neither the class constant nor the declared member that
  // Widget denies is listed.
  EXPECT_FALSE(all.contains("KIND"));
  EXPECT_FALSE(all.contains("mystery"));
  auto writable = ReflectUtil::getPropertyList(w, true);
  EXPECT_FALSE(writable.contains("id"));
  // count has no access entry in the digest, yet it counts as writable; only the read-only id
  // drops out.
  EXPECT_TRUE(writable.contains("count"));

  // The flag decides which kind of result comes back, and std::get throws if the wrong one is
  // asked for. Without it come the six declared names, including KIND and mystery; with it a map
  // from name to class, without the constant and the read-only id.
  auto names = std::get<std::vector<std::string>>(ReflectUtil::getPropertyTypeList(Value(w)));
  EXPECT_EQ(names.size(), 6u);
  auto types = std::get<std::map<std::string, vorn::utils::ClassPtr>>(
      ReflectUtil::getPropertyTypeList(Value(w), true));
  EXPECT_FALSE(types.contains("id"));
  EXPECT_FALSE(types.contains("KIND"));
  EXPECT_EQ(types.at("label"), ClassRegistry::find("String"));
  EXPECT_EQ(ReflectUtil::getTypeByProperty(Value(w), "id"), ClassRegistry::find("int"));
  EXPECT_EQ(ReflectUtil::getTypeByProperty(Value(w), "nothing"), nullptr);
}

TEST_F(ReflectionTest, MethodListBindsTheMethodsToTheObject) {
  auto w = std::make_shared<Widget>();
  auto methods = ReflectUtil::getMethodList(w);
  ASSERT_TRUE(methods.contains("ping"));
  // The method needs no object at the call because the list has bound it to w, whose counter goes
  // from 0 to 1. A method declared without a body can be called too and gives an empty value.
  EXPECT_EQ(methods.at("ping").call(), Value(1));
  EXPECT_EQ(w->pings, 1);
  EXPECT_EQ(methods.at("silent").call(), Value());
}

TEST_F(ReflectionTest, MetaDataLookups) {
  auto own = ReflectUtil::getMetaData(Value(cls));
  ASSERT_TRUE(own);
  EXPECT_EQ(own->name, "Skin");
  // The first of the two Bindable tags is found here, the one without arguments. getMetaDataObject
  // further down gives the arguments of the last one, so the two lookups disagree when a tag is
  // repeated.
  auto label = ReflectUtil::getMetaData(Value(cls), "label", "Bindable");
  ASSERT_TRUE(label);
  EXPECT_TRUE(label->args.empty());
  EXPECT_FALSE(ReflectUtil::getMetaData(Value(cls), "id"));
  EXPECT_FALSE(ReflectUtil::getMetaData(Value(cls), "label", "Other"));

  auto tags = ReflectUtil::getMetaDataObject(Value(cls));
  ASSERT_TRUE(tags);
  EXPECT_TRUE(tags->contains("Skin"));
  auto args = ReflectUtil::getMetaDataObject(Value(cls), "label", "Bindable");
  ASSERT_TRUE(args);
  EXPECT_EQ(args->at("x"), "1");
  EXPECT_FALSE(ReflectUtil::getMetaDataObject(Value(cls), "count"));
}

TEST_F(ReflectionTest, ClassesAndNamesOfValues) {
  // Unknown names and empty values give null here, unlike in ClassFactory, which throws for an
  // unknown name. A string is read as a class name and not as a value of class String.
  EXPECT_EQ(ReflectUtil::getClass(Value()), nullptr);
  EXPECT_EQ(ReflectUtil::getClass("test.fixture::Widget"), cls);
  EXPECT_EQ(ReflectUtil::getClass("no.such::Thing"), nullptr);
  EXPECT_EQ(ReflectUtil::getClass(Value(cls)), cls);
  EXPECT_EQ(ReflectUtil::getClass(Value(std::make_shared<vorn::display::Base>())),
            ClassRegistry::find("vorn.display::Base"));
  // A number's class follows its stored kind: 3 is an int and 0.5 a Number.
  EXPECT_EQ(ReflectUtil::getClass(Value(3)), ClassRegistry::find("int"));
  EXPECT_EQ(ReflectUtil::getClass(Value(0.5)), ClassRegistry::find("Number"));
  EXPECT_EQ(ReflectUtil::getDefinitionByName("*"), ClassRegistry::find("Object"));
  EXPECT_EQ(ReflectUtil::getDefinitionByName("no.such::Thing"), nullptr);

  // The name is split at the double colon; a class without a package gets an empty first part.
  EXPECT_EQ(ReflectUtil::getQName(Value(std::make_shared<vorn::ui::containers::View>())),
            (ReflectUtil::QName{"vorn.ui.containers", "View"}));
  EXPECT_EQ(ReflectUtil::getQName(Value(ClassRegistry::find("Object"))),
            (ReflectUtil::QName{"", "Object"}));
}
