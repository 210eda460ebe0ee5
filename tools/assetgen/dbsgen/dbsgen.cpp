// dbsgen: writes `.dbs` movies (data-only frame-labelled movies, see platform/io/MovieFile.h).
//
//   dbsgen pack MANIFEST.json OUT.dbs [--images DIR]
//       MANIFEST.json is the movie's manifest, {"frames": [{"label": "a1", "place":
//       [{"image": "body", "x": 0, "y": 0}]}, ...]}. It may add "images": {"body": "body.png"}
//       naming each picture's PNG file; without it every picture a placement names is read from
//       "<name>.png". Files are looked up in DIR (by default the manifest's folder).
//
//   dbsgen synth OUT.dbs [--frames N] [--pictures M] [--size WxH] [--origin X,Y]
//                        [--label FRAME=NAME]...
//       Draws M pictures of W x H pixels (default 64x64), each filled with its own colour
//       (default M = min(N, 8)), and N frames (default 10); frame i shows picture (i - 1) mod M
//       with its point (X, Y) at the movie's origin (default 0,0: the top-left corner; W/2,H for
//       a model standing on the origin). Each --label puts NAME on FRAME (from 1).
//
//   dbsgen info FILE.dbs
//       Reads the movie and decodes its pictures; prints its frames, labels and pictures.
//
// Exit status 0 on success; 1 with a message on stderr otherwise (a movie that would break a
// limit of the format is never written).
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/io/Json.h"
#include "platform/io/MovieFile.h"
#include "platform/io/PictureDecoder.h"
#include "platform/io/PictureEncoder.h"

namespace fs = std::filesystem;
using platform::Bytes;
using platform::MovieFile;

namespace {

int failWith(const std::string& message) {
  std::fprintf(stderr, "dbsgen: %s\n", message.c_str());
  return 1;
}

std::optional<Bytes> readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  return bytes;
}

bool writeFile(const fs::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

bool parseInt(std::string_view text, int& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

bool parsePair(std::string_view text, char separator, int& a, int& b) {
  auto cut = text.find(separator);
  return cut != std::string_view::npos && parseInt(text.substr(0, cut), a) &&
         parseInt(text.substr(cut + 1), b);
}

int save(const MovieFile& movie, const fs::path& out) {
  std::string error;
  auto bytes = movie.write(&error);
  if (!bytes) return failWith("cannot write the movie: " + error);
  if (!writeFile(out, *bytes)) return failWith("cannot write " + out.string());
  return 0;
}

int pack(const std::vector<std::string>& args) {
  if (args.size() < 2) return failWith("pack needs MANIFEST.json and OUT.dbs");
  fs::path manifestPath = args[0], out = args[1];
  fs::path dir = manifestPath.parent_path();
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--images" && i + 1 < args.size())
      dir = args[++i];
    else
      return failWith("unknown option " + args[i]);
  }
  auto text = readFile(manifestPath);
  if (!text) return failWith("cannot read " + manifestPath.string());
  auto manifest = platform::Json::parse(
      std::string_view(reinterpret_cast<const char*>(text->data()), text->size()));
  if (!manifest.is_object()) return failWith("the manifest is no JSON object");

  std::map<std::string, fs::path> files;
  if (auto listed = manifest.find("images"); listed != manifest.end()) {
    if (!listed->is_object()) return failWith("\"images\" must map names to PNG files");
    for (auto& [name, file] : listed->items()) {
      if (!file.is_string()) return failWith("the file of picture " + name + " is no text");
      files[name] = dir / file.get<std::string>();
    }
    manifest.erase("images");
  } else if (auto frames = manifest.find("frames");
             frames != manifest.end() && frames->is_array()) {
    for (const auto& frame : *frames) {
      if (!frame.is_object() || !frame.contains("place") || !frame["place"].is_array()) continue;
      for (const auto& p : frame["place"])
        if (p.is_object() && p.contains("image") && p["image"].is_string())
          files[p["image"].get<std::string>()] = dir / (p["image"].get<std::string>() + ".png");
    }
  }
  std::vector<MovieFile::Image> images;
  for (const auto& [name, path] : files) {
    auto png = readFile(path);
    if (!png) return failWith("cannot read " + path.string());
    if (!platform::PictureDecoder::decode(*png)) return failWith(path.string() + " is no picture");
    images.push_back({name, std::move(*png)});
  }
  std::string error;
  auto movie = MovieFile::fromManifest(manifest, std::move(images), &error);
  if (!movie) return failWith("bad movie: " + error);
  return save(*movie, out);
}

// Evenly spread hues at full saturation, so neighbouring pictures never look alike.
std::uint32_t colourOf(int index, int count) {
  double hue = 360.0 * index / std::max(count, 1);
  double x = 1 - std::fabs(std::fmod(hue / 60.0, 2) - 1);
  double r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue / 60) % 6) {
    case 0:
      r = 1, g = x;
      break;
    case 1:
      r = x, g = 1;
      break;
    case 2:
      g = 1, b = x;
      break;
    case 3:
      g = x, b = 1;
      break;
    case 4:
      r = x, b = 1;
      break;
    default:
      r = 1, b = x;
      break;
  }
  auto channel = [](double v) { return static_cast<std::uint32_t>(std::lround(v * 255)); };
  return 0xFF000000u | channel(r) << 16 | channel(g) << 8 | channel(b);
}

