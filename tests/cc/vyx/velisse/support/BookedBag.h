#pragma once

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/UserData.h"

namespace velisse_test {

// What the client holds: the five currencies, then per bag slot its kind, id and count; compared
// before and after a relogin to see that the server booked alike.
struct Booked {
  std::vector<int> purse;
  std::map<std::string, std::vector<int>> entries;
  bool operator==(const Booked&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Booked& b) {
    out << "purse";
    for (int v : b.purse) out << " " << v;
    for (const auto& [oid, e] : b.entries)
      out << "; " << oid << ": " << e[0] << " " << e[1] << " x" << e[2];
    return out;
  }
};

inline Booked booked() {
  Booked b;
  const auto& bag = cc::vyx::velisse::data::UserData::getInstance()->role()->bag();
  for (int type = 1; type <= 5; ++type)
    b.purse.push_back(bag->currency()->getCurrency(type)->value());
  for (const auto& e : bag->list()->list()) b.entries[e->oid()] = {e->type(), e->id(), e->count()};
  return b;
}

}  // namespace velisse_test
