#pragma once

#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Value.h"
#include "vorn/utils/Class.h"
#include "vorn/utils/Handler.h"

namespace vorn::utils {

// The digest of one registered class's description (methods, properties with their access and
// type, metadata tags), cached per class, and the path walk eval().
//
// Where a class is asked for, a Value may hold a Class, a qualified class name, or an object (its
// class is the registered class named by its className()).
class ReflectUtil {
  struct Tag {
    explicit Tag() = default;
  };

 public:
  using MetaArgs = std::map<std::string, std::string>;
  using MetaTags = std::map<std::string, MetaArgs>;
  // Without the flag, the property names; with it, the writable properties and their types.
  using PropertyTypeList = std::variant<std::vector<std::string>, std::map<std::string, ClassPtr>>;
  struct QName {
    std::string uri;  // the package; empty without one
    std::string localName;
    bool operator==(const QName&) const = default;
  };
  // A metadata element as the description document holds it.
  struct MetaData {
    std::string name;
    std::vector<std::pair<std::string, std::string>> args;
  };

  // Builds the digest of obj's class and puts it in the cache, replacing an earlier one. Throws
  // std::invalid_argument when obj names no registered class.
  static std::shared_ptr<ReflectUtil> create(const platform::Value& obj);
  ReflectUtil(Tag, const ClassPtr& cls);

  const std::shared_ptr<const pugi::xml_document>& xml() const { return xml_; }
  const std::vector<std::string>& methods() const { return methods_; }
  const std::vector<std::string>& propertys() const { return propertys_; }
  const std::map<std::string, std::string>& propertysAccess() const { return propertysAccess_; }
  const std::map<std::string, ClassPtr>& propertysType() const { return propertysType_; }
  const std::map<std::string, MetaTags>& metaDatas() const { return metaDatas_; }

  // The cached digest of obj's class, built on first use; null when obj names no class.
  static std::shared_ptr<ReflectUtil> getDescribeTypeCache(const platform::Value& obj);
  static std::shared_ptr<const pugi::xml_document> getDescribeType(const platform::Value& obj);
  // With a class: drops its digest (an object or a name drops nothing); without: drops all.
  static void clearDescribeTypeCache(const platform::Value& obj = {});
  // Each method of the digest bound to obj; a method the class cannot call gives a Handler of
  // nothing.
  static std::map<std::string, Handler> getMethodList(const platform::ObjectPtr& obj);
  static std::map<std::string, platform::Value> getPropertyList(const platform::ObjectPtr& obj,
                                                                bool onlyWriteable = false);
  static ClassPtr getTypeByProperty(const platform::Value& obj, const std::string& property);
  static PropertyTypeList getPropertyTypeList(const platform::Value& obj,
                                              bool onlyWriteable = false);
  // The value a dotted and indexed path reaches from root, or from the class it names; null
  // when the walk fails anywhere. Never throws.
  static platform::Value eval(const std::string& value, const platform::Value& root = {});
  // "*" is "Object"; null when no class has that name.
  static ClassPtr getDefinitionByName(const std::string& name);
  // A metadata tag of the instances (no property) or of the first element named `property`; the
  // first tag, or the first of that name.
  static std::optional<MetaData> getMetaData(const platform::Value& obj,
                                             const std::string& property = "",
                                             const std::string& metaName = "");
  // The tags of the property ("this": the class itself when no property is given).
  static std::optional<MetaTags> getMetaDataObject(const platform::Value& obj,
                                                   const std::string& property = "");
  // One tag's arguments.
  static std::optional<MetaArgs> getMetaDataObject(const platform::Value& obj,
                                                   const std::string& property,
                                                   const std::string& metaName);
  static ClassPtr getClass(const platform::Value& obj);
  static QName getQName(const platform::Value& obj);

 private:
  static void addTags(MetaTags& into, pugi::xml_node node);
  void addProperty(pugi::xml_node node, bool accessor);

  std::shared_ptr<const pugi::xml_document> xml_;
  std::vector<std::string> methods_;
  std::vector<std::string> propertys_;
  std::map<std::string, std::string> propertysAccess_;
  std::map<std::string, ClassPtr> propertysType_;
  std::map<std::string, MetaTags> metaDatas_;
};

}  // namespace vorn::utils
