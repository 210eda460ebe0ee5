// A masked line never holds the value of a secret field it masks.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzInput.h"
#include "vorn/utils/debug/SecretMask.h"

using vorn::utils::debug::SecretMask;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The input is a line and a secret value; the secret goes in as a form field and as a JSON
  // member, amid the line.
  auto [line, secret] = velisse_fuzz::split(velisse_fuzz::textOf(data, size));
  SecretMask::apply(line);
  if (secret.size() < 4 ||
      secret.find_first_of(std::string_view("&\" \t\r\n\\,}\0", 10)) != std::string_view::npos)
    return 0;
  std::string value(secret);
  std::string form = std::string(line) + " m=1&pwd=" + value + "&v=2";
  std::string json = std::string(line) + R"( {"token":")" + value + R"(","v":2})";
  for (const auto& text : {form, json}) {
    std::string masked = SecretMask::apply(text);
    // Only where the line itself held the value may it stay.
    if (masked.find(value) != std::string::npos && line.find(value) == std::string_view::npos)
      std::abort();
  }
  return 0;
}
