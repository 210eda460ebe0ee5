/*
 * Finds the application and storage folders, turns relative paths, absolute paths and file URLs
 * into native paths, and reads, replaces and deletes whole files through them. Calls given a
 * folder and a relative path pass the textual check in isConfined() first. Writes and removals
 * then continue through the overloads that take a place, where storagePlace() also follows links,
 * so both forms meet the same gate. The folder overrides live in one process-wide object that
 * folder() consults on each call, so a change by setFolder() counts from the next lookup on.
 */
#include "platform/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string_view>
#include <system_error>

#include "platform/core/MainLoop.h"

namespace fs = std::filesystem;

namespace platform {

namespace {

// Overrides made through setFolder(). An empty path means none was made, and the environment and
// then the default decide.
struct FolderSettings {
  fs::path application;
  fs::path storage;
};

FolderSettings& settings() {
  // Built on first use, so a call made while other static objects are still being initialized
  // finds it ready.
  static FolderSettings s;
  return s;
}

fs::path fromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to nothing counts as unset; both give the empty path that callers test for.
  return value && *value ? fs::path(value) : fs::path();
}

fs::path executableFolder() {
  std::error_code ec;
  // Linux links this entry to the running executable, so the result does not depend on the working
  // directory or on how the program was started.
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::path() : exe.parent_path();
}

fs::path defaultApplicationFolder() {
  // The search runs once per process and its answer is kept, so an `assets` folder that appears
  // later goes unnoticed.
  static const fs::path found = [] {
    std::error_code ec;
    fs::path besideExe = executableFolder();
    if (!besideExe.empty() && fs::is_directory(besideExe / "assets", ec)) return besideExe;
    return fs::path(VELISSE_SOURCE_DIR);
  }();
  return found;
}

fs::path defaultStorageFolder() {
  fs::path data = fromEnvironment("XDG_DATA_HOME");
  // The XDG rules have programs ignore a relative XDG_DATA_HOME, so it is handled like an unset
  // one. With HOME=/home/u the result is /home/u/.local/share/velisse; without HOME the working
  // directory takes its place.
  if (data.empty() || data.is_relative()) {
    fs::path home = fromEnvironment("HOME");
    data = home.empty() ? fs::current_path() / ".local/share" : home / ".local/share";
  }
  return data / "velisse";
}

// Whether `path` lies inside `folder`, after following the symbolic links that exist.
bool isInside(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  // weakly_canonical() resolves the part of the path that exists and tidies the rest as text, so a
  // file about to be created can be tested too.
  fs::path p = fs::weakly_canonical(path, ec);
  if (ec) return false;
  fs::path f = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  auto rel = p.lexically_relative(f);
  // For the folder /s, the path /s/a/b gives "a/b" and passes, /s itself gives "." and /sx/a gives
  // "../sx/a", both refused. Comparing whole components is what tells /sx from /s; a string prefix
  // would not.
  return !rel.empty() && rel != "." && *rel.begin() != "..";
}

// The path comes back as it was given, not with its links resolved, so remove() acts on a link
// itself and not on what it points to.
std::optional<fs::path> storagePlace(std::string_view place) {
  auto path = Files::pathOf(place);
  if (!path || !isInside(*path, Files::folder(Files::Folder::Storage))) return std::nullopt;
  return path;
}

// Independent of the locale, unlike std::isalnum(): bytes from 0x80 up do not count, so the bytes
// of a UTF-8 "é" are escaped.
bool isAlnum(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// Appends the text with every byte that `plain` refuses written as "%XX".
template <class Plain>
void percentEncode(std::string& out, std::string_view text, Plain plain) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (char ch : text) {
    // Where char is signed, a byte such as 0xC3 would be negative and index before the digit
    // table. Unsigned, it splits into 12 and 3 and is written "%C3".
    auto c = static_cast<unsigned char>(ch);
    if (plain(c)) {
      out.push_back(ch);
    } else {
      out.push_back('%');
      out.push_back(kDigits[c >> 4]);
      out.push_back(kDigits[c & 0x0f]);
    }
  }
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

bool writeAll(int fd, const Bytes& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    // write() may accept fewer bytes than asked, so each turn continues after those already taken.
    // A call interrupted by a signal is repeated, and a result of 0 counts as failure, which keeps
    // the loop from spinning.
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

constexpr std::string_view kTempSuffix = ".tmp-";
constexpr std::size_t kTempRandomLength = 6;  // mkstemp's XXXXXX

// Temporary files of the target left by writes that never finished (the process was killed
// between creating and renaming them). Writes happen on one thread, so none is under way.
void removeStaleTemporaries(const fs::path& target) {
  const std::string prefix = target.filename().string() + std::string(kTempSuffix);
  std::error_code ec;
  for (fs::directory_iterator it(target.parent_path(), ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string name = it->path().filename().string();
    // The exact length protects the temporaries of similarly named files: for the target "a",
    // "a.tmp-Xy12Zq" is deleted, while "a.tmp-b.tmp-Xy12Zq", which belongs to "a.tmp-b", stays.
    if (name.size() == prefix.size() + kTempRandomLength && name.starts_with(prefix) &&
        it->is_regular_file(ec))
      ::unlink(it->path().c_str());
  }
}

// Makes a rename in the folder survive a power loss.
bool syncFolder(const fs::path& folder) {
  int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  return (::close(fd) == 0) && ok;
}

bool replaceAtomically(const fs::path& target, const Bytes& bytes) {
  std::error_code ec;
  fs::create_directories(target.parent_path(), ec);
  if (ec) return false;
  removeStaleTemporaries(target);
  // The temporary sits beside the target because rename() cannot cross file systems. mkstemp()
  // puts the name it chose over the X's in this string, which is how the later rename and unlink
  // know it.
  std::string temp = target.string() + std::string(kTempSuffix) + "XXXXXX";
  int fd = ::mkstemp(temp.data());
  if (fd < 0) return false;
  // The bytes reach the disk before the name does, so a power loss keeps the old file or the new.
  bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
  // close() stands first so that it runs even after a failed write; an error it reports also
  // counts as a failed write.
  ok = (::close(fd) == 0) && ok;
  if (ok) ok = ::rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // The new file is in place either way; an unsynced folder only risks the old one coming back.
  syncFolder(target.parent_path());
  return true;
}

}  // namespace

fs::path Files::folder(Folder which) {
  auto& s = settings();
  fs::path dir;
  if (which == Folder::Application) {
    dir = !s.application.empty() ? s.application : fromEnvironment("VELISSE_APP_DIR");
    if (dir.empty()) dir = defaultApplicationFolder();
  } else {
    dir = !s.storage.empty() ? s.storage : fromEnvironment("VELISSE_STORAGE_DIR");
    if (dir.empty()) dir = defaultStorageFolder();
  }
  // Places are absolute, so a folder given relative to the working directory is made so too.
  std::error_code ec;
  fs::path absolute = fs::absolute(dir, ec);
  return ec ? dir : absolute;
}

void Files::setFolder(Folder which, fs::path dir) {
  (which == Folder::Application ? settings().application : settings().storage) = std::move(dir);
}

// Looks at the text only, without touching the disk. A link inside the folder can still lead out
// of it, which is what resolveExisting() and storagePlace() test.
bool Files::isConfined(std::string_view relative) {
  if (relative.empty() || relative.front() == '/') return false;
  if (relative.find('\\') != std::string_view::npos) return false;
  if (relative.find('\0') != std::string_view::npos) return false;
  std::size_t start = 0;
  bool first = true;
  // With <= a trailing slash yields one last empty segment, and start then moves past the size and
  // ends the loop. "a/../b" is refused at its second segment, while "a..b" is one ordinary segment
  // and passes.
  while (start <= relative.size()) {
    auto end = relative.find('/', start);
    if (end == std::string_view::npos) end = relative.size();
    auto segment = relative.substr(start, end - start);
    if (segment == "..") return false;
    // "C:" or "http:" in front would make the path leave its folder on some systems.
    if (first && segment.find(':') != std::string_view::npos) return false;
    first = false;
    start = end + 1;
  }
  return true;
}

std::string Files::escapeName(std::string_view name) {
  // Without this, ".." would come out unchanged and name the parent folder; it becomes "%2E%2E",
  // while "a.b" stays as it is. The percent sign is escaped as well, so a name already holding
  // "%2E" cannot collide with an escaped one.
  bool dotsOnly = name.find_first_not_of('.') == std::string_view::npos;
  std::string out;
  percentEncode(out, name, [dotsOnly](unsigned char c) {
    return isAlnum(c) || c == '_' || c == '+' || c == '-' || (c == '.' && !dotsOnly);
  });
  return out;
}

std::optional<fs::path> Files::resolve(Folder which, std::string_view relative) {
  if (!isConfined(relative)) return std::nullopt;
  return folder(which) / fs::path(std::string(relative));
}

std::optional<fs::path> Files::resolveExisting(Folder which, std::string_view relative) {
  auto path = resolve(which, relative);
  // Anything may have planted a link in the writable folder; the shipped one is trusted, and
  // may hold links of its own packaging.
  if (path && which == Folder::Storage && !isInside(*path, folder(which))) return std::nullopt;
  return path;
}

bool Files::isFileUrl(std::string_view text) {
  return text.starts_with("file://");
}

std::optional<fs::path> Files::pathOf(std::string_view place) {
  if (!isFileUrl(place)) {
    if (place.empty() || place.front() != '/' || place.find('\0') != std::string_view::npos)
      return std::nullopt;
    return fs::path(std::string(place));
  }
  std::string_view rest = place.substr(7);
  // Drops the 9 characters of "localhost" and keeps the slash as the root. With another host the
  // rest does not begin with a slash and is refused on the next line.
  if (rest.starts_with("localhost/")) rest.remove_prefix(9);
  if (rest.empty() || rest.front() != '/') return std::nullopt;
  std::string decoded;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    char c = rest[i];
    // Tested before decoding, so a bare "?" or "#" ends the path while "%3F" and "%23" become part
    // of the file name.
    if (c == '?' || c == '#') break;
    // "%41" becomes 4 * 16 + 1 = 65, the letter "A". A percent sign without two hexadecimal digits
    // after it is kept as it stands.
    if (c == '%' && i + 2 < rest.size() && hexValue(rest[i + 1]) >= 0 &&
        hexValue(rest[i + 2]) >= 0) {
      c = static_cast<char>(hexValue(rest[i + 1]) * 16 + hexValue(rest[i + 2]));
      i += 2;
    }
    // Tested after decoding, so "%00" is refused like a raw NUL; system calls would end the path
    // there.
    if (c == '\0') return std::nullopt;
    decoded.push_back(c);
  }
  return fs::path(decoded);
}

std::string Files::urlOf(const fs::path& path) {
  std::string out = "file://";
  std::error_code ec;
  fs::path absolute = fs::absolute(path, ec);
  percentEncode(out, (ec ? path : absolute).string(), [](unsigned char c) {
    return isAlnum(c) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~';
  });
  return out;
}

bool Files::exists(std::string_view place) {
  auto path = pathOf(place);
  std::error_code ec;
  return path && fs::is_regular_file(*path, ec);
}

bool Files::exists(Folder which, std::string_view relative) {
  auto path = resolveExisting(which, relative);
  std::error_code ec;
  return path && fs::is_regular_file(*path, ec);
}

std::optional<Bytes> Files::read(std::string_view place) {
  return read(place, std::numeric_limits<std::uint64_t>::max());
}

std::optional<Bytes> Files::read(std::string_view place, std::uint64_t maxBytes) {
  auto path = pathOf(place);
  std::error_code ec;
  // Opening a FIFO could block until a writer appears, so anything but a regular file is turned
  // away before the open.
  if (!path || !fs::is_regular_file(*path, ec)) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  auto size = fs::file_size(*path, ec);
  // Only an early exit: when the size cannot be learned, the loop below still enforces the limit.
  if (!ec && size > maxBytes) return std::nullopt;
  // Read in pieces up to one byte past the limit, so a file that grows meanwhile is still held
  // to it.
  Bytes bytes;
  if (!ec) bytes.reserve(static_cast<std::size_t>(size));
  constexpr std::size_t kPiece = 1 << 16;
  while (in) {
    // The loop returns once the limit is passed, so this subtraction cannot wrap. With a limit of
    // 10 and 10 bytes held, room is 0 and one byte is asked for: getting it proves the file too
    // long. One is added only when room is below kPiece, so the largest limit cannot overflow
    // either.
    std::uint64_t room = maxBytes - bytes.size();
    std::size_t want = room >= kPiece ? kPiece : static_cast<std::size_t>(room) + 1;
    std::size_t at = bytes.size();
    bytes.resize(at + want);
    in.read(reinterpret_cast<char*>(bytes.data() + at), static_cast<std::streamsize>(want));
    // A short read at the end of the file leaves unused space, which is cut off here; it also puts
    // the stream in a failed state, which ends the loop.
    bytes.resize(at + static_cast<std::size_t>(in.gcount()));
    if (bytes.size() > maxBytes) return std::nullopt;
  }
  // Reaching the end sets only the eof and fail bits, so bad() singles out a real read error.
  if (in.bad()) return std::nullopt;
  return bytes;
}

std::optional<Bytes> Files::read(Folder which, std::string_view relative) {
  auto path = resolveExisting(which, relative);
  return path ? read(path->string()) : std::nullopt;
}

void Files::readAsync(std::string_view place, ReadDone done) {
  readAsync(place, std::numeric_limits<std::uint64_t>::max(), std::move(done));
}

void Files::readAsync(std::string_view place, std::uint64_t maxBytes, ReadDone done) {
  // The place is copied because the caller's characters may be gone by the time the task runs.
  // With an empty callback the file is not read at all.
  MainLoop::instance().post([place = std::string(place), maxBytes, done = std::move(done)] {
    if (done) done(read(place, maxBytes));
  });
}

bool Files::write(std::string_view place, const Bytes& bytes) {
  auto path = storagePlace(place);
  return path && replaceAtomically(*path, bytes);
}

bool Files::write(Folder which, std::string_view relative, const Bytes& bytes) {
  if (which != Folder::Storage) return false;
  auto path = resolve(which, relative);
  // Going through the overload for places adds the link check that resolve() does not make.
  return path && write(path->string(), bytes);
}

std::optional<fs::path> Files::privateFolder(std::string_view name) {
  // "." passes isConfined() but would mean the storage folder itself, whose mode would then be
  // changed below.
  if (name.empty() || name == "." || name == ".." || !isConfined(name) ||
      name.find('/') != std::string_view::npos)
    return std::nullopt;
  std::error_code ec;
  auto storage = folder(Folder::Storage);
  fs::create_directories(storage, ec);
  auto dir = storage / fs::path(std::string(name));
  // mkdir() sets the mode as it creates the folder, so there is no moment when others could enter.
  // An existing entry is accepted here because the checks that follow judge it.
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;
  struct stat info {};
  // lstat() does not follow links, so a link to a folder fails the directory test. That has to
  // come before chmod(), which would follow the link and change its target.
  if (::lstat(dir.c_str(), &info) != 0) return std::nullopt;
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid()) return std::nullopt;
  if ((info.st_mode & 0777) != 0700 && ::chmod(dir.c_str(), 0700) != 0) return std::nullopt;
  return dir;
}

bool Files::remove(std::string_view place) {
  auto path = storagePlace(place);
  if (!path) return false;
  std::error_code ec;
  // Looks at the entry itself, so a link whose target is missing still counts as present and is
  // deleted.
  auto status = fs::symlink_status(*path, ec);
  if (!fs::exists(status)) return true;
  if (fs::is_directory(status)) return false;
  fs::remove(*path, ec);
  // Asking again, instead of using the result of fs::remove(), also gives true when something else
  // deleted the file in between.
  return !fs::exists(fs::symlink_status(*path, ec));
}

bool Files::remove(Folder which, std::string_view relative) {
  if (which != Folder::Storage) return false;
  auto path = resolve(which, relative);
  return path && remove(path->string());
}

}  // namespace platform
