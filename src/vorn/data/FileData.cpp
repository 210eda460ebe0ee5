#include "vorn/data/FileData.h"

namespace vorn::data {

namespace {

bool isWord(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}
bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool endsName(char c) {
  return c == '.' || c == '/' || c == '\\';
}

}  // namespace

// The split follows the first match of the pattern
//   (^(\w+):[\\/]+)?([\S]*?)(([^.\\/]+)(\.(\w+$)))
// worked out by hand: the extension is the word characters after the last dot up to the end;
// the name is the run before that dot back to the previous dot, slash or backslash; the match
// starts after the last blank before the name, and only a match from the very start can carry a
// drive (word characters, ":" and at least one slash or backslash).
FileData::Parts FileData::split(const std::string& path) {
  Parts parts;
  const std::size_t n = path.size();
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || dot + 1 == n) return parts;
  for (std::size_t i = dot + 1; i < n; ++i)
    if (!isWord(path[i])) return parts;
  std::size_t name = dot;
  while (name > 0 && !endsName(path[name - 1])) --name;
  if (name == dot) return parts;
  std::size_t start = name;
  while (start > 0 && !isBlank(path[start - 1])) --start;
  if (start == 0) {
    std::size_t word = 0;
    while (word < n && isWord(path[word])) ++word;
    if (word > 0 && word + 1 < n && path[word] == ':' &&
        (path[word + 1] == '/' || path[word + 1] == '\\'))
      parts.drive = path.substr(0, word);
  }
  parts.name = path.substr(name, dot - name);
  parts.dottedExtension = path.substr(dot);
  parts.extension = path.substr(dot + 1);
  return parts;
}

void FileData::setPath(const std::string& path) {
  if (path == path_) return;
  path_ = path;
  Parts parts = split(path);
  drive_ = std::move(parts.drive);
  name_ = std::move(parts.name);
  extension_ = std::move(parts.extension);
}

std::shared_ptr<FileData> FileData::copy() const {
  auto other = std::make_shared<FileData>(path_);
  other->name_ = name_;
  other->extension_ = extension_;
  other->data_ = data_;
  return other;
}

std::string FileData::getName(const std::string& path) {
  return split(path).name;
}

std::string FileData::getExtension(const std::string& path) {
  return split(path).dottedExtension;
}

}  // namespace vorn::data
