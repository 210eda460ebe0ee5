/*
 * Maps each credential name to one file in the private folder and moves secrets in and out as raw
 * bytes. Every operation goes through fileOf() first and reports failure or no value when that
 * yields no path.
 */
#include "cc/vyx/velisse/data/PrivateFileStore.h"

#include <sys/stat.h>
#include <unistd.h>

#include "platform/io/Files.h"

namespace cc::vyx::velisse::data {

namespace {

bool isPlain(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
         c == '+' || c == '-' || c == '.';
}

}  // namespace

std::string PrivateFileStore::fileNameOf(const std::string& name) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Names such as ".." would mean a folder, so their dots are escaped too: ".." becomes "%2E%2E",
  // while "a.b" stays as it is.
  const bool allDots = name.find_first_not_of('.') == std::string::npos;
  std::string out;
  for (char ch : name) {
    // Unsigned, so that a byte above 127 still gives a digit index from 0 to 15 when shifted.
    auto c = static_cast<unsigned char>(ch);
    if (isPlain(c) && !(allDots && c == '.')) {
      out.push_back(ch);
    } else {
      // "%" is not a plain character and gets escaped itself, which keeps names distinct: "a/b"
      // becomes "a%2Fb", but "a%2Fb" becomes "a%252Fb".
      out.push_back('%');
      out.push_back(kDigits[c >> 4]);
      out.push_back(kDigits[c & 0x0f]);
    }
  }
  return out;
}

std::optional<std::filesystem::path> PrivateFileStore::fileOf(const std::string& name) {
  // An empty name would give an empty component and so point at the folder itself.
  if (name.empty()) return std::nullopt;
  auto folder = platform::Files::privateFolder(kFolderName);
  if (!folder) return std::nullopt;
  return *folder / fileNameOf(name);
}

std::optional<std::string> PrivateFileStore::get(const std::string& name) {
  auto file = fileOf(name);
  if (!file) return std::nullopt;
  // Only a plain file of this user is read: a link could lead anywhere.
  struct stat info {};
  // lstat describes a link itself, where stat would follow it to its target.
  if (::lstat(file->c_str(), &info) != 0 || !S_ISREG(info.st_mode) || info.st_uid != ::getuid())
    return std::nullopt;
  auto bytes = platform::Files::read(file->string());
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

bool PrivateFileStore::set(const std::string& name, const std::string& secret) {
  auto file = fileOf(name);
  // The temporary file is made with mode 0600, which the renamed file keeps.
  return file &&
         platform::Files::write(file->string(), platform::Bytes(secret.begin(), secret.end()));
}

bool PrivateFileStore::erase(const std::string& name) {
  auto file = fileOf(name);
  return file && platform::Files::remove(file->string());
}

}  // namespace cc::vyx::velisse::data
