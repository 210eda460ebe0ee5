/*
 * Encodes a patterned picture as PNG and decodes it again, expecting the same pixels.
 */
#include "platform/io/PictureEncoder.h"

#include <gtest/gtest.h>

#include "platform/io/PictureDecoder.h"

using namespace platform;

TEST(PictureEncoder, PngKeepsEveryPixelIncludingAlpha) {
  // Large enough that the compressed picture outgrows any small first buffer.
  const int w = 300, h = 200;
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
  // The multiplication scatters the bits so that the data compresses badly. The OR keeps alpha
  // above 0: pixel 0 becomes 0x01000000 and pixel 1 becomes 0x9F3779B1.
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = static_cast<std::uint32_t>(i * 2654435761u) | 0x01000000u;
  auto png = PictureEncoder::png(w, h, pixels.data());
  ASSERT_TRUE(png);
  EXPECT_EQ(PictureDecoder::sniff(png->data(), png->size()), PictureDecoder::Format::Png);
  auto back = PictureDecoder::decode(*png);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, w);
  EXPECT_EQ(back->height, h);
  EXPECT_EQ(back->pixels, pixels);

  // A side of zero or missing pixels give an empty result.
  EXPECT_FALSE(PictureEncoder::png(0, 5, pixels.data()));
  EXPECT_FALSE(PictureEncoder::png(5, 5, nullptr));
}
