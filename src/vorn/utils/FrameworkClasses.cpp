/*
 * Describes the built-in classes as Class objects and hands each to the caller's add function.
 * registerFrameworkClasses() runs three groups in turn: plain value types, platform display
 * classes and the framework's own. Within and across the groups a base is added before the classes
 * that name it, because ClassRegistry links only a base it already has. The helpers at the top
 * turn loosely typed argument lists into values with fallbacks and wrap member functions as
 * invokers.
 */
#include "vorn/utils/FrameworkClasses.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "platform/display/Bitmap.h"
#include "platform/display/BitmapData.h"
#include "platform/display/DisplayObjectContainer.h"
#include "platform/display/Shape.h"
#include "platform/display/Sprite.h"
#include "vorn/data/ArrayList.h"
#include "vorn/display/Base.h"
#include "vorn/display/NoScale.h"
#include "vorn/display/Sprite.h"
#include "vorn/ui/AlignMode.h"
#include "vorn/ui/containers/View.h"
#include "vorn/ui/layout/Layout.h"
#include "vorn/utils/ClassFactory.h"

namespace vorn::utils {

namespace {

using Args = Class::Arguments;

// Returns a reference, so a missing argument needs an object that outlives the call: the static
// empty value.
const platform::Value& arg(const Args& args, std::size_t i) {
  static const platform::Value none;
  return i < args.size() ? args[i] : none;
}

// The fallback stands in only for a missing argument; one that is present but null is still
// converted by toBool().
bool flag(const Args& args, std::size_t i, bool fallback) {
  return i < args.size() ? args[i].toBool() : fallback;
}

// Fractions are cut toward zero, so 3.9 gives 3 and -3.9 gives -3. NaN, infinities and magnitudes
// of INT_MAX or more give the fallback, which keeps the cast within the range of int.
int integer(const Args& args, std::size_t i, int fallback) {
  if (i >= args.size()) return fallback;
  double n = args[i].toNumber();
  return std::isfinite(n) && std::abs(n) < INT_MAX ? static_cast<int>(n) : fallback;
}

// A method of no arguments on instances of T.
template <class T>
Class::Invoker call(void (T::*method)()) {
  // The cast makes the invoker do nothing on an object that is not a T. Both cases return an empty
  // Value, so the result does not show whether the method ran.
  return [method](platform::Object& o, const Args&) -> platform::Value {
    if (auto* t = dynamic_cast<T*>(&o)) (t->*method)();
    return {};
  };
}

ClassPtr make(std::string name, std::string base = "") {
  return std::make_shared<Class>(std::move(name), std::move(base));
}

// Only names, types and access are recorded; reading and writing go through the object's own named
// properties. Classes that extend platform::DisplayObject get these members through the base link
// and need not list them again.
void describeDisplayObject(Class& c) {
  for (const char* n : {"x", "y", "alpha", "scaleX", "scaleY", "rotation", "width", "height"})
    c.accessor(n, "Number");
  c.accessor("visible", "Boolean").accessor("name", "String");
}

void describeSprite(Class& c) {
  for (const char* n : {"disposeWhenRemove", "disposeDelayRemove", "autoDestoryContent",
                        "resizeContent", "acceptContentPosition", "replace", "hideContent"})
    c.accessor(n, "Boolean");
  // READONLY only marks the description; whether a write is refused is up to the object's
  // setProperty().
  c.accessor("initialized", "Boolean", Class::READONLY)
      .accessor("disposeed", "Boolean", Class::READONLY)
      .accessor("skin", "*")
      .accessor("content", "*")
      .method("remove", call<display::Sprite>(&display::Sprite::remove))
      .method("dispose", call<display::Sprite>(&display::Sprite::dispose))
      .method("removeChildren",
              [](platform::Object& o, const Args& a) -> platform::Value {
                // Without arguments the range is 0 to INT_MAX. Passing INT_MAX itself gives the
                // same end, since integer() rejects it and falls back to INT_MAX.
                if (auto* s = dynamic_cast<display::Sprite*>(&o))
                  s->removeChildren(integer(a, 0, 0), integer(a, 1, INT_MAX));
                return {};
              })
      .method("setContent", [](platform::Object& o, const Args& a) -> platform::Value {
        if (auto* s = dynamic_cast<display::Sprite*>(&o))
          s->setContent(arg(a, 0), flag(a, 1, true));
        return {};
      });
}

void describeBase(Class& c) {
  c.accessor("enabled", "Boolean")
      .accessor("selected", "Boolean")
      .accessor("data", "*")
      .accessor("cursor", "*")
      .accessor("toolTip", "*")
      .accessor("toolTipObj", "*")
      .accessor("owner", "platform::DisplayObject")
      .accessor("enabledTick", "Boolean")
      .accessor("asBitmap", "Boolean")
      .accessor("refreshInterval", "int")
      .method("invalidatePosition", call<display::Base>(&display::Base::invalidatePosition))
      .method("invalidateSize", call<display::Base>(&display::Base::invalidateSize))
      .method("invalidateDisplayList", call<display::Base>(&display::Base::invalidateDisplayList))
      .method("vaildNow", call<display::Base>(&display::Base::vaildNow))
      .method("reRenderBitmap", call<display::Base>(&display::Base::reRenderBitmap))
      .method("run", [](platform::Object& o, const Args& a) -> platform::Value {
        if (auto* b = dynamic_cast<display::Base*>(&o)) b->run(integer(a, 0, 0));
        return {};
      });
}

void addPlain(const std::function<void(const ClassPtr&)>& add) {
  // The class of plain objects: the framework's keyed map.
  auto object = make("Object");
  // Any value but null passes as an Object, numbers and strings included, although construct()
  // makes an ArrayList.
  object->factory([](const Args&) { return std::make_shared<data::ArrayList>(); })
      .instances([](const platform::Value& v) { return !v.isNull(); });
  add(object);
  auto number = make("Number");
  // Number, int, String and Boolean have no factory, so construct() throws for them; they serve
  // for type tests and lookup by name.
  number->instances([](const platform::Value& v) { return v.isNumber(); });
  add(number);
  auto integer = make("int");
  integer->instances([](const platform::Value& v) {
    double n = v.toNumber();
    // An int is a whole number within both limits: 3.0 passes, 3.5 and 2147483648 do not, and NaN
    // fails because it is not equal to itself. A value such as 3 is thus an instance of both int
    // and Number.
    return v.isNumber() && std::trunc(n) == n && n >= INT_MIN && n <= INT_MAX;
  });
  add(integer);
  auto text = make("String");
  text->instances([](const platform::Value& v) { return v.isString(); });
  add(text);
  auto boolean = make("Boolean");
  boolean->instances([](const platform::Value& v) { return v.isBool(); });
  add(boolean);
  auto list = make("vorn.data::ArrayList");
  list->factory([](const Args&) { return std::make_shared<data::ArrayList>(); })
      .instances<data::ArrayList>();
  add(list);
}

void addPlatformDisplay(const std::function<void(const ClassPtr&)>& add) {
  auto object = make("platform::DisplayObject");
  // DisplayObject and DisplayObjectContainer get a test but no factory: they can be named as bases
  // and checked against, not constructed.
  object->instances<platform::DisplayObject>();
  describeDisplayObject(*object);
  add(object);
  auto container = make("platform::DisplayObjectContainer", "platform::DisplayObject");
  container->instances<platform::DisplayObjectContainer>()
      .accessor("mouseEnabled", "Boolean")
      .accessor("mouseChildren", "Boolean")
      .accessor("numChildren", "int", Class::READONLY);
  add(container);
  auto sprite = make("platform::Sprite", "platform::DisplayObjectContainer");
  sprite->factory([](const Args&) { return std::make_shared<platform::Sprite>(); })
      .instances<platform::Sprite>();
  add(sprite);
  auto shape = make("platform::Shape", "platform::DisplayObject");
  shape->factory([](const Args&) { return std::make_shared<platform::Shape>(); })
      .instances<platform::Shape>();
  add(shape);
  auto bitmap = make("platform::Bitmap", "platform::DisplayObject");
  bitmap
      ->factory([](const Args& a) {
        return std::make_shared<platform::Bitmap>(arg(a, 0).as<platform::BitmapData>());
      })
      .instances<platform::Bitmap>();
  add(bitmap);
  auto picture = make("platform::BitmapData");
  picture
      ->factory([](const Args& a) {
        // The fourth argument bypasses integer(), which accepts nothing from 2147483647 up and
        // would replace 4278190080 with its fallback. The conditional has type double, which holds
        // 0xFFFFFFFF exactly.
        return std::make_shared<platform::BitmapData>(
            integer(a, 0, 0), integer(a, 1, 0), flag(a, 2, true),
            static_cast<std::uint32_t>(a.size() > 3 ? a[3].toNumber() : 0xFFFFFFFF));
      })
      .instances<platform::BitmapData>();
  add(picture);
}

void addFramework(const std::function<void(const ClassPtr&)>& add) {
  auto sprite = make("vorn.display::Sprite", "platform::Sprite");
  sprite->factory([](const Args&) { return std::make_shared<display::Sprite>(); })
      .instances<display::Sprite>();
  describeSprite(*sprite);
  add(sprite);

  auto base = make("vorn.display::Base", "vorn.display::Sprite");
  base->factory([](const Args&) { return std::make_shared<display::Base>(); })
      .instances<display::Base>();
  describeBase(*base);
  add(base);

  auto noScale = make("vorn.display::NoScale", "vorn.display::Base");
  noScale
      ->factory([](const Args& a) {
        return std::make_shared<display::NoScale>(arg(a, 0), flag(a, 1, true));
      })
      .instances<display::NoScale>()
      .accessor("enabledAutoSize", "Boolean")
      .accessor("sized", "Boolean", Class::READONLY)
      .method("autoSize", call<display::NoScale>(&display::NoScale::autoSize));
  add(noScale);

  // The layout accessor names a class that is added later; accessor types are plain text, so
  // unlike bases they need no order.
  auto view = make("vorn.ui.containers::View", "vorn.display::NoScale");
  view->factory([](const Args& a) {
        return std::make_shared<ui::containers::View>(arg(a, 0), flag(a, 1, true));
      })
      .instances<ui::containers::View>()
      .accessor("contentPane", "platform::DisplayObjectContainer", Class::READONLY)
      .accessor("layout", "vorn.ui.layout::Layout")
      .method("invalidateLayout",
              call<ui::containers::View>(&ui::containers::View::invalidateLayout))
      .method("vaildLayout", call<ui::containers::View>(&ui::containers::View::vaildLayout))
      .method("setBackgroundSkin", [](platform::Object& o, const Args& a) -> platform::Value {
        if (auto* v = dynamic_cast<ui::containers::View*>(&o)) v->setBackgroundSkin(arg(a, 0));
        return {};
      });
  add(view);

  auto layout = make("vorn.ui.layout::Layout");
  // target and isRoot can be given only at construction through this description: they are
  // read-only, matching Layout::setProperty(), and setTarget() is not listed.
  layout
      ->factory([](const Args& a) {
        return std::make_shared<ui::layout::Layout>(
            arg(a, 0).as<platform::DisplayObjectContainer>(), flag(a, 1, false));
      })
      .instances<ui::layout::Layout>()
      .accessor("target", "platform::DisplayObjectContainer", Class::READONLY)
      .accessor("isRoot", "Boolean", Class::READONLY)
      .accessor("autoLayout", "Boolean")
      .accessor("enabledMeasureChildren", "Boolean")
      .accessor("delayCall", "Boolean")
      .method("destory", call<ui::layout::Layout>(&ui::layout::Layout::destory))
      .method("invalidateLayout", call<ui::layout::Layout>(&ui::layout::Layout::invalidateLayout))
      .method("vaildLayout", call<ui::layout::Layout>(&ui::layout::Layout::vaildLayout));
  add(layout);

  auto alignMode = make("vorn.ui::AlignMode");
  for (const char* k :
       {ui::AlignMode::NONE, ui::AlignMode::RECT, ui::AlignMode::POINT, ui::AlignMode::CENTER,
        ui::AlignMode::TOP, ui::AlignMode::BOTTOM, ui::AlignMode::LEFT, ui::AlignMode::RIGHT,
        ui::AlignMode::TOP_LEFT, ui::AlignMode::TOP_RIGHT, ui::AlignMode::BOTTOM_LEFT,
        ui::AlignMode::BOTTOM_RIGHT}) {
    // Only this copy is put in capitals; the value stays the keyword as written, so the constant
    // named BOTTOM reads as "botton".
    std::string constant = k;
    // The constant names are the keywords in capitals, except BOTTOM ("botton").
    if (constant == ui::AlignMode::BOTTOM) constant = "bottom";
    // toupper() is defined only for EOF and values of unsigned char, so a negative char must be
    // converted first.
    for (auto& ch : constant) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    alignMode->constant(constant, k);
  }
  alignMode->staticMethod("isValid", [](platform::Object&, const Args& a) -> platform::Value {
    return ui::AlignMode::isValid(arg(a, 0).toString());
  });
  add(alignMode);

  auto factory = make("vorn.utils::ClassFactory");
  // Only the generator is taken from the arguments; further ones are ignored, leaving the
  // properties and params of the new ClassFactory unset.
  factory->factory([](const Args& a) { return std::make_shared<ClassFactory>(arg(a, 0)); })
      .instances<ClassFactory>()
      .method("newInstance", [](platform::Object& o, const Args&) -> platform::Value {
        auto* f = dynamic_cast<ClassFactory*>(&o);
        return f ? platform::Value(f->newInstance()) : platform::Value();
      });
  add(factory);
}

}  // namespace

void registerFrameworkClasses(const std::function<void(const ClassPtr&)>& add) {
  // The first group names no bases; the third needs the second, as vorn.display::Sprite extends
  // platform::Sprite.
  addPlain(add);
  addPlatformDisplay(add);
  addFramework(add);
}

}  // namespace vorn::utils
