#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/MovieClip.h"
#include "platform/io/MovieFile.h"
#include "platform/io/PictureDecoder.h"
#include "platform/io/PictureEncoder.h"

// Movies built in memory for tests.
namespace testmovies {

inline platform::Bytes png(int w, int h, std::uint32_t argb) {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h, argb);
  return *platform::PictureEncoder::png(w, h, pixels.data());
}

// The colour of picture i of movie().
inline std::uint32_t colour(std::size_t i) {
  return 0xFF000000u | static_cast<std::uint32_t>((i + 1) * 0x3A5F17u & 0xFFFFFF);
}

// `frames` frames; frame i (from 1) shows picture (i - 1) mod `pictures` at the origin; labels
// by frame number.
inline platform::MovieFile movie(int frames, const std::map<int, std::string>& labels = {},
                                 int pictures = 1, int size = 4) {
  platform::MovieFile m;
  for (int i = 0; i < pictures; ++i)
    m.images.push_back({"p" + std::to_string(i + 1), png(size, size, colour(i))});
  for (int i = 1; i <= frames; ++i) {
    platform::MovieFile::Frame frame;
    if (auto it = labels.find(i); it != labels.end()) frame.label = it->second;
    platform::MovieFile::Placement p;
    p.image = static_cast<std::size_t>((i - 1) % pictures);
    frame.place.push_back(p);
    m.frames.push_back(frame);
  }
  return m;
}

inline platform::Bytes bytes(const platform::MovieFile& m) {
  return *m.write();
}

// A clip of the movie, decoded here and now.
inline std::shared_ptr<platform::MovieClip> clip(const platform::MovieFile& m) {
  std::vector<platform::BitmapDataPtr> pictures;
  for (const auto& image : m.images) {
    auto picture = platform::PictureDecoder::decode(image.png);
    pictures.push_back(std::make_shared<platform::BitmapData>(picture->width, picture->height,
                                                              std::move(picture->pixels), true));
  }
  return std::make_shared<platform::MovieClip>(std::make_shared<platform::MovieFile>(m),
                                               std::move(pictures));
}

inline std::shared_ptr<platform::MovieClip> clip(int frames,
                                                 const std::map<int, std::string>& labels = {},
                                                 int pictures = 1) {
  return clip(movie(frames, labels, pictures));
}

}  // namespace testmovies
