#pragma once

#include <memory>
#include <string>

#include "platform/core/Bytes.h"
#include "vorn/core/basic/IObject.h"

namespace vorn::data {

// A file's path split into drive, base name and extension, with the file's bytes once loaded.
// The base name is the key under which a loaded table is filed ("data/zh-CN/ui.txs" is "ui").
class FileData : public core::basic::IObject {
 public:
  using Data = std::shared_ptr<const platform::Bytes>;

  FileData() = default;
  explicit FileData(const std::string& path) { setPath(path); }

  // A new record with the same path, name and extension, sharing the same bytes.
  std::shared_ptr<FileData> copy() const;
  // Drops the bytes.
  void dispose() override { data_.reset(); }

  const std::string& path() const { return path_; }
  // Splits the path; a path that does not end in a dot and word characters leaves drive, name
  // and extension empty.
  void setPath(const std::string& path);
  const std::string& drive() const { return drive_; }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  // Without its dot ("txs").
  const std::string& extension() const { return extension_; }
  void setExtension(std::string extension) { extension_ = std::move(extension); }
  const Data& data() const { return data_; }
  void setData(Data data) { data_ = std::move(data); }

  // The base name of a path ("" when it has none).
  static std::string getName(const std::string& path);
  // The extension with its dot (".txs"; "" when it has none).
  static std::string getExtension(const std::string& path);

 private:
  struct Parts {
    std::string drive, name, extension, dottedExtension;
  };
  static Parts split(const std::string& path);

  std::string path_;
  std::string drive_;
  std::string name_;
  std::string extension_;
  Data data_;
};

using FileDataPtr = std::shared_ptr<FileData>;

}  // namespace vorn::data
