/*
 * Rebuilds the friend and message lists from one reply, each independently of the other.
 */
#include "cc/vyx/velisse/data/FriendsData.h"

namespace cc::vyx::velisse::data {

namespace {

template <class T>
void replaceList(const Json& data, std::string_view key, std::vector<std::shared_ptr<T>>& out) {
  const Json* list = Reply::get(data, key);
  if (!list) return;
  std::vector<std::shared_ptr<T>> fresh;
  // A key that holds something other than a list still empties the old one, as `fresh` stays
  // empty.
  if (list->is_array()) {
    for (const Json& entry : *list) {
      if (entry.is_null()) continue;
      auto record = std::make_shared<T>();
      record->parse(entry);
      fresh.push_back(std::move(record));
    }
  }
  // Swapped in only after each entry is parsed.
  out = std::move(fresh);
}

}  // namespace

void FriendsData::parse(const Json& data) {
  replaceList(data, "list", list_);
  replaceList(data, "msg_list", msgList_);
}

}  // namespace cc::vyx::velisse::data
