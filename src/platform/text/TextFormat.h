#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// The look of a field's text. Every member may be left unset: applying a format to a field
// changes only what the format sets.
class TextFormat {
 public:
  static constexpr const char* LEFT = "left";
  static constexpr const char* CENTER = "center";
  static constexpr const char* RIGHT = "right";
  static constexpr const char* JUSTIFY = "justify";

  TextFormat() = default;
  TextFormat(std::optional<std::string> font, std::optional<double> size = std::nullopt,
             std::optional<std::uint32_t> color = std::nullopt,
             std::optional<bool> bold = std::nullopt)
      : font(std::move(font)), size(size), color(color), bold(bold) {}

  std::optional<std::string> font;
  // Pixels (the runtime's points at 72 dots per inch).
  std::optional<double> size;
  // 0xRRGGBB.
  std::optional<std::uint32_t> color;
  std::optional<bool> bold;
  std::optional<std::string> align;
  // Extra pixels between lines.
  std::optional<double> leading;
  // Extra pixels after each character.
  std::optional<double> letterSpacing;

  // This format with every member that `over` sets taken from it.
  TextFormat mergedWith(const TextFormat& over) const;
  // Every member set: unset ones take the defaults (default font, 12, black, regular, left, 0, 0).
  TextFormat resolved() const;

  bool operator==(const TextFormat&) const = default;
};

}  // namespace platform
