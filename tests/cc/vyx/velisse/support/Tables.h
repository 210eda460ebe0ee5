#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "vorn/data/ArrayList.h"
#include "vorn/data/Config.h"
#include "vorn/data/DataManager.h"

namespace velisse_test {

// Registers a table as the start-up loader does: a comment row, the header, then the rows.
inline void addTable(const std::string& name, const std::vector<std::string>& header,
                     const std::vector<std::vector<std::string>>& rows) {
  auto join = [](const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t i = 0; i < cells.size(); ++i) line += (i ? "\t" : "") + cells[i];
    return line + "\n";
  };
  std::string text = "comment\n" + join(header);
  for (const auto& r : rows) text += join(r);
  auto config = std::make_shared<vorn::data::Config>();
  config->setParseLayer("\t");
  config->setParseStartRow(1);
  config->loadData(text, true);
  vorn::data::DataManager::add(name, config);
}

// A table row built by hand, cells as texts.
inline vorn::data::ArrayListPtr row(
    std::initializer_list<std::pair<const char*, const char*>> cells) {
  auto r = std::make_shared<vorn::data::ArrayList>();
  for (const auto& [key, value] : cells) r->add(key, platform::Value(value));
  return r;
}

// Every test starts and ends with an empty registry.
class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override { vorn::data::DataManager::dispose(true); }
  void TearDown() override { vorn::data::DataManager::dispose(true); }
};

}  // namespace velisse_test
