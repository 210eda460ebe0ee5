#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Bytes.h"

namespace platform {

// The data of a frame-labelled movie as stored in a `.dbs` file. A movie is data only: frames
// that place named pictures; nothing in it can run.
//
// The file: "DBS1", a 32-bit big-endian length and that many bytes of UTF-8 JSON (the
// manifest), a 16-bit image count, then per image a 16-bit length and UTF-8 name and a 32-bit
// length and PNG bytes. Nothing may follow. The manifest:
//   {"frames": [{"label": "a1", "place": [{"image": "body", "x": 0, "y": 0}]}]}
// A placement needs "image" and may give "x", "y", "scaleX", "scaleY", "rotation" (degrees) and
// "alpha". A frame without "place" repeats the previous frame's placements; `"place": []` is an
// empty frame. A label names one frame: when two frames carry it, the first keeps it.
//
// Every picture is decoded whole when the movie loads, so the limits bound what a load holds at
// once: the file, and the pixels of all its pictures together as their PNG headers give them.
class MovieFile {
 public:
  static constexpr std::size_t MAX_FILE_BYTES = 64 << 20;
  static constexpr std::size_t MAX_MANIFEST_BYTES = 1 << 20;
  static constexpr std::size_t MAX_IMAGES = 1024;
  static constexpr std::size_t MAX_IMAGE_BYTES = 16 << 20;
  static constexpr int MAX_IMAGE_SIDE = 4096;
  // One picture of the largest side: 64 MB once decoded.
  static constexpr std::uint64_t MAX_TOTAL_PIXELS = std::uint64_t(MAX_IMAGE_SIDE) * MAX_IMAGE_SIDE;
  static constexpr std::size_t MAX_FRAMES = 10000;
  static constexpr std::size_t MAX_PLACEMENTS = 256;

  struct Placement {
    std::size_t image = 0;  // index into images
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    double alpha = 1;
  };
  struct Frame {
    std::string label;  // "" for none
    std::vector<Placement> place;
  };
  struct Image {
    std::string name;
    Bytes png;
  };

  std::vector<Frame> frames;
  std::vector<Image> images;

  // A whole file; nothing (with the reason in `error`) when it is damaged, not a movie or past
  // a limit. Every image must be a PNG whose header gives a size within the limits.
  static std::optional<MovieFile> read(const Bytes& bytes, std::string* error = nullptr);
  // A movie from its manifest and its pictures, checked as read() checks a file.
  static std::optional<MovieFile> fromManifest(const nlohmann::json& manifest,
                                               std::vector<Image> images,
                                               std::string* error = nullptr);

  // The manifest describing the frames (every frame with its placements written out).
  nlohmann::json manifest() const;
  // The file's bytes; nothing when the movie is past a limit or names a missing image.
  std::optional<Bytes> write(std::string* error = nullptr) const;

  // The frame (from 1) a label names; 0 when no frame carries it.
  int frameOf(const std::string& label) const;
};

}  // namespace platform
