// The configuration file and other XML documents.
#include <cstdint>

#include "FuzzInput.h"
#include "platform/io/Xml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto doc = platform::Xml::parse(velisse_fuzz::textOf(data, size));
  if (!doc) return 0;
  // An empty document has a null root element, and few nodes have an "id" or a "server", so these
  // readers must cope with what is absent.
  for (auto node : platform::Xml::children(doc->document_element(), nullptr)) {
    platform::Xml::text(node);
    platform::Xml::attribute(node, "id");
    platform::Xml::childText(node, "server");
  }
  return 0;
}
