#pragma once

#include <cstdint>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Bytes.h"

namespace cc::vyx::velisse::utils {

// The rules the update applies to a manifest, `<Update><file name= path= md5= byte=/>...`: the
// server's copy is outside input, so only what these accept is fetched, kept or deleted.
class UpdateManifest {
 public:
  // The longest manifest taken from the update server.
  static constexpr std::uint64_t MAX_BYTES = 1 << 20;

  // The first entry naming the path; a null node when none does.
  static pugi::xml_node firstEntry(const pugi::xml_node& root, const std::string& path);
  // A path naming a file inside the assets folder; anything else the update never touches.
  static bool isSafePath(const std::string& path);
  // The entry's `byte` when it is a whole number of bytes (digits only).
  static std::optional<std::uint64_t> declaredSize(const pugi::xml_node& entry);
  // MD5 digests in hex are the same in either case.
  static bool sameDigest(std::string_view a, std::string_view b);
  // The server's entries to fetch, in their order: a safe path with a declared size that the
  // local manifest lacks or lists with another digest.
  static std::vector<pugi::xml_node> toFetch(const pugi::xml_node& remote,
                                             const pugi::xml_node& local);
  // Whether downloaded bytes are the file the entry describes: its size and digest, and for a
  // movie (".dbs") one within the movie limits, so that no start has to refuse it again.
  static bool accepts(const pugi::xml_node& entry, const platform::Bytes& bytes);
};

}  // namespace cc::vyx::velisse::utils
