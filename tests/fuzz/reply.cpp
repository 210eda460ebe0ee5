// Server replies: text through the JSON reader into every record's parse.
#include <cstdint>

#include "FuzzInput.h"
#include "cc/vyx/velisse/data/ApsData.h"
#include "cc/vyx/velisse/data/BagData.h"
#include "cc/vyx/velisse/data/CurrencysData.h"
#include "cc/vyx/velisse/data/FriendsData.h"
#include "cc/vyx/velisse/data/GirlsData.h"
#include "cc/vyx/velisse/data/HonorsData.h"
#include "cc/vyx/velisse/data/PropListData.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/TasksData.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "platform/core/Value.h"
#include "platform/io/Json.h"

using namespace cc::vyx::velisse::data;

// No result is compared here: an input fails only by crashing, by an exception that escapes, or by
// what a sanitizer reports.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto reply = platform::Json::parse(velisse_fuzz::textOf(data, size));
  // What any field may be read as.
  Reply::toText(reply);
  Reply::toInt(reply);
  Reply::toReal(reply);
  platform::Value::fromJson(reply).toString();
  platform::Json::dump(reply);
  // Replies with a "data" member are unwrapped and others, such as a bare array, are parsed whole.
  // contains() is asked first because operator[] would add a missing key to the object.
  const Json& body = reply.is_object() && reply.contains("data") ? reply["data"] : reply;
  GirlsData().parse(body);
  BagData().parse(body);
  PropListData().parse(body);
  TasksData().parse(body);
  HonorsData().parse(body);
  FriendsData().parse(body);
  CurrencysData().parse(body);
  ApsData().parse(body);
  UserData::getInstance()->parse(body);
  // The user record comes from getInstance() and is not a temporary like the records above, so it
  // is disposed before the next input.
  UserData::getInstance()->dispose();
  return 0;
}
