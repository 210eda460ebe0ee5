/*
 * Thin helpers that parse XML text and read text, attributes and child elements from its nodes.
 */
#include "platform/io/Xml.h"

namespace platform {

std::shared_ptr<pugi::xml_document> Xml::parse(std::string_view text) {
  auto doc = std::make_shared<pugi::xml_document>();
  // load_buffer parses a private copy, so the caller's text needn't outlive the document.
  auto result = doc->load_buffer(text.data(), text.size());
  if (!result) return nullptr;
  return doc;
}

std::string Xml::text(const pugi::xml_node& node) {
  return node.text().get();
}

std::string Xml::childText(const pugi::xml_node& node, const char* name) {
  // A missing child is a null node, whose text pugixml reads as "".
  return node.child(name).text().get();
}

std::string Xml::attribute(const pugi::xml_node& node, const char* name,
                           std::string_view fallback) {
  auto attr = node.attribute(name);
  // An attribute that is present but empty gives "", not the fallback.
  return attr ? std::string(attr.value()) : std::string(fallback);
}

std::vector<pugi::xml_node> Xml::children(const pugi::xml_node& node, const char* name) {
  std::vector<pugi::xml_node> out;
  for (auto child = node.first_child(); child; child = child.next_sibling()) {
    if (child.type() != pugi::node_element) continue;
    if (name && std::string_view(child.name()) != name) continue;
    out.push_back(child);
  }
  return out;
}

}  // namespace platform
