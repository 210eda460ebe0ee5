/*
 * Stores integers and texts in one byte vector, with reads and writes sharing a single position.
 * The integer methods go through writeBig and readBig, which fix the byte order whatever the
 * machine uses, and writes end in writeBytes, which grows the vector. The position never passes
 * the length, so bytesAvailable cannot wrap below zero. To read back what was just written, set
 * the position to the start first.
 */
#include "cc/vyx/velisse/data/ByteBuffer.h"

#include <algorithm>
#include <type_traits>

namespace cc::vyx::velisse::data {

void ByteBuffer::setPosition(std::size_t position) {
  position_ = std::min(position, bytes_.size());
}

void ByteBuffer::clear() {
  bytes_.clear();
  position_ = 0;
}

// The source must not lie inside this buffer, because growing it may move the bytes.
void ByteBuffer::writeBytes(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  // Grows just enough: writing 4 bytes at position 2 of a 4-byte buffer overwrites two and makes
  // the length 6.
  if (position_ + size > bytes_.size()) bytes_.resize(position_ + size);
  std::copy(data, data + size, bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
  position_ += size;
}

template <class T>
void ByteBuffer::writeBig(T value) {
  using U = std::make_unsigned_t<T>;
  auto u = static_cast<U>(value);
  std::uint8_t out[sizeof(T)];
  for (std::size_t i = 0; i < sizeof(T); ++i)
    out[i] = static_cast<std::uint8_t>(u >> (8 * (sizeof(T) - 1 - i)));
  writeBytes(out, sizeof(T));
}

template <class T>
std::optional<T> ByteBuffer::readBig() {
  // Checked before any byte is taken, so a failed read leaves the position alone.
  if (bytesAvailable() < sizeof(T)) return std::nullopt;
  using U = std::make_unsigned_t<T>;
  U u = 0;
  for (std::size_t i = 0; i < sizeof(T); ++i) u = static_cast<U>((u << 8) | bytes_[position_ + i]);
  position_ += sizeof(T);
  return static_cast<T>(u);
}

void ByteBuffer::writeShort(std::int16_t value) {
  writeBig(value);
}
void ByteBuffer::writeUnsignedShort(std::uint16_t value) {
  writeBig(value);
}
void ByteBuffer::writeInt(std::int32_t value) {
  writeBig(value);
}
void ByteBuffer::writeUnsignedInt(std::uint32_t value) {
  writeBig(value);
}

bool ByteBuffer::writeUTF(std::string_view text) {
  // Tested before the count is written, since the 16-bit prefix cannot hold more and a refusal
  // must leave the buffer unchanged.
  if (text.size() > kMaxTextBytes) return false;
  writeUnsignedShort(static_cast<std::uint16_t>(text.size()));
  writeBytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  return true;
}

std::optional<std::int16_t> ByteBuffer::readShort() {
  return readBig<std::int16_t>();
}
std::optional<std::uint16_t> ByteBuffer::readUnsignedShort() {
  return readBig<std::uint16_t>();
}
std::optional<std::int32_t> ByteBuffer::readInt() {
  return readBig<std::int32_t>();
}
std::optional<std::uint32_t> ByteBuffer::readUnsignedInt() {
  return readBig<std::uint32_t>();
}

std::optional<std::string> ByteBuffer::readUTF() {
  std::size_t start = position_;
  auto size = readUnsignedShort();
  if (!size) return std::nullopt;
  if (bytesAvailable() < *size) {
    // The count has already been consumed, so the position goes back in front of it.
    position_ = start;
    return std::nullopt;
  }
  std::string text(reinterpret_cast<const char*>(bytes_.data() + position_), *size);
  position_ += *size;
  return text;
}

}  // namespace cc::vyx::velisse::data
