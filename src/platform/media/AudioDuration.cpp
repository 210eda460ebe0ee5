/*
 * Works out how long WAV or MP3 data plays from its headers. The WAV reader is tried first and
 * walks the RIFF chunks until it has a byte rate and the size of the sample data. If it gives a
 * negative result, the MP3 reader steps from frame header to frame header and adds up their
 * durations.
 */
#include "platform/media/AudioDuration.h"

#include <cstring>
#include <optional>

namespace platform {

namespace {

using Bytes = std::vector<std::uint8_t>;

std::uint32_t le32(const Bytes& b, std::size_t at) {
  // There is no bounds check here, so callers must make sure four bytes are present. The top byte
  // is widened first because shifting it as an int could reach the sign bit.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

std::uint32_t be32(const Bytes& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) << 24 | b[at + 1] << 16 | b[at + 2] << 8 | b[at + 3];
}

bool tagAt(const Bytes& b, std::size_t at, const char* tag) {
  return at + 4 <= b.size() && std::memcmp(b.data() + at, tag, 4) == 0;
}

struct Frame {
  // The whole frame with its header, so adding it to a frame's position gives the next header.
  std::size_t bytes;
  double samples;
  double rate;
  std::size_t sideInfo;  // bytes of side information after the header (layer III)
};

// One MPEG audio frame header (MPEG 1, 2 and 2.5; layers I to III).
std::optional<Frame> parseFrame(std::uint32_t h) {
  static const int kBitrates[2][3][15] = {
      {{0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
       {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
       {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}},
      {{0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
       {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}}};
  static const int kRates[3] = {44100, 48000, 32000};
  if ((h >> 21) != 0x7FF) return std::nullopt;
  unsigned version = (h >> 19) & 3;  // 0: 2.5, 2: 2, 3: 1
  unsigned layerBits = (h >> 17) & 3;
  unsigned bitrateIndex = (h >> 12) & 15;
  unsigned rateIndex = (h >> 10) & 3;
  // These are reserved or unusable values. Once past this test, the layer, bitrate and rate
  // indices all fall inside the tables.
  if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
    return std::nullopt;
  bool mpeg1 = version == 3;
  int layer = 4 - static_cast<int>(layerBits);
  double bitrate = kBitrates[mpeg1 ? 0 : 1][layer - 1][bitrateIndex] * 1000.0;
  // A table rate of 44100 becomes 22050 for MPEG 2 and 11025 for MPEG 2.5.
  double rate = kRates[rateIndex] / (mpeg1 ? 1 : version == 2 ? 2 : 4);
  unsigned padding = (h >> 9) & 1;
  bool mono = ((h >> 6) & 3) == 3;
  Frame f{};
  f.rate = rate;
  if (layer == 1) {
    f.samples = 384;
    f.bytes = (static_cast<std::size_t>(12 * bitrate / rate) + padding) * 4;
  } else {
    bool half = layer == 3 && !mpeg1;
    f.samples = half ? 576 : 1152;
    // MPEG 1 layer III at 128 kbit/s and 44100 Hz gives 417 bytes, or 418 with padding.
    f.bytes = static_cast<std::size_t>((half ? 72 : 144) * bitrate / rate) + padding;
  }
  f.sideInfo = layer != 3 ? 0 : mpeg1 ? (mono ? 17 : 32) : (mono ? 9 : 17);
  return f;
}

std::size_t skipId3(const Bytes& b) {
  if (b.size() < 10 || std::memcmp(b.data(), "ID3", 3) != 0) return 0;
  // Each size byte carries seven bits, so 0, 0, 2, 1 means 2 * 128 + 1 = 257, and 267 bytes are
  // skipped when there is no footer.
  std::size_t size = (b[6] & 0x7F) << 21 | (b[7] & 0x7F) << 14 | (b[8] & 0x7F) << 7 | (b[9] & 0x7F);
  bool footer = b[5] & 0x10;
  return 10 + size + (footer ? 10 : 0);
}

std::optional<Frame> frameAt(const Bytes& b, std::size_t at) {
  if (at + 4 > b.size()) return std::nullopt;
  auto f = parseFrame(be32(b, at));
  if (!f || f->bytes <= 4) return std::nullopt;
  return f;
}

}  // namespace

double AudioDuration::ofBytes(const Bytes& bytes) {
  double wav = ofWav(bytes);
  return wav >= 0 ? wav : ofMp3(bytes);
}

double AudioDuration::ofWav(const Bytes& b) {
  if (b.size() < 12 || !tagAt(b, 0, "RIFF") || !tagAt(b, 8, "WAVE")) return -1;
  double byteRate = 0;
  for (std::size_t at = 12; at + 8 <= b.size();) {
    std::size_t size = le32(b, at + 4);
    std::size_t body = at + 8;
    if (tagAt(b, at, "fmt ") && size >= 16 && body + 16 <= b.size()) byteRate = le32(b, body + 8);
    if (tagAt(b, at, "data")) {
      if (byteRate <= 0) return -1;
      // A file cut short (or streamed with an unknown size) lasts as long as what is there.
      std::size_t present = std::min(size, b.size() - body);
      return static_cast<double>(present) / byteRate * 1000;
    }
    // Comparing with what remains avoids an overflow in body + size; the loop condition keeps body
    // within the data, so the subtraction can't wrap.
    if (size > b.size() - body) break;
    // RIFF chunks are padded to an even length, so a 5-byte body takes up 6.
    at = body + size + (size & 1);
  }
  return -1;
}

double AudioDuration::ofMp3(const Bytes& b) {
  std::size_t at = skipId3(b);
  double ms = 0;
  int frames = 0;
  while (at + 4 <= b.size()) {
    auto f = frameAt(b, at);
    // A lone false sync in other data is not a frame: the first one must be followed by another
    // (or by the end of the data).
    if (f && frames == 0 && at + f->bytes < b.size() && !frameAt(b, at + f->bytes)) f.reset();
    if (!f) {
      // Moving on by a single byte finds the next header after junk or a damaged frame.
      ++at;
      continue;
    }
    std::size_t tag = at + 4 + f->sideInfo;
    bool infoFrame = frames == 0 && (tagAt(b, tag, "Xing") || tagAt(b, tag, "Info"));
    // A leading Xing or Info frame describes the stream instead of carrying sound, so it counts as
    // a frame but adds no time.
    if (!infoFrame) ms += f->samples / f->rate * 1000;
    ++frames;
    at += f->bytes;
  }
  return frames > 0 ? ms : -1;
}

}  // namespace platform
