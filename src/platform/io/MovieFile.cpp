/*
 * Converts between a movie in memory and a binary container of a JSON manifest and PNG images.
 * read() splits the bytes and passes the parts to fromManifest(), which validates them and turns
 * image names into indexes; write() puts its own manifest through the same function before
 * producing bytes. The layout is the magic, a 4-byte manifest size, the manifest and a 2-byte
 * image count, then per image a 2-byte name size, the name, a 4-byte PNG size and the PNG, with
 * big-endian numbers. The first problem found ends the work.
 */
#include "platform/io/MovieFile.h"

#include <cmath>
#include <cstring>
#include <map>
#include <set>

#include "platform/io/Json.h"

namespace platform {

namespace {

constexpr char MAGIC[] = {'D', 'B', 'S', '1'};
constexpr std::uint8_t PNG_SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

// Returns false so that a bool function can return it directly. Functions returning an optional
// write `fail(...), std::nullopt`, where the comma drops the false and keeps the message. A null
// error pointer discards the message.
bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

// Reads big-endian fields off the front of a byte range, refusing to run past its end.
class Cursor {
 public:
  // Keeps a reference, and take() hands out pointers into the same bytes, so these must outlive
  // the cursor and stay unchanged.
  explicit Cursor(const Bytes& bytes) : bytes_(bytes) {}
  std::size_t left() const { return bytes_.size() - at_; }
  bool take(std::size_t n, const std::uint8_t*& out) {
    // Comparing with what is left, not adding n to the position, cannot overflow however large a
    // size the file states. A refused take leaves the position where it was.
    if (left() < n) return false;
    out = bytes_.data() + at_;
    at_ += n;
    return true;
  }
  bool number(std::size_t width, std::uint32_t& out) {
    const std::uint8_t* p = nullptr;
    if (!take(width, p)) return false;
    // The result holds 32 bits, so width may be at most 4. The bytes 01 02 give 1 * 256 + 2 = 258.
    out = 0;
    for (std::size_t i = 0; i < width; ++i) out = (out << 8) | p[i];
    return true;
  }

