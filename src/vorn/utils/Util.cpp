/*
 * Copies, merges and compares keyed maps, and fills objects from them. Comparison goes through
 * write(), which turns a value into tagged bytes, and cloning through cloneOn(). Both recurse with
 * a path of the maps they are currently inside, which stops a map that holds itself from recursing
 * without end. The merging helpers share assignEntry().
 */
#include "vorn/utils/Util.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/JsonObject.h"

namespace vorn::utils {

namespace {

// Writes eight bytes, lowest first: 258 becomes 2, 1 and six zeros.
void put(std::string& out, std::uint64_t n) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
}

void putText(std::string& out, const std::string& text) {
  // The length in front keeps "ab" then "c" apart from "a" then "bc".
  put(out, text.size());
  out += text;
}

// `path` holds the maps being written around this value: a map that holds itself, directly or
// further down, is written as a reference to its place on the path instead of without end.
void write(std::string& out, const platform::Value& v, std::vector<const data::ArrayList*>& path) {
  if (v.isNull()) {
    out.push_back('0');
  } else if (v.isBool()) {
    out.push_back(v.toBool() ? 'T' : 'F');
  } else if (v.isNumber()) {
    out.push_back('N');
    // Numbers are written by bit pattern, so 0.0 and -0.0 count as different.
    put(out, std::bit_cast<std::uint64_t>(v.toNumber()));
  } else if (v.isString()) {
    out.push_back('S');
    putText(out, v.toString());
  } else if (auto list = v.as<data::ArrayList>()) {
    auto onPath = std::find(path.begin(), path.end(), list.get());
    if (onPath != path.end()) {
      out.push_back('R');
      // The index counts from the outermost map, so a top-level map that directly holds itself
      // writes 0 here.
      put(out, static_cast<std::uint64_t>(onPath - path.begin()));
      return;
    }
    path.push_back(list.get());
    out.push_back('L');
    for (auto entry : *list) {
      putText(out, entry.key);
      write(out, entry.value, path);
    }
    // Closes the map. Without it {a: {b: 1}} and {a: {}, b: 1} would give the same bytes.
    out.push_back(';');
    path.pop_back();
  } else if (auto json = v.as<platform::JsonObject>()) {
    out.push_back('J');
    putText(out, json->json().dump());
  } else {
    out.push_back('O');
    // Identity is the address, so these bytes mean something only in this process and while the
    // object lives.
    put(out, reinterpret_cast<std::uintptr_t>(v.toObject().get()));
  }
}

// The maps being copied around this value, each with its copy: a map met again on its own path
// becomes its copy, so the copy holds itself where the original does.
using ClonePath = std::vector<std::pair<const data::ArrayList*, data::ArrayListPtr>>;

platform::Value cloneOn(const platform::Value& obj, ClonePath& path) {
  if (auto list = obj.as<data::ArrayList>()) {
    for (const auto& [original, copy] : path)
      if (original == list.get()) return copy;
    auto copy = std::make_shared<data::ArrayList>();
    // Registered before the entries are copied, so that a reference back from below finds it. A
    // map held twice side by side gets two separate copies, because its path entry is popped in
    // between.
    path.emplace_back(list.get(), copy);
    for (auto entry : *list) copy->add(entry.key, cloneOn(entry.value, path));
    path.pop_back();
    return copy;
  }
  if (auto json = obj.as<platform::JsonObject>())
    return std::make_shared<platform::JsonObject>(json->json());
  return obj;
}

}  // namespace

void Util::remove(data::ArrayList& obj, const platform::Value& data) {
  for (auto entry : obj) {
    if (entry.value == data) {
      // The key is copied before the map changes, and the loop is left at once instead of
      // iterating over a changed map.
      std::string key = entry.key;
      obj.remove(key);
      return;
    }
  }
}

void Util::removeXMLNote(pugi::xml_node data) {
  // pugixml destroys the removed node, so handles to it must not be used afterwards. A node
  // without a parent is left alone.
  if (auto parent = data.parent()) parent.remove_child(data);
}

void Util::assignEntry(data::ArrayList& target, const std::string& key,
                       const platform::Value& value) {
  // Adds only when set() returns false, so uniting {a: 1, b: 2} with {b: 3} gives {a: 1, b: 3}.
  if (!target.set(key, value)) target.add(key, value);
}

data::ArrayListPtr Util::unionObject(const std::shared_ptr<const data::ArrayList>& obj1,
                                     const std::shared_ptr<const data::ArrayList>& obj2) {
  auto out = std::make_shared<data::ArrayList>();
  for (const auto& source : {obj1, obj2})
    if (source)
      for (auto entry : *source) assignEntry(*out, entry.key, entry.value);
  return out;
}

void Util::assign(platform::Object& obj, const std::shared_ptr<const data::ArrayList>& values) {
  if (!values) return;
  for (auto entry : *values) obj.setProperty(entry.key, entry.value);
}

platform::ObjectPtr Util::createObject(platform::ObjectPtr obj,
                                       const std::shared_ptr<const data::ArrayList>& values) {
  // A null obj is handed back as null, with nothing assigned.
  if (obj) assign(*obj, values);
  return obj;
}

bool Util::isEmpty(const std::shared_ptr<const data::ArrayList>& obj) {
  return !obj || obj->begin() == obj->end();
}

platform::Value Util::clone(const platform::Value& obj) {
  ClonePath path;
  return cloneOn(obj, path);
}

data::ArrayListPtr Util::copy(const std::shared_ptr<const data::ArrayList>& source,
                              data::ArrayListPtr target) {
  if (!target) target = std::make_shared<data::ArrayList>();
  if (source)
    for (auto entry : *source) assignEntry(*target, entry.key, entry.value);
  return target;
}

std::string Util::serialize(const platform::Value& obj) {
  std::string out;
  std::vector<const data::ArrayList*> path;
  write(out, obj, path);
  return out;
}

bool Util::equal(const platform::Value& obj1, const platform::Value& obj2) {
  // The type tags keep the number 1 and the string "1" apart. Map entries are written in
  // enumeration order, so that order counts too.
  return serialize(obj1) == serialize(obj2);
}

}  // namespace vorn::utils
