/*
 * Loads and stores the lasting state in three parts: the server id, the user and the data. The
 * server part comes first in load because loadUser is passed the sid that loadServer has just
 * read.
 */
#include <cmath>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/data/SaveFiles.h"
#include "platform/io/SharedObject.h"

namespace cc::vyx::velisse {

void Common::load() {
  loadServer();
  loadUser();
  loadData();
}

void Common::save() {
  saveServer();
  saveUser();
  saveData();
}

void Common::loadServer() {
  auto shared = platform::SharedObject::getLocal(SHARED_NAME);
  // With nothing stored, or something unreadable, sid keeps its current value.
  if (!shared->contains(SHARED_SERVER)) return;
  platform::Value value = shared->get(SHARED_SERVER);
  if (!value.isNumber() && !value.isString()) return;
  double id = value.toNumber();
  // Infinity and NaN must be turned away here, since casting them to an integer is undefined.
  if (!std::isfinite(id)) return;
  // Read as an integer: cut toward zero and wrapped to 32 bits.
  double cut = std::trunc(std::fmod(id, 4294967296.0));
  // 4294967295 becomes -1, and so does -1.9.
  sid = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::int64_t>(cut)));
}

void Common::saveServer() {
  auto shared = platform::SharedObject::getLocal(SHARED_NAME);
  shared->set(SHARED_SERVER, sid);
  // A refused write is tried again at the next save.
  shared->flush();
}

void Common::loadUser() {
  data::SaveFiles::loadUser(sid);
}

void Common::saveUser() {
  data::SaveFiles::saveUser(sid);
}

void Common::loadData() {
  data::SaveFiles::loadData();
}

void Common::saveData() {
  data::SaveFiles::saveData();
}

}  // namespace cc::vyx::velisse
