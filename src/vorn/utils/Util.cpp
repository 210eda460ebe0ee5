#include "vorn/utils/Util.h"

#include <bit>
#include <cstdint>

#include "platform/core/JsonObject.h"

namespace vorn::utils {

namespace {

void put(std::string& out, std::uint64_t n) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
}

void putText(std::string& out, const std::string& text) {
  put(out, text.size());
  out += text;
}

void write(std::string& out, const platform::Value& v) {
  if (v.isNull()) {
    out.push_back('0');
  } else if (v.isBool()) {
    out.push_back(v.toBool() ? 'T' : 'F');
  } else if (v.isNumber()) {
    out.push_back('N');
    put(out, std::bit_cast<std::uint64_t>(v.toNumber()));
  } else if (v.isString()) {
    out.push_back('S');
    putText(out, v.toString());
  } else if (auto list = v.as<data::ArrayList>()) {
    out.push_back('L');
    for (auto entry : *list) {
      putText(out, entry.key);
      write(out, entry.value);
    }
    out.push_back(';');
  } else if (auto json = v.as<platform::JsonObject>()) {
    out.push_back('J');
    putText(out, json->json().dump());
  } else {
    out.push_back('O');
    put(out, reinterpret_cast<std::uintptr_t>(v.toObject().get()));
  }
}

}  // namespace

void Util::remove(data::ArrayList& obj, const platform::Value& data) {
  for (auto entry : obj) {
    if (entry.value == data) {
      std::string key = entry.key;
      obj.remove(key);
      return;
    }
  }
}

void Util::removeXMLNote(pugi::xml_node data) {
  if (auto parent = data.parent()) parent.remove_child(data);
}

void Util::assignEntry(data::ArrayList& target, const std::string& key,
                       const platform::Value& value) {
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
  if (obj) assign(*obj, values);
  return obj;
}

bool Util::isEmpty(const std::shared_ptr<const data::ArrayList>& obj) {
  return !obj || obj->begin() == obj->end();
}

platform::Value Util::clone(const platform::Value& obj) {
  if (auto list = obj.as<data::ArrayList>()) {
    auto copy = std::make_shared<data::ArrayList>();
    for (auto entry : *list) copy->add(entry.key, clone(entry.value));
    return copy;
  }
  if (auto json = obj.as<platform::JsonObject>())
    return std::make_shared<platform::JsonObject>(json->json());
  return obj;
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
  write(out, obj);
  return out;
}

bool Util::equal(const platform::Value& obj1, const platform::Value& obj2) {
  return serialize(obj1) == serialize(obj2);
}

}  // namespace vorn::utils
