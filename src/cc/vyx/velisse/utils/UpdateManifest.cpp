/*
 * Decides which manifest entries are fetched and whether the downloaded bytes may be kept.
 * toFetch() filters the remote entries by path and size, then compares digests with the local
 * manifest; accepts() later checks the bytes against the same entry. No state is kept between
 * calls.
 */
#include "cc/vyx/velisse/utils/UpdateManifest.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "cc/vyx/velisse/Common.h"
#include "platform/io/Files.h"
#include "platform/io/Md5.h"
#include "platform/io/MovieFile.h"

namespace cc::vyx::velisse::utils {

namespace {

// Only the text is lowered, so the suffix must be given in lower case. The length test comes first
// because the iterator arithmetic needs a text at least as long as the suffix.
bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() &&
         std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(), [](char a, char b) {
           return std::tolower(static_cast<unsigned char>(a)) == b;
         });
}

}  // namespace

pugi::xml_node UpdateManifest::firstEntry(const pugi::xml_node& root, const std::string& path) {
  for (auto file : root.children("file"))
    if (path == file.attribute("path").as_string()) return file;
  return {};
}

bool UpdateManifest::isSafePath(const std::string& path) {
  return platform::Files::isConfined(path) && !Common::getPath(path, Common::WRITE_PATH).empty();
}

std::optional<std::uint64_t> UpdateManifest::declaredSize(const pugi::xml_node& entry) {
  std::string_view text = entry.attribute("byte").as_string();
  // Signs and spaces are refused here, so "+5" and " 12" give no size.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
    return std::nullopt;
  std::uint64_t size = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  // Digits alone can still overflow: 18446744073709551616 is one past the 64-bit maximum and gives
  // no size.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return size;
}

bool UpdateManifest::sameDigest(std::string_view a, std::string_view b) {
  // Passing both end iterators makes digests of different lengths unequal.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

// The returned nodes are handles into the remote document, so they are valid only while it lives.
std::vector<pugi::xml_node> UpdateManifest::toFetch(const pugi::xml_node& remote,
                                                    const pugi::xml_node& local) {
  std::vector<pugi::xml_node> fetch;
  for (auto entry : remote.children("file")) {
    std::string path = entry.attribute("path").as_string();
    // An entry without a size could never be verified, so it is not fetched either.
    if (!isSafePath(path) || !declaredSize(entry)) continue;
    pugi::xml_node mine = firstEntry(local, path);
    if (!mine || !sameDigest(mine.attribute("md5").as_string(), entry.attribute("md5").as_string()))
      fetch.push_back(entry);
  }
  return fetch;
}

bool UpdateManifest::accepts(const pugi::xml_node& entry, const platform::Bytes& bytes) {
  auto size = declaredSize(entry);
  // The size is compared first, which spares hashing a body of the wrong length.
  if (!size || bytes.size() != *size) return false;
  if (!sameDigest(platform::Md5::hex(bytes), entry.attribute("md5").as_string())) return false;
  if (endsWithNoCase(entry.attribute("path").as_string(), ".dbs"))
    return platform::MovieFile::read(bytes).has_value();
  return true;
}

}  // namespace cc::vyx::velisse::utils