int synth(const std::vector<std::string>& args) {
  if (args.empty()) return failWith("synth needs OUT.dbs");
  fs::path out = args[0];
  int frames = 10, pictures = 0, width = 64, height = 64, originX = 0, originY = 0;
  std::map<int, std::string> labels;
  for (std::size_t i = 1; i < args.size(); ++i) {
    const std::string& option = args[i];
    if (i + 1 >= args.size()) return failWith("option " + option + " needs a value");
    std::string_view value = args[++i];
    bool ok = true;
    if (option == "--frames") {
      ok = parseInt(value, frames) && frames >= 1;
    } else if (option == "--pictures") {
      ok = parseInt(value, pictures) && pictures >= 1;
    } else if (option == "--size") {
      ok = parsePair(value, 'x', width, height) && width >= 1 && height >= 1 &&
           width <= MovieFile::MAX_IMAGE_SIDE && height <= MovieFile::MAX_IMAGE_SIDE;
    } else if (option == "--origin") {
      ok = parsePair(value, ',', originX, originY);
    } else if (option == "--label") {
      auto cut = value.find('=');
      int frame = 0;
      ok = cut != std::string_view::npos && parseInt(value.substr(0, cut), frame) && frame >= 1 &&
           cut + 1 < value.size();
      if (ok) labels[frame] = std::string(value.substr(cut + 1));
    } else {
      return failWith("unknown option " + option);
    }
    if (!ok) return failWith("bad value for " + option + ": " + std::string(value));
  }
  if (pictures == 0) pictures = std::min(frames, 8);
  if (!labels.empty() && labels.rbegin()->first > frames)
    return failWith("a label lies past the last frame");

  MovieFile movie;
  for (int i = 0; i < pictures; ++i) {
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height,
                                      colourOf(i, pictures));
    auto png = platform::PictureEncoder::png(width, height, pixels.data());
    if (!png) return failWith("cannot encode a picture");
    movie.images.push_back({"p" + std::to_string(i + 1), std::move(*png)});
  }
  for (int i = 0; i < frames; ++i) {
    MovieFile::Frame frame;
    if (auto label = labels.find(i + 1); label != labels.end()) frame.label = label->second;
    MovieFile::Placement p;
    p.image = static_cast<std::size_t>(i % pictures);
    p.x = -originX;
    p.y = -originY;
    frame.place.push_back(p);
    movie.frames.push_back(std::move(frame));
  }
  return save(movie, out);
}

int info(const std::vector<std::string>& args) {
  if (args.size() != 1) return failWith("info needs FILE.dbs");
  auto bytes = readFile(args[0]);
  if (!bytes) return failWith("cannot read " + args[0]);
  std::string error;
  auto movie = MovieFile::read(*bytes, &error);
  if (!movie) return failWith("bad movie: " + error);
  std::printf("%zu frames, %zu pictures\n", movie->frames.size(), movie->images.size());
  for (const auto& image : movie->images) {
    auto picture = platform::PictureDecoder::decode(image.png);
    if (!picture) return failWith("picture " + image.name + " does not decode");
    std::printf("picture %s %dx%d\n", image.name.c_str(), picture->width, picture->height);
  }
  for (std::size_t i = 0; i < movie->frames.size(); ++i)
    if (!movie->frames[i].label.empty())
      std::printf("label %s at frame %zu\n", movie->frames[i].label.c_str(), i + 1);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty() || args[0] == "--help" || args[0] == "-h") {
    std::printf(
        "usage: dbsgen pack MANIFEST.json OUT.dbs [--images DIR]\n"
        "       dbsgen synth OUT.dbs [--frames N] [--pictures M] [--size WxH] [--origin X,Y]"
        " [--label FRAME=NAME]...\n"
        "       dbsgen info FILE.dbs\n");
    return args.empty() ? 1 : 0;
  }
  std::string mode = args[0];
  args.erase(args.begin());
  if (mode == "pack") return pack(args);
  if (mode == "synth") return synth(args);
  if (mode == "info") return info(args);
  return failWith("unknown mode " + mode);
}
