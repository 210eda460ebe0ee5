// The `.dbs` movie file: whatever reads writes back to a file that reads the same.
#include <cstdint>
#include <cstdlib>

#include "platform/io/Json.h"
#include "platform/io/MovieFile.h"

using platform::MovieFile;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Bytes bytes(data, data + size);
  std::string error;
  auto movie = MovieFile::read(bytes, &error);
  if (!movie) {
    if (error.empty()) std::abort();  // a refusal always says why
    return 0;
  }
  if (movie->frames.empty()) std::abort();
  for (const auto& frame : movie->frames) {
    for (const auto& place : frame.place)
      if (place.image >= movie->images.size()) std::abort();
    if (!frame.label.empty() && movie->frames[movie->frameOf(frame.label) - 1].label != frame.label)
      std::abort();
  }
  // Frames that repeat their placements are written out whole, so the copy may pass a limit the
  // file kept to; when it is written, it reads back as the same movie.
  auto written = movie->write();
  if (!written) return 0;
  auto again = MovieFile::read(*written);
  if (!again || platform::Json::dump(again->manifest()) != platform::Json::dump(movie->manifest()))
    std::abort();
  return 0;
}
