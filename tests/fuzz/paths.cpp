// Paths from outside (manifests, table cells, account names) must stay in their folder.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "platform/io/Files.h"
#include "vorn/data/FileData.h"
#include "vorn/system/System.h"

using platform::Files;

namespace {

// A folder name that no confined path can climb out of by text alone.
const std::filesystem::path& storage() {
  static const std::filesystem::path dir = [] {
    auto made = std::filesystem::temp_directory_path() / "velisse-fuzz-paths";
    Files::setFolder(Files::Folder::Storage, made);
    return made;
  }();
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  storage();
  auto text = velisse_fuzz::textOf(data, size);
  std::string owned(text);
  if (Files::isConfined(text)) {
    for (auto which : {Files::Folder::Application, Files::Folder::Storage}) {
      auto path = Files::resolve(which, text);
      if (!path) std::abort();
      auto rel = path->lexically_normal().lexically_relative(Files::folder(which));
      if (rel.empty() || *rel.begin() == "..") std::abort();
    }
  }
  if (auto path = Files::pathOf(text)) Files::urlOf(*path);
  Files::exists(Files::Folder::Storage, text);
  for (int type : {0, 1, 2}) vorn::system::System::getPath(text, type, type != 1);
  vorn::data::FileData file(owned);
  vorn::data::FileData::getName(owned);
  vorn::data::FileData::getExtension(owned);
  return 0;
}
