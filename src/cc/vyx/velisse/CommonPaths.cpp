/*
 * Turns logical asset names into places the program can open. getPath adds the asset root and
 * fills in the language, then getSysPath picks a folder from the type flags, and placeOf settles
 * whether the answer is a URL or a plain path. The icon helpers only compose relative names and
 * give nothing for a type out of range.
 */
#include "cc/vyx/velisse/Common.h"
#include "platform/io/Files.h"
#include "vorn/system/System.h"
#include "vorn/utils/ReplaceUtil.h"

namespace cc::vyx::velisse {

namespace {

using platform::Files;

// A plain path comes back only when URL_PATH is unset and the SVD text contains "IOS"; in every
// other case the result is a URL.
std::string placeOf(const std::filesystem::path& file, int type) {
  bool url = (type & Common::URL_PATH) != 0 ||
             vorn::system::System::SVD().find("IOS") == std::string::npos;
  return url ? Files::urlOf(file) : file.string();
}

std::optional<std::string> numbered(const char* prefix, std::int32_t type, std::int32_t last,
                                    const char* suffix = ".png") {
  // With last 7, type 7 gives prefix + "7.png", while 0 and 8 give no name at all.
  if (type < 1 || type > last) return std::nullopt;
  return prefix + std::to_string(type) + suffix;
}

}  // namespace

std::string Common::getPath(std::string_view value, int type) {
  const auto& language = vorn::system::System::language();
  return getSysPath(assets + vorn::utils::ReplaceUtil::replacePath(value, language.value_or("")),
                    type);
}

std::string Common::getSysPath(std::string_view path, int type) {
  std::optional<std::filesystem::path> file;
  // READ_PATH wins when both flags are set. A copy in Storage takes precedence over the one in
  // Application, but a path that Storage cannot resolve ends as an empty string without a look at
  // Application.
  if (type & READ_PATH) {
    file = Files::resolve(Files::Folder::Storage, path);
    if (file && !Files::exists(Files::Folder::Storage, path))
      file = Files::resolve(Files::Folder::Application, path);
  } else if (type & WRITE_PATH) {
    file = Files::resolve(Files::Folder::Storage, path);
  } else {
    return std::string(path);
  }
  return file ? placeOf(*file, type) : std::string();
}

std::string Common::getResSevPath(std::string_view value) {
  return update + std::string(value);
}

std::string Common::getCellPath(std::string_view folder, std::string_view cell,
                                std::string_view extension) {
  if (!Files::isConfined(cell)) return "";
  std::string path(folder);
  path.append(cell).append(extension);
  return path;
}

std::optional<std::string> Common::getAbilityPath(std::int32_t type) {
  return numbered("ui/icon/a_", type, 7);
}

std::optional<std::string> Common::getAbilityTextPicPath(std::int32_t type) {
  return numbered("ui/{lang}item/a_t_", type, 7);
}

std::optional<std::string> Common::getContestIconPath(std::int32_t type) {
  return numbered("ui/icon/c_", type, 5);
}

}  // namespace cc::vyx::velisse
