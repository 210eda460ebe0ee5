// The files the game reads back from the storage folder: the user file and the role file.
#include <cstdint>
#include <vector>

#include "FuzzInput.h"
#include "cc/vyx/velisse/data/ByteBuffer.h"
#include "cc/vyx/velisse/data/MemoryCredentialStore.h"
#include "cc/vyx/velisse/data/SaveFiles.h"
#include "cc/vyx/velisse/data/TasksData.h"
#include "cc/vyx/velisse/data/UserData.h"

using namespace cc::vyx::velisse::data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> bytes(data, data + size);
  {
    ByteBuffer buffer(bytes);
    TasksData tasks;
    // write() is handed the input bytes and read() an empty buffer, so only a record that accepted
    // its input goes on to be put out again.
    if (tasks.write(buffer)) {
      ByteBuffer again;
      tasks.read(again);
    }
  }
  {
    // The store is set before the user is obtained and taken away after dispose(), so it is in
    // place for as long as the user is used.
    UserData::setCredentialStore(std::make_shared<MemoryCredentialStore>());
    auto user = UserData::getInstance();
    user->setCredentialName("save/user.s");
    ByteBuffer buffer(bytes);
    if (user->write(buffer)) {
      ByteBuffer again;
      user->read(again);
      SaveFiles::roleFileName(user->acct());
    }
    user->dispose();
    UserData::setCredentialStore(nullptr);
  }
  // Moving the bytes is fine only here, after their last other use.
  ByteBuffer buffer(std::move(bytes));
  while (buffer.bytesAvailable() > 0 && buffer.readUTF()) {
  }
  return 0;
}
