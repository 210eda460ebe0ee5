#include "vorn/data/FileData.h"

#include <regex>

namespace vorn::data {

namespace {

// An optional drive or URL scheme at the very start, the shortest run of non-space characters,
// then the base name (no dot, slash or backslash), a dot and word characters up to the end.
const std::regex& pathPattern() {
  static const std::regex pattern(R"((^(\w+):[\\/]+)?([\S]*?)(([^.\\/]+)(\.(\w+$))))");
  return pattern;
}

}  // namespace

FileData::Parts FileData::split(const std::string& path) {
  Parts parts;
  std::smatch match;
  if (std::regex_search(path, match, pathPattern())) {
    parts.drive = match[2].str();
    parts.name = match[5].str();
    parts.dottedExtension = match[6].str();
    parts.extension = match[7].str();
  }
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
