/*
 * Parses delimited text into records and looks them up by id, by column value or by table name. A
 * load passes through parse(), which splits off rows and takes the column keys from a header row
 * unless a schema already exists; addRow() then builds one record per row, and cellValue() and
 * nested() turn deeper layers into lists. Layers and start row must be set before loading, because
 * parsing reads them as it goes. Records of one table share one schema, while the static lookups
 * find their table through DataManager.
 */
#include "vorn/data/Config.h"

#include <cstring>

#include "vorn/data/DataManager.h"

namespace vorn::data {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Gives the number of pieces eachPiece() will yield, without building them, so both must follow
// one rule. For "a,,b" and "," it is 3, and for an empty text 1.
std::size_t countPieces(std::string_view text, std::string_view delimiter) {
  if (delimiter.empty()) return 1;
  std::size_t n = 1;
  for (std::size_t at = text.find(delimiter); at != std::string_view::npos;
       at = text.find(delimiter, at + delimiter.size()))
    ++n;
  return n;
}

// Calls fn(piece) for every piece of the split rule, in order.
template <class Fn>
void eachPiece(std::string_view text, std::string_view delimiter, Fn&& fn) {
  // find() matches an empty delimiter at every position and `from` would never advance, so the
  // loop below would not end.
  if (delimiter.empty()) {
    fn(text);
    return;
  }
  std::size_t from = 0;
  while (true) {
    std::size_t at = text.find(delimiter, from);
    if (at == std::string_view::npos) {
      // The rest after the last delimiter is a piece even when empty: "a,b," gives "a", "b" and
      // "".
      fn(text.substr(from));
      return;
    }
    fn(text.substr(from, at - from));
    from = at + delimiter.size();
  }
}

}  // namespace

Config::Config() : records_(std::make_shared<ArrayList>()) {}

// The pieces are views into `text`, so the caller must keep that text alive while using them.
std::vector<std::string_view> Config::split(std::string_view text, std::string_view delimiter) {
  std::vector<std::string_view> out;
  eachPiece(text, delimiter, [&](std::string_view piece) { out.push_back(piece); });
  return out;
}

void Config::setParseLayer(const std::string& layer, std::optional<std::string> delimiter) {
  layers_.clear();
  if (!delimiter) {
    layers_.push_back(layer);
    return;
  }
  for (auto piece : split(layer, *delimiter)) layers_.emplace_back(piece);
}

void Config::setParseLayers(std::vector<std::string> layers) {
  layers_ = std::move(layers);
}

void Config::setParseStartRow(int row) {
  // Clamped before the cast, since -1 would wrap to the largest unsigned number and skip the whole
  // table.
  startRow_ = row < 0 ? 0 : static_cast<std::uint32_t>(row);
}

void Config::setAttribute(const std::string& text, const std::string& delimiter) {
  std::vector<std::string> keys;
  for (auto piece : split(text, delimiter)) keys.emplace_back(piece);
  setAttributes(std::move(keys));
}

void Config::setAttributes(std::vector<std::string> keys) {
  keys_ = std::move(keys);
  keysGiven_ = true;
  // Once a schema exists, parse() looks for no header and reads the row at startRow_ as data.
  schema_ = ArrayList::Schema::make(keys_);
}

void Config::loadData(std::string_view text, bool isParse) {
  if (!isParse) {
    isLoad_ = true;
    return;
  }
  if (text.empty()) return;
  parse(text);
  // Set before the event goes out, so a CONF_PARSE listener already sees isLoad() as true. Empty
  // text has returned above and changes nothing.
  isLoad_ = true;
  platform::Event done(CONF_PARSE);
  dispatchEvent(done);
}

void Config::parseDatas(std::span<const std::uint8_t> bytes, bool isParse) {
  parseDatas(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), isParse);
}

void Config::parseDatas(std::string_view bytes, bool isParse) {
  if (bytes.empty()) return;
  // Only a real byte order mark is dropped; a table without one keeps its first bytes.
  if (bytes.starts_with(kByteOrderMark)) bytes.remove_prefix(kByteOrderMark.size());
  loadData(bytes, isParse);
}

