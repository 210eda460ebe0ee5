/*
 * Answers questions about classes and objects from the XML description each class gives of itself.
 * getClass() first turns a value into a class, and getDescribeTypeCache() then returns that
 * class's digest, building it on first use. The digest holds method names, property names, types,
 * access and metadata, which the list and metadata queries read. The digests live in the
 * ClassRegistry, so they are shared by all callers. eval() works apart from them and walks a path
 * through live objects, JSON data and display containers.
 */
#include "vorn/utils/ReflectUtil.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/core/JsonObject.h"
#include "platform/display/DisplayObjectContainer.h"
#include "vorn/utils/ClassRegistry.h"

namespace vorn::utils {

namespace {

// Every delimiter starts a new segment, so adjacent ones leave empty segments that eval() skips:
// "a[0].b" gives "a", "0", "" and "b". An empty path gives one empty segment, so the result always
// has a first element.
std::vector<std::string> splitPath(const std::string& path) {
  std::vector<std::string> out(1);
  for (char c : path) {
    if (c == '[' || c == ']' || c == '.')
      out.emplace_back();
    else
      out.back() += c;
  }
  return out;
}

// A segment that reads as a number selects by position.
bool asIndex(const std::string& segment, double& n) {
  n = platform::Value(segment).toNumber();
  return !std::isnan(n);
}

// Reads one path segment from current. JSON data is tried first, then children by position, then
// named properties. Whatever cannot be found gives an empty value.
platform::Value member(const platform::Value& current, const std::string& segment) {
  double n = 0;
  bool numeric = asIndex(segment, n);
  auto obj = current.toObject();
  if (!obj) return {};
  if (auto json = std::dynamic_pointer_cast<platform::JsonObject>(obj)) {
    const auto& j = json->json();
    if (j.is_array()) {
      // The range is checked before the cast because converting a negative or oversized double to
      // an index is undefined. A fraction is cut off, so 1.9 selects element 1.
      if (!numeric || n < 0 || n >= static_cast<double>(j.size())) return {};
      return platform::Value::fromJson(j[static_cast<std::size_t>(n)]);
    }
    if (j.is_object()) {
      // Looked up by the original text, so a JSON object with the key "0" is still reached by a
      // numeric segment.
      auto it = j.find(segment);
      return it == j.end() ? platform::Value() : platform::Value::fromJson(*it);
    }
    return {};
  }
  // On an object that is not a container, a numeric segment falls through and is tried as a
  // property name.
  if (numeric) {
    if (auto* c = dynamic_cast<platform::DisplayObjectContainer*>(obj.get())) {
      double index = std::trunc(n);
      if (index < 0 || index > std::numeric_limits<int>::max()) return {};
      return platform::Value(c->getChildAt(static_cast<int>(index)));
    }
  }
  if (!obj->hasProperty(segment)) return {};
  return obj->getProperty(segment);
}

}  // namespace

// Always builds a new digest and replaces the cached one. Callers that hold the old digest keep it
// unchanged.
std::shared_ptr<ReflectUtil> ReflectUtil::create(const platform::Value& obj) {
  auto cls = getClass(obj);
  if (!cls) throw std::invalid_argument("no class to describe: " + obj.toString());
  auto digest = std::make_shared<ReflectUtil>(Tag{}, cls);
  auto& cache = ClassRegistry::getInstance()->digests();
  // The cache does not keep its classes alive, so entries of classes that are gone are swept out
  // whenever a digest is built.
  std::erase_if(cache, [](const auto& entry) { return entry.first.expired(); });
  cache[cls] = digest;
  return digest;
}

ReflectUtil::ReflectUtil(Tag, const ClassPtr& cls) : xml_(cls->describe()) {
  auto type = xml_->child("type");
  auto factory = type.child("factory");
  // Metadata of the class itself is filed under "this", the key getMetaDataObject() uses for an
  // empty property name.
  if (factory.child("metadata")) addTags(metaDatas_["this"], factory);
  for (auto node : xml_->select_nodes("//method"))
    methods_.emplace_back(node.node().attribute("name").value());
  for (auto node : xml_->select_nodes("//accessor")) addProperty(node.node(), true);
  for (auto node : xml_->select_nodes("//variable")) addProperty(node.node(), false);
}

void ReflectUtil::addProperty(pugi::xml_node node, bool accessor) {
  std::string name = node.attribute("name").value();
  propertys_.push_back(name);
  // Only accessors get an access entry. A variable has none, and the writable filters count a
  // missing entry as writable.
  if (accessor) propertysAccess_[name] = node.attribute("access").value();
  propertysType_[name] = getDefinitionByName(node.attribute("type").value());
  if (node.child("metadata")) addTags(metaDatas_[name], node);
}

void ReflectUtil::addTags(MetaTags& into, pugi::xml_node node) {
  for (auto meta : node.children("metadata")) {
    MetaArgs args;
    for (auto arg : meta.children("arg"))
      args[arg.attribute("key").value()] = arg.attribute("value").value();
    // A tag repeated on one member keeps the last one.
    into[meta.attribute("name").value()] = std::move(args);
  }
}

std::shared_ptr<ReflectUtil> ReflectUtil::getDescribeTypeCache(const platform::Value& obj) {
  auto cls = getClass(obj);
  if (!cls) return nullptr;
  auto& cache = ClassRegistry::getInstance()->digests();
  auto it = cache.find(cls);
  if (it != cache.end()) return it->second;
  // Passing the class instead of obj lets create() use it directly, without resolving obj again.
  return create(platform::Value(cls));
}

std::shared_ptr<const pugi::xml_document> ReflectUtil::getDescribeType(const platform::Value& obj) {
  auto cls = getClass(obj);
  return cls ? cls->describe() : nullptr;
}

void ReflectUtil::clearDescribeTypeCache(const platform::Value& obj) {
  auto& cache = ClassRegistry::getInstance()->digests();
  // Null empties the whole cache. Otherwise obj must be the class itself, since it is not resolved
  // through getClass() here.
  if (obj.isNull()) {
    cache.clear();
    return;
  }
  if (auto cls = obj.as<Class>())
    if (auto it = cache.find(cls); it != cache.end()) cache.erase(it);
}

std::map<std::string, Handler> ReflectUtil::getMethodList(const platform::ObjectPtr& obj) {
  std::map<std::string, Handler> out;
  auto cls = getClass(platform::Value(obj));
  auto digest = getDescribeTypeCache(platform::Value(obj));
  if (!cls || !digest) return out;
  // The handlers hold their target weakly, so keeping the returned map does not keep obj alive.
  std::weak_ptr<platform::Object> target = obj;
  for (const auto& name : digest->methods()) {
    // An instance method is preferred. If the name is missing there or belongs to something other
    // than a method, the static members are searched, and the class object becomes the receiver.
    const Class::Member* m = cls->findMember(name, false);
    bool isStatic = false;
    if (!m || m->kind != Class::Kind::Method) {
      m = cls->findMember(name, true);
      isStatic = true;
    }
    if (!m || !m->invoke) {
      // A method that cannot be invoked keeps its name in the map, with a value handler that
      // returns an empty value and reports false from isFunction().
      out.emplace(name, Handler(platform::Value()));
      continue;
    }
    Class::Invoker invoke = m->invoke;
    std::weak_ptr<platform::Object> self = isStatic ? std::weak_ptr<platform::Object>(cls) : target;
    out.emplace(name, Handler([self, invoke](const Handler::Arguments& args) -> platform::Value {
                  // The receiver is locked at each call, so a handler that outlives it returns an
                  // empty value.
                  auto o = self.lock();
                  return o ? invoke(*o, args) : platform::Value();
                }));
  }
  return out;
}

std::map<std::string, platform::Value> ReflectUtil::getPropertyList(const platform::ObjectPtr& obj,
                                                                    bool onlyWriteable) {
  std::map<std::string, platform::Value> out;
  auto digest = getDescribeTypeCache(platform::Value(obj));
  if (!obj || !digest) return out;
  for (const auto& name : digest->propertys()) {
    // Names come from the class description, and those this object does not offer as properties
    // are left out.
    if (!obj->hasProperty(name)) continue;
    if (onlyWriteable) {
      auto access = digest->propertysAccess().find(name);
      if (access != digest->propertysAccess().end() && access->second == Class::READONLY) continue;
    }
    out[name] = obj->getProperty(name);
  }
  return out;
}

ClassPtr ReflectUtil::getTypeByProperty(const platform::Value& obj, const std::string& property) {
  auto digest = getDescribeTypeCache(obj);
  if (!digest) return nullptr;
  auto it = digest->propertysType().find(property);
  return it == digest->propertysType().end() ? nullptr : it->second;
}

ReflectUtil::PropertyTypeList ReflectUtil::getPropertyTypeList(const platform::Value& obj,
                                                               bool onlyWriteable) {
  auto digest = getDescribeTypeCache(obj);
  // The flag also decides the shape of the result: a list of names for all properties, or a map
  // from name to type for the writable ones. Without a digest the matching shape comes back empty.
  if (!onlyWriteable) return digest ? digest->propertys() : std::vector<std::string>{};
  std::map<std::string, ClassPtr> out;
  if (!digest) return out;
  for (const auto& name : digest->propertys()) {
    auto access = digest->propertysAccess().find(name);
    if (access != digest->propertysAccess().end() && access->second == Class::READONLY) continue;
    // at() finds an entry because addProperty() records a type for every name it lists.
    out[name] = digest->propertysType().at(name);
  }
  return out;
}

platform::Value ReflectUtil::eval(const std::string& value, const platform::Value& root) {
  // A standard exception thrown anywhere along the path becomes an empty value, so callers cannot
  // tell it from a missing member.
  try {
    std::string path = value;
    platform::Value current = root;
    auto colons = path.find("::");
    if (colons != std::string::npos) {
      // The search starts after the colons because the package may contain dots. In "a.b::C.d[0]"
      // the dot at index 6 is found, so the class is "a.b::C" and the remaining path is ".d[0]".
      auto dot = path.find('.', colons + 2);
      auto cls = getDefinitionByName(path.substr(0, dot));
      current = cls ? platform::Value(cls) : platform::Value();
      path = dot == std::string::npos ? "" : path.substr(dot);
    }
    auto segments = splitPath(path);
    std::size_t i = 0;
    // A leading capital letter means a class name, so root is not used and the walk starts at the
    // second segment. A path left over from the "::" form starts with a dot or is empty and does
    // not enter here.
    if (!path.empty() && path[0] >= 'A' && path[0] <= 'Z') {
      auto cls = getDefinitionByName(segments[0]);
      current = cls ? platform::Value(cls) : platform::Value();
      i = 1;
    }
    for (; i < segments.size(); ++i) {
      // Checked before each segment, so the walk stops at the first step that yields nothing.
      if (current.isEmpty()) return {};
      if (segments[i].empty()) continue;
      current = member(current, segments[i]);
    }
    return current;
  } catch (const std::exception&) {
    return {};
  }
}

ClassPtr ReflectUtil::getDefinitionByName(const std::string& name) {
  return ClassRegistry::find(name == "*" ? "Object" : name);
}

std::optional<ReflectUtil::MetaData> ReflectUtil::getMetaData(const platform::Value& obj,
                                                              const std::string& property,
                                                              const std::string& metaName) {
  auto digest = getDescribeTypeCache(obj);
  if (!digest) return std::nullopt;
  pugi::xml_node element;
  if (property.empty()) {
    element = digest->xml()->child("type").child("factory");
  } else {
    // The first element with this name is taken, whatever kind of element it is.
    for (auto n : digest->xml()->select_nodes("//*[@name]")) {
      if (property == n.node().attribute("name").value()) {
        element = n.node();
        break;
      }
    }
  }
  if (!element) return std::nullopt;
  pugi::xml_node tag;
  for (auto meta : element.children("metadata")) {
    // An empty metaName accepts the first tag. For a repeated tag the first one is returned here,
    // while getMetaDataObject() gives the last.
    if (metaName.empty() || metaName == meta.attribute("name").value()) {
      tag = meta;
      break;
    }
  }
  if (!tag) return std::nullopt;
  MetaData out;
  out.name = tag.attribute("name").value();
  for (auto arg : tag.children("arg"))
    out.args.emplace_back(arg.attribute("key").value(), arg.attribute("value").value());
  return out;
}

std::optional<ReflectUtil::MetaTags> ReflectUtil::getMetaDataObject(const platform::Value& obj,
                                                                    const std::string& property) {
  auto digest = getDescribeTypeCache(obj);
  if (!digest) return std::nullopt;
  auto it = digest->metaDatas().find(property.empty() ? "this" : property);
  if (it == digest->metaDatas().end()) return std::nullopt;
  return it->second;
}

std::optional<ReflectUtil::MetaArgs> ReflectUtil::getMetaDataObject(const platform::Value& obj,
                                                                    const std::string& property,
                                                                    const std::string& metaName) {
  auto tags = getMetaDataObject(obj, property);
  if (!tags) return std::nullopt;
  auto it = tags->find(metaName);
  if (it == tags->end()) return std::nullopt;
  return it->second;
}

ClassPtr ReflectUtil::getClass(const platform::Value& obj) {
  if (obj.isNull()) return nullptr;
  // A string is taken as the name of a class, not as an instance of a string class.
  if (obj.isString()) return ClassRegistry::find(obj.toString());
  if (obj.isBool()) return ClassRegistry::find("Boolean");
  if (obj.isNumber()) {
    double n = obj.toNumber();
    // Whole numbers within the 32-bit signed range count as int, so 5 is int, while 5.5 and
    // 2147483648 are Number. NaN and infinities fail the first test and are Number too.
    bool integral = std::isfinite(n) && std::trunc(n) == n &&
                    n >= std::numeric_limits<std::int32_t>::min() &&
                    n <= std::numeric_limits<std::int32_t>::max();
    return ClassRegistry::find(integral ? "int" : "Number");
  }
  auto o = obj.toObject();
  // A class value stands for itself, not for the class of class objects.
  if (auto cls = std::dynamic_pointer_cast<Class>(o)) return cls;
  return ClassRegistry::classOf(*o);
}

ReflectUtil::QName ReflectUtil::getQName(const platform::Value& obj) {
  std::string name;
  if (auto cls = obj.as<Class>())
    name = cls->name();
  else if (auto o = obj.toObject())
    name = o->className();
  else if (auto c = getClass(obj))
    name = c->name();
  // "vorn.utils::PopupManager" splits into "vorn.utils" and "PopupManager". A name without colons,
  // such as "int", gets an empty first part.
  auto colons = name.find("::");
  if (colons == std::string::npos) return {"", name};
  return {name.substr(0, colons), name.substr(colons + 2)};
}

}  // namespace vorn::utils
