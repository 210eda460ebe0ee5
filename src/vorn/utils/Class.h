#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"

namespace vorn::utils {

// A class made known by its qualified name ("vorn.ui.containers::View"): how to construct it with
// up to MAX_ARGUMENTS arguments, how to tell its instances, and the members its description lists.
// Instances read and write their members through platform::Object's named properties; a class
// answers its own constants the same way.
class Class : public platform::Object {
 public:
  using Arguments = std::vector<platform::Value>;
  using Factory = std::function<platform::ObjectPtr(const Arguments&)>;
  using InstanceTest = std::function<bool(const platform::Value&)>;
  using Invoker = std::function<platform::Value(platform::Object&, const Arguments&)>;

  static constexpr std::size_t MAX_ARGUMENTS = 12;
  static constexpr const char* READONLY = "readonly";
  static constexpr const char* WRITEONLY = "writeonly";
  static constexpr const char* READWRITE = "readwrite";

  enum class Kind { Method, Accessor, Variable };
  // A metadata tag: its name and its arguments as key and value texts.
  struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> args;
  };
  struct Member {
    Kind kind = Kind::Accessor;
    std::string name;
    std::string type;  // declared type; empty for methods
    std::string access = READWRITE;
    bool isStatic = false;
    std::vector<Tag> tags;
    Invoker invoke;         // methods only; may be empty
    platform::Value value;  // the value of a class constant
  };

  // `baseName` names the class this one extends; a registry links it when it is known.
  explicit Class(std::string name, std::string baseName = "");

  std::string className() const override { return "Class"; }
  const std::string& name() const { return name_; }
  const std::string& baseName() const { return baseName_; }
  std::shared_ptr<const Class> base() const { return base_.lock(); }
  void setBase(const std::shared_ptr<const Class>& base) { base_ = base; }

  // Building the class.
  Class& factory(Factory f);
  template <class T>
  Class& instances() {
    return instances([](const platform::Value& v) {
      auto o = v.toObject();
      return o && dynamic_cast<const T*>(o.get()) != nullptr;
    });
  }
  Class& instances(InstanceTest test);
  Class& tag(Tag t);
  Class& method(std::string name, Invoker invoke = {}, std::vector<Tag> tags = {});
  Class& staticMethod(std::string name, Invoker invoke = {});
  Class& accessor(std::string name, std::string type, std::string access = READWRITE,
                  std::vector<Tag> tags = {});
  Class& variable(std::string name, std::string type, std::vector<Tag> tags = {});
  // A read-only class-level value.
  Class& constant(std::string name, platform::Value value, std::string type = "String");

  bool constructible() const { return static_cast<bool>(factory_); }
  // A new instance made with exactly these arguments; null for more than MAX_ARGUMENTS. Throws
  // std::invalid_argument for a class that cannot be constructed.
  platform::ObjectPtr construct(const Arguments& args = {}) const;
  // True for instances of this class or of a class derived from it.
  bool isInstance(const platform::Value& value) const;

  // The own members and tags, in declaration order (not those of the base).
  const std::vector<Member>& members() const { return members_; }
  const std::vector<Tag>& tags() const { return tags_; }
  // A member of this class or of a base, own members first; null when there is none.
  const Member* findMember(const std::string& name, bool isStatic) const;

  // The description document: the class-level members, then a "factory" element describing the
  // instances (the class's tags and every member, inherited ones included).
  std::shared_ptr<const pugi::xml_document> describe() const;

  // Class constants by name.
  platform::Value getProperty(const std::string& name) const override;
  bool setProperty(const std::string& name, const platform::Value& value) override;
  bool hasProperty(const std::string& name) const override;

 private:
  // Instance members of the whole chain, the base's first, a redefined member only once.
  std::vector<std::pair<const Member*, const Class*>> instanceMembers() const;

  std::string name_;
  std::string baseName_;
  std::weak_ptr<const Class> base_;
  Factory factory_;
  InstanceTest isInstance_;
  std::vector<Member> members_;
  std::vector<Tag> tags_;
};

using ClassPtr = std::shared_ptr<Class>;

}  // namespace vorn::utils
