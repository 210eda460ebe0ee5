/*
 * Checks the big-endian layout and the cursor rules of ByteBuffer by writing values, comparing the
 * raw bytes, then rewinding and reading them back in the same order. Reads and writes share one
 * position, so a test that reads back what it wrote first calls setPosition(0).
 */
#include "cc/vyx/velisse/data/ByteBuffer.h"

#include <gtest/gtest.h>

using cc::vyx::velisse::data::ByteBuffer;
using Bytes = std::vector<std::uint8_t>;

TEST(ByteBuffer, WritesBigEndian) {
  ByteBuffer b;
  b.writeShort(-2);
  b.writeUnsignedShort(0xABCD);
  b.writeInt(5);
  b.writeUnsignedInt(0xFFFFFFFEu);
  EXPECT_TRUE(b.writeUTF("a"));
  EXPECT_TRUE(b.writeUTF(""));
  EXPECT_EQ(b.bytes(),
            (Bytes{0xFF, 0xFE, 0xAB, 0xCD, 0, 0, 0, 5, 0xFF, 0xFF, 0xFF, 0xFE, 0, 1, 'a', 0, 0}));
  b.setPosition(0);
  EXPECT_EQ(b.readShort(), -2);
  EXPECT_EQ(b.readUnsignedShort(), 0xABCD);
  EXPECT_EQ(b.readInt(), 5);
  EXPECT_EQ(b.readUnsignedInt(), 0xFFFFFFFEu);
  EXPECT_EQ(b.readUTF(), "a");
  EXPECT_EQ(b.readUTF(), "");
  EXPECT_EQ(b.bytesAvailable(), 0u);
}

TEST(ByteBuffer, TextsAreUtf8Bytes) {
  ByteBuffer b;
  ASSERT_TRUE(b.writeUTF("歌"));
  EXPECT_EQ(b.bytes(), (Bytes{0, 3, 0xE6, 0xAD, 0x8C}));
  b.setPosition(0);
  EXPECT_EQ(b.readUTF(), "歌");
}

TEST(ByteBuffer, RefusesTextsOverTheCountLimit) {
  ByteBuffer b;
  // 65535 is the largest count two bytes can hold, giving 2 + 65535 = 65537 bytes. The longer text
  // is refused before even its count is written.
  EXPECT_TRUE(b.writeUTF(std::string(65535, 'x')));
  EXPECT_EQ(b.length(), 65537u);
  EXPECT_FALSE(b.writeUTF(std::string(65536, 'x')));
  EXPECT_EQ(b.length(), 65537u);
}

TEST(ByteBuffer, ShortReadsGiveNothingAndKeepThePosition) {
  ByteBuffer b(Bytes{0, 4, 'a', 'b'});
  EXPECT_EQ(b.readUTF(), std::nullopt);
  EXPECT_EQ(b.position(), 0u);
  EXPECT_EQ(b.readUnsignedShort(), 4);
  EXPECT_EQ(b.readInt(), std::nullopt);
  EXPECT_EQ(b.position(), 2u);
  EXPECT_EQ(ByteBuffer().readShort(), std::nullopt);
}

TEST(ByteBuffer, WritesAtThePositionOverwrite) {
  ByteBuffer b(Bytes{1, 2, 3, 4, 5});
  b.setPosition(1);
  b.writeUnsignedShort(0);
  EXPECT_EQ(b.bytes(), (Bytes{1, 0, 0, 4, 5}));
  // Position 4 is the last of five bytes: the first 9 replaces it and the second grows the buffer
  // to six.
  b.setPosition(4);
  b.writeUnsignedShort(0x0909);
  EXPECT_EQ(b.bytes(), (Bytes{1, 0, 0, 4, 9, 9}));
}
