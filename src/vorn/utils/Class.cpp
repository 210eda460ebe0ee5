/*
 * Collects a class description through chained builder calls and answers questions from it. Member
 * calls append to one list, where instance and class-level members differ by isStatic.
 * findMember() and instanceMembers() climb the base links for instance members, while named
 * properties stop at the class's own constants. describe() turns the same data into XML through
 * appendMember() and appendTags(), and construct() and isInstance() hand over to the stored
 * functions.
 */
#include "vorn/utils/Class.h"

#include <algorithm>
#include <stdexcept>

namespace vorn::utils {

namespace {

// The result is used as the element name in the description; the last return covers values outside
// the enumeration.
const char* kindName(Class::Kind kind) {
  switch (kind) {
    case Class::Kind::Method:
      return "method";
    case Class::Kind::Accessor:
      return "accessor";
    case Class::Kind::Variable:
      return "variable";
  }
  return "variable";
}

void appendTags(pugi::xml_node node, const std::vector<Class::Tag>& tags) {
  for (const auto& t : tags) {
    auto meta = node.append_child("metadata");
    // pugixml copies attribute text, so the document does not depend on these strings afterwards.
    meta.append_attribute("name") = t.name.c_str();
    for (const auto& [key, value] : t.args) {
      auto arg = meta.append_child("arg");
      arg.append_attribute("key") = key.c_str();
      arg.append_attribute("value") = value.c_str();
    }
  }
}

void appendMember(pugi::xml_node parent, const Class::Member& m, const std::string& declaredBy) {
  auto node = parent.append_child(kindName(m.kind));
  node.append_attribute("name") = m.name.c_str();
  if (m.kind == Class::Kind::Accessor) node.append_attribute("access") = m.access.c_str();
  if (m.kind != Class::Kind::Method) node.append_attribute("type") = m.type.c_str();
  node.append_attribute("declaredBy") = declaredBy.c_str();
  appendTags(node, m.tags);
}

}  // namespace

Class::Class(std::string name, std::string baseName)
    : name_(std::move(name)), baseName_(std::move(baseName)) {}

Class& Class::factory(Factory f) {
  factory_ = std::move(f);
  return *this;
}

Class& Class::instances(InstanceTest test) {
  isInstance_ = std::move(test);
  return *this;
}

Class& Class::tag(Tag t) {
  tags_.push_back(std::move(t));
  return *this;
}

Class& Class::method(std::string name, Invoker invoke, std::vector<Tag> tags) {
  Member m;
  m.kind = Kind::Method;
  m.name = std::move(name);
  m.tags = std::move(tags);
  m.invoke = std::move(invoke);
  members_.push_back(std::move(m));
  return *this;
}

Class& Class::staticMethod(std::string name, Invoker invoke) {
  method(std::move(name), std::move(invoke));
  // method() has just appended the new member, so back() is that one.
  members_.back().isStatic = true;
  return *this;
}

Class& Class::accessor(std::string name, std::string type, std::string access,
                       std::vector<Tag> tags) {
  Member m;
  m.kind = Kind::Accessor;
  m.name = std::move(name);
  m.type = std::move(type);
  m.access = std::move(access);
  m.tags = std::move(tags);
  members_.push_back(std::move(m));
  return *this;
}

Class& Class::variable(std::string name, std::string type, std::vector<Tag> tags) {
  Member m;
  m.kind = Kind::Variable;
  m.name = std::move(name);
  m.type = std::move(type);
  m.tags = std::move(tags);
  members_.push_back(std::move(m));
  return *this;
}

Class& Class::constant(std::string name, platform::Value value, std::string type) {
  // A constant is a static read-only accessor carrying its value, which getProperty() returns.
  accessor(std::move(name), std::move(type), READONLY);
  members_.back().isStatic = true;
  members_.back().value = std::move(value);
  return *this;
}

platform::ObjectPtr Class::construct(const Arguments& args) const {
  // The missing factory is checked first, so such a class throws even with too many arguments.
  // With a factory, 12 arguments are passed on and 13 give null.
  if (!factory_) throw std::invalid_argument(name_ + " cannot be constructed");
  if (args.size() > MAX_ARGUMENTS) return nullptr;
  return factory_(args);
}

bool Class::isInstance(const platform::Value& value) const {
  // Calling an empty std::function would throw, so a class without a test reports no instances.
  return isInstance_ && isInstance_(value);
}

// The returned pointer goes into members_, so adding a member to that class later can invalidate
// it. Kind is not compared: of two matching members in one class, the first declared is found.
const Class::Member* Class::findMember(const std::string& name, bool isStatic) const {
  for (const Class* c = this; c;) {
    for (const auto& m : c->members_)
      if (m.isStatic == isStatic && m.name == name) return &m;
    // Class-level members are not inherited.
    if (isStatic) break;
    auto base = c->base();
    c = base.get();
  }
  return nullptr;
}

std::vector<std::pair<const Class::Member*, const Class*>> Class::instanceMembers() const {
  std::vector<const Class*> chain;
  // base() returns a temporary owner made from a weak link; hold keeps these owners while the raw
  // pointers in chain are used.
  std::vector<std::shared_ptr<const Class>> hold;
  for (const Class* c = this; c;) {
    chain.push_back(c);
    hold.push_back(c->base());
    c = hold.back().get();
  }
  std::vector<std::pair<const Member*, const Class*>> out;
  for (auto c = chain.rbegin(); c != chain.rend(); ++c) {
    for (const auto& m : (*c)->members_) {
      if (m.isStatic) continue;
      auto same = std::find_if(out.begin(), out.end(), [&](const auto& o) {
        return o.first->name == m.name && o.first->kind == m.kind;
      });
      // A redefinition takes over the inherited slot. With x and y in the base and y and z in the
      // derived class, all of one kind, the result is x, derived y, z.
      if (same != out.end())
        *same = {&m, *c};
      else
        out.emplace_back(&m, *c);
    }
  }
  return out;
}

std::shared_ptr<const pugi::xml_document> Class::describe() const {
  auto doc = std::make_shared<pugi::xml_document>();
  auto type = doc->append_child("type");
  type.append_attribute("name") = name_.c_str();
  if (!baseName_.empty()) type.append_attribute("base") = baseName_.c_str();
  for (const auto& m : members_)
    if (m.isStatic) appendMember(type, m, name_);
  auto factory = type.append_child("factory");
  factory.append_attribute("type") = name_.c_str();
  appendTags(factory, tags_);
  for (const auto& [m, by] : instanceMembers()) appendMember(factory, *m, by->name_);
  return doc;
}

platform::Value Class::getProperty(const std::string& name) const {
  const Member* m = findMember(name, true);
  // Unknown names and static methods both give an empty Value.
  return m && m->kind != Kind::Method ? m->value : platform::Value();
}

bool Class::setProperty(const std::string&, const platform::Value&) {
  return false;
}

bool Class::hasProperty(const std::string& name) const {
  const Member* m = findMember(name, true);
  return m && m->kind != Kind::Method;
}

}  // namespace vorn::utils
