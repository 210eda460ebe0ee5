/*
 * Keeps a map of plain values in memory and stores it as one JSON object per name. Getting an
 * object reads its file once; later changes touch only the map until a flush writes the whole map
 * back. Two objects got under the same name therefore don't see each other's changes, and the last
 * flush wins.
 */
#include "platform/io/SharedObject.h"

#include <nlohmann/json.hpp>

#include "platform/io/Files.h"
#include "platform/io/Json.h"

namespace platform {

namespace {

constexpr std::string_view kFolder = "shared/";

}  // namespace

std::shared_ptr<SharedObject> SharedObject::getLocal(std::string_view name) {
  auto object = std::make_shared<SharedObject>(std::string(name));
  object->read();
  return object;
}

std::string SharedObject::fileOf(std::string_view name) {
  return std::string(kFolder) + Files::escapeName(name) + ".sol";
}

SharedObject::SharedObject(std::string name) : name_(std::move(name)) {}

Value SharedObject::get(const std::string& key) const {
  auto it = data_.find(key);
  // A missing key and a key holding nothing look the same here; contains() tells them apart.
  return it == data_.end() ? Value() : it->second;
}

void SharedObject::set(const std::string& key, const Value& value) {
  // The key is still created for an object reference, so contains() is true for it afterwards.
  data_[key] = value.isObject() ? Value() : value;
}

SharedObject::FlushStatus SharedObject::flush() {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : data_) object[key] = value.toJson();
  // A text that is no valid UTF-8 is kept with U+FFFD in place of its bad bytes.
  std::string text = Json::dump(object);
  Bytes bytes(text.begin(), text.end());
  return Files::write(Files::Folder::Storage, fileOf(name_), bytes) ? FlushStatus::Flushed
                                                                    : FlushStatus::Failed;
}

void SharedObject::read() {
  data_.clear();
  auto bytes = Files::read(Files::Folder::Storage, fileOf(name_));
  if (!bytes) return;
  auto object =
      Json::parse(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (!object.is_object()) return;
  for (const auto& [key, value] : object.items()) {
    // Arrays and nested objects are passed over one by one, and the other keys still load.
    if (value.is_null() || value.is_boolean() || value.is_number() || value.is_string())
      data_[key] = Value::fromJson(value);
  }
}

}  // namespace platform
