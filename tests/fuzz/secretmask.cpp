// A masked line never shows a secret value it was given, whole or in part.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "vorn/utils/debug/SecretMask.h"

using vorn::utils::debug::SecretMask;

namespace {

// A part of a value this long that shows counts as a leak.
constexpr std::size_t kPiece = 4;

// Where a value goes after the line, and what it cannot hold there: a form field's value none
// of what ends it, a JSON text none of what ends or escapes it.
struct Scaffold {
  const char* before;
  const char* after;
  std::string_view stops;
};

constexpr Scaffold kScaffolds[] = {
    {" m=1&pwd=", "&v=2", std::string_view("& \t\r\n")},
    {"&pwd=", "&v=2", std::string_view("& \t\r\n")},
    {R"( {"token":")", R"(","v":2})", std::string_view("\"\\")},
};

// A piece of the value that the masked text shows where the same text, with the value masked
// beforehand, shows none. The line and the field names around the value show in both, so a
// value inside a longer word (such as "oken" in "token") is no leak.
bool leaks(std::string_view value, const std::string& masked, const std::string& reference) {
  for (std::size_t i = 0; i + kPiece <= value.size(); ++i) {
    std::string_view piece = value.substr(i, kPiece);
    if (masked.find(piece) != std::string::npos && reference.find(piece) == std::string::npos)
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input is a line and a secret value; the secret goes in as form fields and as a JSON
  // member right after the line.
  auto [line, secret] = velisse_fuzz::split(velisse_fuzz::textOf(data, size));
  SecretMask::apply(line);
  // The mask's own "*" could stand for a piece of such a value.
  if (secret.size() < kPiece || secret.size() > 64 || secret.find('*') != std::string_view::npos)
    return 0;
  for (const Scaffold& s : kScaffolds) {
    if (secret.find_first_of(s.stops) != std::string_view::npos) continue;
    std::string head = std::string(line) + s.before;
    std::string masked = SecretMask::apply(head + std::string(secret) + s.after);
    std::string reference = SecretMask::apply(head + SecretMask::kMask + s.after);
    if (leaks(secret, masked, reference)) std::abort();
  }
  return 0;
}
