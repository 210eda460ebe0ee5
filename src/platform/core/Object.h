#pragma once

#include <memory>
#include <string>

namespace platform {

class Value;

// Common base of everything a Value can refer to. Named properties give tweens and reflection
// one way to read and write a member by name.
class Object : public std::enable_shared_from_this<Object> {
 public:
  Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object() = default;

  // The qualified class name ("package::Class"), for diagnostics and reflection.
  virtual std::string className() const { return "platform::Object"; }

  // Reads a named property; nothing when the object has no such property.
  virtual Value getProperty(const std::string& name) const;
  // Writes a named property; false when the object has no such property.
  virtual bool setProperty(const std::string& name, const Value& value);
  virtual bool hasProperty(const std::string& name) const;

  template <class T>
  bool is() const {
    return dynamic_cast<const T*>(this) != nullptr;
  }
  template <class T>
  std::shared_ptr<T> as() {
    return std::dynamic_pointer_cast<T>(weak_from_this().lock());
  }
  template <class T>
  std::shared_ptr<const T> as() const {
    return std::dynamic_pointer_cast<const T>(weak_from_this().lock());
  }
};

using ObjectPtr = std::shared_ptr<Object>;

}  // namespace platform
