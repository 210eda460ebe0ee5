#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/BitmapData.h"

namespace testsupport {

// Every screen a walk reached, for people to look through: one PNG of small copies side by side,
// rows of five, each screen's name under it.
class ContactSheet {
 public:
  // A third of the stage's size.
  static constexpr double SCALE = 1.0 / 3;
  static constexpr int COLUMNS = 5;

  // Keeps a small copy of the frame under the name.
  void add(const std::string& name, const platform::BitmapData& frame);
  std::size_t size() const { return names_.size(); }
  const std::vector<std::string>& names() const { return names_; }
  // Writes the sheet; false when there is nothing to write or the file could not be written.
  bool write(const std::filesystem::path& file) const;

 private:
  std::vector<std::string> names_;
  std::vector<std::shared_ptr<platform::BitmapData>> shots_;
};

}  // namespace testsupport
