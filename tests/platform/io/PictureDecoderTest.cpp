/*
 * Feeds the decoder pictures made on the spot and compares the pixels, then checks what it
 * refuses. Decoding happens either directly through decode() or on a worker through decodeAsync(),
 * whose callback is run by the main loop. The asynchronous tests therefore keep stepping the loop
 * with pumpUntil() until the outcome is in.
 */
#include "platform/io/PictureDecoder.h"

#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <thread>

#include "platform/core/MainLoop.h"

using platform::DecodedPicture;
using platform::MainLoop;
using platform::PictureDecoder;

namespace {

enum class Kind { Png, Jpeg, Bmp };

// Encodes a picture with SDL_image so the tests need no binary fixtures.
std::vector<std::uint8_t> encode(Kind kind, int w, int h, std::uint32_t argb) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, argb);
  // SDL writes into this fixed block of 1 MiB and cannot grow it, so the pictures have to stay
  // small.
  std::vector<std::uint8_t> buffer(1 << 20);
  SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  // The 0 keeps the stream open after saving; its position is still needed below.
  if (kind == Kind::Png) IMG_SavePNG_RW(s, out, 0);
  if (kind == Kind::Jpeg) IMG_SaveJPG_RW(s, out, 0, 95);
  if (kind == Kind::Bmp) SDL_SaveBMP_RW(s, out, 0);
  // The write position is the encoded size, and it has to be read before the stream is closed.
  buffer.resize(static_cast<std::size_t>(SDL_RWtell(out)));
  SDL_RWclose(out);
  SDL_FreeSurface(s);
  return buffer;
}

// Steps the loop until `done` holds (decoding runs on a worker, so it may take a few frames).
template <class F>
bool pumpUntil(F done, int maxFrames = 5000) {
  // At 1 ms or more of sleep per frame, the default gives the worker at least 5 seconds before the
  // test gives up.
  for (int i = 0; i < maxFrames && !done(); ++i) {
    MainLoop::instance().runFrame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // Asked once more, because the last frame may have been the one that finished the work.
  return done();
}

}  // namespace

TEST(PictureDecoder, DecodesPngPixelsWithAlpha) {
  auto png = encode(Kind::Png, 3, 2, 0x80FF2010);
  auto picture = PictureDecoder::decode(png);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  ASSERT_EQ(picture->pixels.size(), 6u);
  // Red is still 0xFF beside an alpha of 0x80, so the colours are not multiplied by alpha.
  for (auto px : picture->pixels) EXPECT_EQ(px, 0x80FF2010u);
}

TEST(PictureDecoder, DecodesJpegAsOpaque) {
  auto jpeg = encode(Kind::Jpeg, 8, 8, 0xFF3080C0);
  auto picture = PictureDecoder::decode(jpeg);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 8);
  // A pixel from the middle, row 3 and column 3 (3 * 8 + 3). JPEG is lossy, hence the tolerance of
  // 6; red and blue lie far apart, so swapped channels would still fail.
  std::uint32_t px = picture->pixels[27];
  EXPECT_EQ(px >> 24, 0xFFu);
  EXPECT_NEAR(static_cast<int>((px >> 16) & 0xFF), 0x30, 6);
  EXPECT_NEAR(static_cast<int>(px & 0xFF), 0xC0, 6);
}

TEST(PictureDecoder, RefusesBytesWithoutAPngOrJpegSignature) {
  auto png = encode(Kind::Png, 2, 2, 0xFF000000);
  // Twenty bytes keep the PNG signature but stop inside the header chunk, right after the width.
  // The signature alone must not be enough.
  std::vector<std::uint8_t> damaged(png.begin(), png.begin() + 20);
  std::vector<std::uint8_t> gif{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
  };
  for (const Case& c :
       {Case{"bmp", encode(Kind::Bmp, 2, 2, 0xFF000000)}, Case{"gif", gif}, Case{"empty", {}},
        Case{"jpeg mark only", {0xFF, 0xD8}}, Case{"damaged png", damaged}}) {
    EXPECT_FALSE(PictureDecoder::decode(c.bytes)) << c.name;
  }
  EXPECT_EQ(PictureDecoder::sniff(png.data(), png.size()), PictureDecoder::Format::Png);
}

TEST(PictureDecoder, AsyncDecodeCompletesOnALaterFrame) {
  // One good picture and three bytes that are no picture: both take the same delayed path, the
  // second with an empty result.
  for (auto bytes : {encode(Kind::Png, 4, 4, 0xFF00FF00), std::vector<std::uint8_t>{1, 2, 3}}) {
    bool called = false;
    std::optional<DecodedPicture> result;
    auto request = PictureDecoder::decodeAsync(bytes, [&](std::optional<DecodedPicture> p) {
      called = true;
      result = std::move(p);
    });
    EXPECT_FALSE(called);  // never inside the call, also for bytes refused at once
    ASSERT_TRUE(pumpUntil([&] { return called; }));
    EXPECT_TRUE(request->finished());
    EXPECT_EQ(result.has_value(), bytes.size() > 3);
  }
}

TEST(PictureDecoder, CancelledDecodeNeverCompletes) {
  bool called = false;
  auto request = PictureDecoder::decodeAsync(encode(Kind::Png, 4, 4, 0xFF00FF00),
                                             [&](auto) { called = true; });
  request->cancel();
  // A cancelled request still becomes finished, so waiting on it ends; only the callback is left
  // out.
  EXPECT_TRUE(pumpUntil([&] { return request->finished(); }));
  EXPECT_FALSE(called);
}
