#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EventDispatcher.h"
#include "vorn/core/basic/IObject.h"
#include "vorn/data/ArrayList.h"

namespace vorn::data {

// One tab-separated table: row 0 is skipped, the next row names the columns, every later row
// whose cell count matches the header becomes a record (an ArrayList from column key to cell
// text) stored under its first cell. The first row with an id wins. Cells stay text.
class Config : public platform::EventDispatcher, public core::basic::IObject {
 public:
  static constexpr const char* CONF_PARSE = "conf_parse";

  Config();

  std::string className() const override { return "vorn.data::Config"; }

  // The layer delimiters by depth: layer 0 splits a row into cells, layer 1 a cell into items...
  // Without a delimiter the whole text is the one layer (the game passes "\t").
  void setParseLayer(const std::string& layer, std::optional<std::string> delimiter = {});
  void setParseLayers(std::vector<std::string> layers);
  // Negative rows count as 0.
  void setParseStartRow(int row);
  // Column keys given beforehand; data rows then begin at the start row itself.
  void setAttribute(const std::string& text, const std::string& delimiter);
  void setAttributes(std::vector<std::string> keys);

  // With isParse, parses the text and, when it is not empty, marks the table loaded and
  // dispatches "conf_parse". Without, only marks it loaded.
  void loadData(std::string_view text, bool isParse = false);
  // The same, keeping the text itself rather than a copy.
  void loadData(std::string&& text, bool isParse = false);
  void loadData(const char* text, bool isParse = false) {
    loadData(std::string_view(text ? text : ""), isParse);
  }
  // loadData of the bytes as UTF-8 text, without a leading byte order mark.
  void parseDatas(std::span<const std::uint8_t> bytes, bool isParse = false);
  void parseDatas(std::string_view bytes, bool isParse = false);

  bool isLoad() const { return isLoad_; }
  std::uint32_t startRow() const { return startRow_; }
  const std::vector<std::string>& attributes() const { return keys_; }

  ArrayListPtr getSObject(std::string_view id) const;
  ArrayListPtr getObject(std::int64_t id) const;
  // A new list, keyed by row id, of the records whose cell in `column` equals `value` (an empty
  // cell matches nothing); null when none does. Walks the whole table.
  ArrayListPtr getListObject(std::string_view column, std::string_view value) const;
  // The table's own map of records.
  ArrayListPtr getAllObject() const { return records_; }

  void dispose() override;

  // Lookups through the registry. The cell's text, "" when the table, the row or the cell is
  // missing or empty; a nested cell gives its list's toString().
  static std::string getValue(const std::string& table, std::string_view id,
                              std::string_view column);
  static ArrayListPtr getObject(const std::string& table, std::string_view id);
  static ArrayListPtr getAllObject(const std::string& table);

  // The split rule: a text or delimiter that is empty, or a text without the delimiter, gives
  // the text alone; otherwise every piece between delimiters, empty ones included.
  static std::vector<std::string_view> split(std::string_view text, std::string_view delimiter);

 private:
  void parse(std::string text);
  void addRow(std::string_view row);
  platform::Value cellValue(std::string_view cell, std::size_t depth) const;
  ArrayListPtr nested(std::string_view cell, std::size_t depth) const;

  std::vector<std::string> layers_;
  std::uint32_t startRow_ = 0;
  std::vector<std::string> keys_;
  bool keysGiven_ = false;
  bool isLoad_ = false;
  std::shared_ptr<ArrayList::Schema> schema_;
  ArrayListPtr records_;
  // The cells of the row being read, reused from row to row.
  std::vector<std::string_view> cells_;
  // Where the rows of the text being parsed keep their cells.
  std::shared_ptr<ArrayList::Cells> pending_;
};

using ConfigPtr = std::shared_ptr<Config>;

}  // namespace vorn::data
