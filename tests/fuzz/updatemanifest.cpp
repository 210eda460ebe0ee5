// The update manifest: whatever the server lists, only safe paths with a declared size are
// fetched, each into the assets folder of the storage folder.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzInput.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/UpdateManifest.h"
#include "platform/io/Files.h"
#include "platform/io/Xml.h"
#include "vorn/system/System.h"

using cc::vyx::velisse::Common;
using cc::vyx::velisse::utils::UpdateManifest;
using platform::Files;

namespace {

const std::filesystem::path& storage() {
  static const std::filesystem::path dir = [] {
    auto made = std::filesystem::temp_directory_path() / "velisse-fuzz-manifest";
    Files::setFolder(Files::Folder::Storage, made);
    vorn::system::System::setLanguage("zh-CN");
    return made;
  }();
  return dir;
}

pugi::xml_node rootOf(const std::shared_ptr<pugi::xml_document>& doc) {
  return doc ? doc->child("Update") : pugi::xml_node();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string assets = (storage() / "assets").lexically_normal().string() + "/";
  // The input is the server's manifest and the local one.
  auto [remoteText, localText] = velisse_fuzz::split(velisse_fuzz::textOf(data, size));
  auto remote = platform::Xml::parse(std::string(remoteText));
  auto local = platform::Xml::parse(std::string(localText));
  for (const auto& entry : UpdateManifest::toFetch(rootOf(remote), rootOf(local))) {
    std::string path = entry.attribute("path").as_string();
    auto declared = UpdateManifest::declaredSize(entry);
    if (!declared || !UpdateManifest::isSafePath(path)) std::abort();
    auto place = Files::pathOf(Common::getPath(path, Common::WRITE_PATH));
    if (!place || !place->lexically_normal().string().starts_with(assets)) std::abort();
    // The entry's own text as the download: a size and a digest to check, and for a movie name
    // the movie limits.
    std::string md5 = entry.attribute("md5").as_string();
    if (!UpdateManifest::sameDigest(md5, md5)) std::abort();
    UpdateManifest::accepts(entry, platform::Bytes(md5.begin(), md5.end()));
  }
  return 0;
}
