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

// A file assembled field by field, so damaged files and files past the limits can be made on
// purpose.
inline platform::Bytes assemble(const std::string& manifest,
                                const std::vector<platform::MovieFile::Image>& images,
                                const std::string& magic = "DBS1") {
  platform::Bytes out(magic.begin(), magic.end());
  auto put = [&](std::uint32_t v, int width) {
    for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  put(static_cast<std::uint32_t>(manifest.size()), 4);
  out.insert(out.end(), manifest.begin(), manifest.end());
  put(static_cast<std::uint32_t>(images.size()), 2);
  for (const auto& image : images) {
    put(static_cast<std::uint32_t>(image.name.size()), 2);
    out.insert(out.end(), image.name.begin(), image.name.end());
    put(static_cast<std::uint32_t>(image.png.size()), 4);
    out.insert(out.end(), image.png.begin(), image.png.end());
  }
  return out;
}

// A one-pixel PNG whose header claims w x h: what the file's checks read, though it would not
// decode.
inline platform::Bytes claimedPng(std::uint32_t w, std::uint32_t h) {
  platform::Bytes bytes = png(1, 1, 0xFF000000u);
  for (int i = 0; i < 4; ++i) {
    bytes[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
    bytes[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
  }
  return bytes;
}

// `count` pictures of one PNG under names of their own, each placed in one frame.
inline platform::Bytes sharedPictureFile(const platform::Bytes& picture, int count) {
  std::vector<platform::MovieFile::Image> images;
  std::string place;
  for (int i = 0; i < count; ++i) {
    images.push_back({"p" + std::to_string(i), picture});
    place += (i ? ",{\"image\":\"p" : "{\"image\":\"p") + std::to_string(i) + "\"}";
  }
  return assemble("{\"frames\":[{\"place\":[" + place + "]}]}", images);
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
