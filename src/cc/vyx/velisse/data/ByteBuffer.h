#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cc::vyx::velisse::data {

// A growable byte buffer with a position, big-endian integers and length-prefixed UTF-8 texts:
// the byte forms of the records and the local save files. Writes go to the position (overwriting
// or extending); a read that would run past the end reads nothing, leaves the position where it
// was and gives no value, so a truncated file is detected rather than read as zeros.
class ByteBuffer {
 public:
  static constexpr std::size_t kMaxTextBytes = 0xFFFF;

  ByteBuffer() = default;
  explicit ByteBuffer(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}

  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::size_t length() const { return bytes_.size(); }
  std::size_t position() const { return position_; }
  // Clamped to the length.
  void setPosition(std::size_t position);
  std::size_t bytesAvailable() const { return bytes_.size() - position_; }
  void clear();

  void writeShort(std::int16_t value);
  void writeUnsignedShort(std::uint16_t value);
  void writeInt(std::int32_t value);
  void writeUnsignedInt(std::uint32_t value);
  // An unsigned 16-bit byte count, then the bytes. A text of more than 65535 bytes is refused:
  // nothing is written and the result is false.
  bool writeUTF(std::string_view text);
  void writeBytes(const std::uint8_t* data, std::size_t size);

  std::optional<std::int16_t> readShort();
  std::optional<std::uint16_t> readUnsignedShort();
  std::optional<std::int32_t> readInt();
  std::optional<std::uint32_t> readUnsignedInt();
  std::optional<std::string> readUTF();

 private:
  template <class T>
  void writeBig(T value);
  template <class T>
  std::optional<T> readBig();

  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace cc::vyx::velisse::data
