#pragma once

#include <cstdint>

namespace platform {

// Key codes of key events. Letters and digits are their upper-case ASCII codes.
namespace Keyboard {
constexpr std::uint32_t BACKSPACE = 8;
constexpr std::uint32_t TAB = 9;
constexpr std::uint32_t ENTER = 13;
constexpr std::uint32_t SHIFT = 16;
constexpr std::uint32_t CONTROL = 17;
constexpr std::uint32_t ALTERNATE = 18;
constexpr std::uint32_t ESCAPE = 27;
constexpr std::uint32_t SPACE = 32;
constexpr std::uint32_t PAGE_UP = 33;
constexpr std::uint32_t PAGE_DOWN = 34;
constexpr std::uint32_t END = 35;
constexpr std::uint32_t HOME = 36;
constexpr std::uint32_t LEFT = 37;
constexpr std::uint32_t UP = 38;
constexpr std::uint32_t RIGHT = 39;
constexpr std::uint32_t DOWN = 40;
constexpr std::uint32_t INSERT = 45;
constexpr std::uint32_t DELETE = 46;
constexpr std::uint32_t F1 = 112;
// Device keys of a phone.
constexpr std::uint32_t BACK = 0x01000016;
constexpr std::uint32_t MENU = 0x01000012;
constexpr std::uint32_t SEARCH = 0x0100001F;
}  // namespace Keyboard

}  // namespace platform
