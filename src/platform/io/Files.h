#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Bytes.h"

namespace platform {

// The application's two folders and whole-file access to them.
//
// The application folder is read-only and holds the shipped `assets/` tree, so relative paths
// such as "assets/ui/logo.png" name files in it. The storage folder is writable and mirrors that
// layout for downloaded copies and save files.
//
// Relative paths may come from outside (manifests, table cells, account names), so they are only
// ever resolved inside their folder. A place is an absolute native path or its `file://` URL.
class Files {
 public:
  enum class Folder { Application, Storage };
  using ReadDone = std::function<void(std::optional<Bytes>)>;

  // The setting when one was made (setFolder, or VELISSE_APP_DIR / VELISSE_STORAGE_DIR);
  // otherwise the application folder is the executable's folder when it holds `assets/`, else the
  // source tree, and the storage folder is "velisse" under XDG_DATA_HOME (~/.local/share).
  static std::filesystem::path folder(Folder which);
  // An empty path goes back to the default.
  static void setFolder(Folder which, std::filesystem::path dir);

  // False for "", "..", absolute paths, drive or scheme prefixes, backslashes and NUL bytes.
  static bool isConfined(std::string_view relative);
  // A name made one file-name component: every byte but letters, digits and "_+-." (and the
  // dots of a name of dots only) becomes "%XX", so distinct names stay distinct.
  static std::string escapeName(std::string_view name);
  // The native path of a relative path inside the folder; nothing when the path is refused.
  static std::optional<std::filesystem::path> resolve(Folder which, std::string_view relative);
  // resolve(), and nothing too when the links that exist lead a storage path out of its folder.
  static std::optional<std::filesystem::path> resolveExisting(Folder which,
                                                              std::string_view relative);

  // Places: an absolute native path or a file:// URL.
  static std::optional<std::filesystem::path> pathOf(std::string_view place);
  static std::string urlOf(const std::filesystem::path& path);
  static bool isFileUrl(std::string_view text);

  // A relative storage path counts only when it stays inside the folder after links, as for
  // writes.
  static bool exists(std::string_view place);
  static bool exists(Folder which, std::string_view relative);

  // The whole file at once; nothing when it is missing or unreadable (or, for a relative
  // storage path, when links lead it out of the folder).
  static std::optional<Bytes> read(std::string_view place);
  static std::optional<Bytes> read(Folder which, std::string_view relative);
  // As read(), and nothing too for a file of more than maxBytes, of which no more than that is
  // read.
  static std::optional<Bytes> read(std::string_view place, std::uint64_t maxBytes);
  // The whole file, read and delivered in the loop's next Io phase, never inside this call.
  static void readAsync(std::string_view place, ReadDone done);
  static void readAsync(std::string_view place, std::uint64_t maxBytes, ReadDone done);

  // Writes the whole file inside the storage folder, creating its folders. The bytes go to a
  // temporary file that then replaces the old one, so a failed write leaves the old file as it
  // was. False when the place lies outside the storage folder or any step fails.
  static bool write(std::string_view place, const Bytes& bytes);
  static bool write(Folder which, std::string_view relative, const Bytes& bytes);
  // A folder of that name directly in the storage folder that only this user can enter, made
  // with mode 0700 when missing; nothing when it cannot be made private (it is a link or no
  // folder, or belongs to another user) or the name is not one plain component.
  static std::optional<std::filesystem::path> privateFolder(std::string_view name);
  // Deletes a file inside the storage folder; true when no file is left there afterwards.
  static bool remove(std::string_view place);
  static bool remove(Folder which, std::string_view relative);
};

}  // namespace platform
