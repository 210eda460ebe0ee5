// The shared-object store: any file under any name reads as plain values, and what is read,
// or set, writes and reads back.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FuzzInput.h"
#include "platform/io/Files.h"
#include "platform/io/SharedObject.h"

using platform::Files;
using platform::SharedObject;

namespace {

const std::filesystem::path& storage() {
  static const std::filesystem::path dir = [] {
    auto made = std::filesystem::temp_directory_path() /
                ("velisse-fuzz-shared-" + std::to_string(::getpid()));
    Files::setFolder(Files::Folder::Storage, made);
    return made;
  }();
  return dir;
}

bool sameData(const SharedObject& a, const SharedObject& b) {
  return a.data() == b.data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  storage();
  // The input is a name and the file's bytes; a third part, when there is one, is set as a
  // value under the name as key.
  auto [name, rest] = velisse_fuzz::split(velisse_fuzz::textOf(data, size));
  auto [file, value] = velisse_fuzz::split(rest);
  std::string relative = SharedObject::fileOf(name);
  if (!Files::resolve(Files::Folder::Storage, relative)) std::abort();  // a name never leaves
  if (!Files::write(Files::Folder::Storage, relative, platform::Bytes(file.begin(), file.end())))
    return 0;
  auto read = SharedObject::getLocal(name);
  for (const auto& [key, item] : read->data())
    if (item.isObject()) std::abort();
  if (read->flush() != SharedObject::FlushStatus::Flushed) return 0;
  if (!sameData(*read, *SharedObject::getLocal(name))) std::abort();
  if (rest.size() != file.size()) {
    read->set(std::string(name), platform::Value(std::string(value)));
    read->flush();
    SharedObject::getLocal(name);
  }
  Files::remove(Files::Folder::Storage, relative);
  return 0;
}
