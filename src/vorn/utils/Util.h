#pragma once

#include <algorithm>
#include <memory>
#include <pugixml.hpp>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "vorn/data/ArrayList.h"

namespace vorn::utils {

// Object helpers over the framework's values and keyed maps.
class Util {
 public:
  Util() = delete;

  // True when `obj` is an instance of one of the classes; false for no classes.
  template <class... Classes>
  static bool isIn(const platform::ObjectPtr& obj) {
    if constexpr (sizeof...(Classes) == 0) {
      return false;
    } else {
      return obj && ((dynamic_cast<const Classes*>(obj.get()) != nullptr) || ...);
    }
  }

  // Removes the first element equal to `data`.
  template <class T>
  static void remove(std::vector<T>& list, const T& data) {
    auto it = std::find(list.begin(), list.end(), data);
    if (it != list.end()) list.erase(it);
  }
  // Removes the first key whose value equals `data`.
  static void remove(data::ArrayList& obj, const platform::Value& data);
  // Takes the node out of its parent's children.
  static void removeXMLNote(pugi::xml_node data);
  // A new map of obj1's entries, then obj2's (obj2 wins on a shared key).
  static data::ArrayListPtr unionObject(const std::shared_ptr<const data::ArrayList>& obj1,
                                        const std::shared_ptr<const data::ArrayList>& obj2);
  template <class F, class T>
  static auto doAll(F&& cmd, const std::vector<T>& objs) {
    std::vector<std::invoke_result_t<F&, const T&>> out;
    out.reserve(objs.size());
    for (const auto& o : objs) out.push_back(cmd(o));
    return out;
  }
  // A new T with every entry of `values` assigned as a named property.
  template <class T>
  static std::shared_ptr<T> createObject(const std::shared_ptr<const data::ArrayList>& values) {
    auto obj = std::make_shared<T>();
    assign(*obj, values);
    return obj;
  }
  static platform::ObjectPtr createObject(platform::ObjectPtr obj,
                                          const std::shared_ptr<const data::ArrayList>& values);
  // True when there is no entry to enumerate (also for nothing).
  static bool isEmpty(const std::shared_ptr<const data::ArrayList>& obj);
  // A deep copy: nested maps and decoded JSON are copied; other objects are shared.
  static platform::Value clone(const platform::Value& obj);
  // Every entry of source assigned onto target (a new map when none is given); not deep.
  static data::ArrayListPtr copy(const std::shared_ptr<const data::ArrayList>& source,
                                 data::ArrayListPtr target = nullptr);
  // True when both serialise to the same bytes (objects other than maps and decoded JSON only
  // equal themselves).
  static bool equal(const platform::Value& obj1, const platform::Value& obj2);
  static std::string serialize(const platform::Value& obj);

 private:
  static void assign(platform::Object& obj, const std::shared_ptr<const data::ArrayList>& values);
  static void assignEntry(data::ArrayList& target, const std::string& key,
                          const platform::Value& value);
};

}  // namespace vorn::utils