 private:
  const Bytes& bytes_;
  std::size_t at_ = 0;
};

// The reverse of Cursor::number(): 258 in width 2 is written 01 02. Bits beyond the width are
// dropped silently, so callers check the range first.
void putNumber(Bytes& out, std::uint32_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The picture's pixel count from its PNG header, without decoding it; nothing when it is no PNG
// or a side is past the limit.
std::optional<std::uint64_t> pngPixels(const Bytes& png) {
  // A PNG starts with 8 signature bytes and a 4-byte chunk length; "IHDR" follows at 12, the width
  // at 16 and the height at 20, so 24 bytes cover all that is read here.
  if (png.size() < 24 || std::memcmp(png.data(), PNG_SIGNATURE, sizeof PNG_SIGNATURE) != 0 ||
      std::memcmp(png.data() + 12, "IHDR", 4) != 0)
    return std::nullopt;
  auto at = [&](std::size_t i) {
    return std::uint32_t(png[i]) << 24 | std::uint32_t(png[i + 1]) << 16 |
           std::uint32_t(png[i + 2]) << 8 | png[i + 3];
  };
  std::uint32_t w = at(16), h = at(20);
  if (w < 1 || h < 1 || w > std::uint32_t(MovieFile::MAX_IMAGE_SIDE) ||
      h > std::uint32_t(MovieFile::MAX_IMAGE_SIDE))
    return std::nullopt;
  // Widened before multiplying: 65536 * 65536 would wrap to 0 in 32 bits.
  return std::uint64_t(w) * h;
}

bool readNumber(const nlohmann::json& object, const char* key, double& out, std::string* error) {
  auto it = object.find(key);
  // A missing field is a success and leaves `out` untouched, so the value the caller put there
  // serves as the default.
  if (it == object.end()) return true;
  if (!it->is_number()) return fail(error, std::string("placement field ") + key + " is no number");
  out = it->get<double>();
  return std::isfinite(out) ||
         fail(error, std::string("placement field ") + key + " is not finite");
}

bool checkImages(const std::vector<MovieFile::Image>& images, std::string* error) {
  if (images.size() > MovieFile::MAX_IMAGES) return fail(error, "too many images");
  std::set<std::string> names;
  std::uint64_t pixels = 0;
  for (const auto& image : images) {
    // 0xFFFF is the longest name the 2-byte size field can express.
    if (image.name.empty() || image.name.size() > 0xFFFF) return fail(error, "bad image name");
    // Placements refer to images by name, so a repeated name would be ambiguous.
    if (!names.insert(image.name).second) return fail(error, "image name given twice");
    if (image.png.size() > MovieFile::MAX_IMAGE_BYTES) return fail(error, "image too large");
    auto count = pngPixels(image.png);
    if (!count) return fail(error, "image " + image.name + " is no fitting PNG");
    pixels += *count;
    if (pixels > MovieFile::MAX_TOTAL_PIXELS) return fail(error, "pictures too large together");
  }
  return true;
}

}  // namespace

std::optional<MovieFile> MovieFile::fromManifest(const nlohmann::json& manifest,
                                                 std::vector<Image> images, std::string* error) {
  if (!checkImages(images, error)) return std::nullopt;
  std::map<std::string, std::size_t> indexOf;
  // Taken before the images are moved into the movie; the move keeps their order, so the indexes
  // remain right.
  for (std::size_t i = 0; i < images.size(); ++i) indexOf[images[i].name] = i;

  if (!manifest.is_object()) return fail(error, "manifest is no object"), std::nullopt;
  auto frames = manifest.find("frames");
  if (frames == manifest.end() || !frames->is_array())
    return fail(error, "manifest has no frame list"), std::nullopt;
  if (frames->empty()) return fail(error, "movie has no frames"), std::nullopt;
  if (frames->size() > MAX_FRAMES) return fail(error, "too many frames"), std::nullopt;

  MovieFile movie;
  movie.images = std::move(images);
  std::set<std::string> labels;
  for (const auto& entry : *frames) {
    if (!entry.is_object()) return fail(error, "frame is no object"), std::nullopt;
    Frame frame;
    if (auto label = entry.find("label"); label != entry.end()) {
      if (!label->is_string()) return fail(error, "frame label is no text"), std::nullopt;
      std::string text = label->get<std::string>();
      // Only the first frame with a given label keeps it. A repeat is no error, but that frame
      // ends up without a label.
      if (labels.insert(text).second) frame.label = std::move(text);
    }
    auto place = entry.find("place");
    if (place == entry.end()) {
      // A frame without "place" repeats the placements of the frame before it, or has none when it
      // is the first. An empty list, in contrast, clears them.
      if (!movie.frames.empty()) frame.place = movie.frames.back().place;
    } else {
      if (!place->is_array()) return fail(error, "frame placements are no list"), std::nullopt;
      if (place->size() > MAX_PLACEMENTS)
        return fail(error, "too many placements in a frame"), std::nullopt;
      for (const auto& item : *place) {
        if (!item.is_object()) return fail(error, "placement is no object"), std::nullopt;
        auto image = item.find("image");
        if (image == item.end() || !image->is_string())
          return fail(error, "placement names no image"), std::nullopt;
        auto found = indexOf.find(image->get<std::string>());
        if (found == indexOf.end())
          return fail(error, "placement names a missing image"), std::nullopt;
        Placement p;
        p.image = found->second;
        if (!readNumber(item, "x", p.x, error) || !readNumber(item, "y", p.y, error) ||
            !readNumber(item, "scaleX", p.scaleX, error) ||
            !readNumber(item, "scaleY", p.scaleY, error) ||
            !readNumber(item, "rotation", p.rotation, error) ||
            !readNumber(item, "alpha", p.alpha, error))
          return std::nullopt;
        frame.place.push_back(p);
      }
    }
    movie.frames.push_back(std::move(frame));
  }
  return movie;
}

std::optional<MovieFile> MovieFile::read(const Bytes& bytes, std::string* error) {
  if (bytes.size() > MAX_FILE_BYTES) return fail(error, "file too large"), std::nullopt;
  Cursor in(bytes);
  const std::uint8_t* p = nullptr;
  if (!in.take(sizeof MAGIC, p) || std::memcmp(p, MAGIC, sizeof MAGIC) != 0)
    return fail(error, "not a movie file"), std::nullopt;
  std::uint32_t manifestSize = 0;
  if (!in.number(4, manifestSize)) return fail(error, "file cut short"), std::nullopt;
  // The stated sizes are held to their limits before anything is parsed or copied, here and for
  // each image below.
  if (manifestSize > MAX_MANIFEST_BYTES) return fail(error, "manifest too large"), std::nullopt;
  if (!in.take(manifestSize, p)) return fail(error, "file cut short"), std::nullopt;
  nlohmann::json manifest =
      Json::parse(std::string_view(reinterpret_cast<const char*>(p), manifestSize));
  if (manifest.is_discarded()) return fail(error, "manifest is no JSON"), std::nullopt;

  std::uint32_t count = 0;
  if (!in.number(2, count)) return fail(error, "file cut short"), std::nullopt;
  if (count > MAX_IMAGES) return fail(error, "too many images"), std::nullopt;
  std::vector<Image> images;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t nameSize = 0, pngSize = 0;
    Image image;
    if (!in.number(2, nameSize) || !in.take(nameSize, p))
      return fail(error, "file cut short"), std::nullopt;
    image.name.assign(reinterpret_cast<const char*>(p), nameSize);
    if (!in.number(4, pngSize)) return fail(error, "file cut short"), std::nullopt;
    if (pngSize > MAX_IMAGE_BYTES) return fail(error, "image too large"), std::nullopt;
    if (!in.take(pngSize, p)) return fail(error, "file cut short"), std::nullopt;
    image.png.assign(p, p + pngSize);
    images.push_back(std::move(image));
  }
  // The image count has to account for the whole file, so leftover bytes are an error.
  if (in.left() != 0) return fail(error, "bytes after the last image"), std::nullopt;
  return fromManifest(manifest, std::move(images), error);
}

nlohmann::json MovieFile::manifest() const {
  auto list = nlohmann::json::array();
  for (const auto& frame : frames) {
    nlohmann::json entry = nlohmann::json::object();
    if (!frame.label.empty()) entry["label"] = frame.label;
    auto place = nlohmann::json::array();
    for (const auto& p : frame.place) {
      // An index past the images is written as an empty name. checkImages() allows no such image
      // name, so fromManifest() refuses the manifest and write() fails.
      nlohmann::json item = {
          {"image", p.image < images.size() ? images[p.image].name : ""}, {"x", p.x}, {"y", p.y}};
      // Values left out here come back as whatever a new Placement holds, because readNumber()
      // skips missing fields. The constants compared here therefore have to match Placement's
      // defaults.
      if (p.scaleX != 1) item["scaleX"] = p.scaleX;
      if (p.scaleY != 1) item["scaleY"] = p.scaleY;
      if (p.rotation != 0) item["rotation"] = p.rotation;
      if (p.alpha != 1) item["alpha"] = p.alpha;
      place.push_back(std::move(item));
    }
    // Written even when empty, since a frame without it would repeat the previous one on reading.
    entry["place"] = std::move(place);
    list.push_back(std::move(entry));
  }
  return {{"frames", std::move(list)}};
}

std::optional<Bytes> MovieFile::write(std::string* error) const {
  // What is written must read back: check it the way a reader will.
  std::string text = Json::dump(manifest());
  if (text.size() > MAX_MANIFEST_BYTES) return fail(error, "manifest too large"), std::nullopt;
  // Works on a copy of the images, and only the verdict is used; the bytes below come from this
  // object.
  auto checked = fromManifest(Json::parse(text), images, error);
  if (!checked) return std::nullopt;
  // The constants are the size fields. A manifest of 100 bytes and one image with a 3-byte name
  // and a 500-byte PNG make 4 + 4 + 100 + 2 + 2 + 3 + 4 + 500 = 619.
  std::size_t size = sizeof MAGIC + 4 + text.size() + 2;
  for (const auto& image : images) size += 2 + image.name.size() + 4 + image.png.size();
  if (size > MAX_FILE_BYTES) return fail(error, "file too large"), std::nullopt;
  Bytes out(MAGIC, MAGIC + sizeof MAGIC);
  out.reserve(size);
  putNumber(out, static_cast<std::uint32_t>(text.size()), 4);
  out.insert(out.end(), text.begin(), text.end());
  putNumber(out, static_cast<std::uint32_t>(images.size()), 2);
  for (const auto& image : images) {
    putNumber(out, static_cast<std::uint32_t>(image.name.size()), 2);
    out.insert(out.end(), image.name.begin(), image.name.end());
    putNumber(out, static_cast<std::uint32_t>(image.png.size()), 4);
    out.insert(out.end(), image.png.begin(), image.png.end());
  }
  return out;
}

int MovieFile::frameOf(const std::string& label) const {
  // Frame numbers start at 1, so 0 means not found. Unlabelled frames hold an empty label, and
  // without this test an empty search would match the first of them.
  if (label.empty()) return 0;
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (frames[i].label == label) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace platform
