#pragma once

#include <memory>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Reading helpers over pugixml for the configuration, resource list and update manifest.
class Xml {
 public:
  // The parsed document, or null when the text is not well-formed. A byte order mark is allowed.
  static std::shared_ptr<pugi::xml_document> parse(std::string_view text);
  // The node's own text (its first text or CDATA child), "" when it has none.
  static std::string text(const pugi::xml_node& node);
  // The text of the first child element of that name, "" when there is none.
  static std::string childText(const pugi::xml_node& node, const char* name);
  static std::string attribute(const pugi::xml_node& node, const char* name,
                               std::string_view fallback = "");
  // Child elements in document order; all of them when no name is given.
  static std::vector<pugi::xml_node> children(const pugi::xml_node& node,
                                              const char* name = nullptr);
};

}  // namespace platform