void Config::parse(std::string_view text) {
  // One row ending serves the whole text: if "\r\n" occurs anywhere, a lone "\n" stays inside its
  // cell.
  const std::string_view rowEnd = text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
  std::uint32_t index = 0;
  bool needHeader = !schema_;
  // With startRow_ 1 and no schema, row 0 is skipped, row 1 gives the keys, `first` and startRow_
  // become 2, and row 2 is the first record.
  std::uint32_t first = startRow_;
  eachPiece(text, rowEnd, [&](std::string_view row) {
    std::uint32_t at = index++;
    if (at < first) return;
    if (needHeader) {
      if (at != first) return;
      std::vector<std::string> keys;
      eachPiece(row, layers_.empty() ? std::string_view() : std::string_view(layers_[0]),
                [&](std::string_view cell) { keys.emplace_back(cell); });
      keys_ = std::move(keys);
      schema_ = ArrayList::Schema::make(keys_);
      needHeader = false;
      // Later texts given to this table start below the header too.
      first = ++startRow_;
      return;
    }
    addRow(row);
  });
}

void Config::addRow(std::string_view row) {
  const std::string_view cellEnd =
      layers_.empty() ? std::string_view() : std::string_view(layers_[0]);
  // Drops a row of the wrong width whole, such as 2 cells under 3 keys, and keeps slots[column]
  // below within range.
  if (countPieces(row, cellEnd) != keys_.size()) return;
  auto record = std::make_shared<ArrayList>(schema_);
  const auto& slots = schema_->slotsOfKeys();
  std::size_t column = 0;
  std::string_view id;
  eachPiece(row, cellEnd, [&](std::string_view cell) {
    // The id is the first cell's plain text, even if cellValue() turns that cell into a list.
    if (column == 0) id = cell;
    record->addAt(slots[column++], cellValue(cell, 0));
  });
  records_->add(std::string(id), platform::Value(std::move(record)));
}

// Only the next layer's delimiter is looked for. With layers "\t", "|" and ",", the cell "1,2|3"
// becomes item0 (a list of "1" and "2") and item1 "3", but "1,2" without a "|" stays text.
platform::Value Config::cellValue(std::string_view cell, std::size_t depth) const {
  if (depth + 1 < layers_.size()) {
    const std::string& deeper = layers_[depth + 1];
    // An empty delimiter is found in any cell and would wrap each one in a list of a single item.
    if (!deeper.empty() && cell.find(deeper) != std::string_view::npos)
      return platform::Value(nested(cell, depth + 1));
  }
  return platform::Value(cell);
}

ArrayListPtr Config::nested(std::string_view cell, std::size_t depth) const {
  auto list = std::make_shared<ArrayList>();
  std::size_t position = 0;
  eachPiece(cell, layers_[depth], [&](std::string_view piece) {
    list->add("item" + std::to_string(position++), cellValue(piece, depth));
  });
  return list;
}

ArrayListPtr Config::getSObject(std::string_view id) const {
  const platform::Value* row = records_->find(id);
  return row ? row->as<ArrayList>() : nullptr;
}

ArrayListPtr Config::getObject(std::int64_t id) const {
  // Ids are compared as decimal text, so 7 finds the row "7" but not "007".
  return getSObject(std::to_string(id));
}

ArrayListPtr Config::getListObject(std::string_view column, std::string_view value) const {
  ArrayListPtr found;
  for (auto entry : *records_) {
    auto row = entry.value.as<ArrayList>();
    if (!row) continue;
    const platform::Value* cell = row->find(column);
    // A cell split into a nested list is not a string and is passed over, so its joined text is
    // not compared.
    if (!cell || !cell->isString() || cell->toString() != value) continue;
    if (!found) found = std::make_shared<ArrayList>();
    found->add(entry.key, entry.value);
  }
  return found;
}

void Config::dispose() {
  layers_.clear();
  keys_.clear();
  keysGiven_ = false;
  schema_.reset();
  // Emptied in place, so a map handed out earlier by getAllObject() becomes empty as well.
  records_->clear();
}

std::string Config::getValue(const std::string& table, std::string_view id,
                             std::string_view column) {
  auto row = getObject(table, id);
  if (!row) return "";
  const platform::Value* cell = row->find(column);
  return cell ? ArrayList::textOf(*cell) : "";
}

ArrayListPtr Config::getObject(const std::string& table, std::string_view id) {
  auto config = DataManager::get(table).as<Config>();
  return config ? config->getSObject(id) : nullptr;
}

ArrayListPtr Config::getAllObject(const std::string& table) {
  auto config = DataManager::get(table).as<Config>();
  return config ? config->getAllObject() : nullptr;
}

}  // namespace vorn::data
