#include "cc/vyx/velisse/utils/LoadFile.h"

#include "platform/core/MainLoop.h"
#include "platform/io/Files.h"
#include "vorn/net/Loader.h"

namespace cc::vyx::velisse::utils {

namespace {

void loadAsync(const std::string& value, LoadFileCallback callback) {
  auto loader = std::make_shared<vorn::net::Loader>();
  // The loader lives through its own listener until its load has ended. Then the listener goes
  // (the dispatch under way keeps it to its end) and the loader is let go on a later frame,
  // outside its own dispatch.
  auto listener = platform::makeListener(
      [loader, value, callback = std::move(callback)](platform::Event& event) {
        if (event.type() == "complete" && callback) {
          const auto& data = loader->fileData()->data();
          callback(vorn::data::FileData(value),
                   std::make_shared<platform::Bytes>(data ? *data : platform::Bytes()));
        }
        loader->removeAllEventListener();
        platform::MainLoop::instance().post([held = loader] { held->dispose(); });
      });
  loader->addEventListener("complete", listener);
  loader->addEventListener("ioError", listener);
  loader->load(value, vorn::net::Loader::FILE_ASYNC);
}

}  // namespace

BytesPtr LoadFile(const std::string& value, bool isAsync, LoadFileCallback callback) {
  if (!platform::Files::exists(value)) return nullptr;
  if (isAsync) {
    loadAsync(value, std::move(callback));
    return std::make_shared<platform::Bytes>();
  }
  auto bytes = platform::Files::read(value);
  if (!bytes) return nullptr;
  auto buffer = std::make_shared<platform::Bytes>(std::move(*bytes));
  if (callback) callback(vorn::data::FileData(value), buffer);
  return buffer;
}

}  // namespace cc::vyx::velisse::utils
