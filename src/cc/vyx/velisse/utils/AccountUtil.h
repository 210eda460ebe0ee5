#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cc::vyx::velisse::utils {

// What the account screens share: the characters an account name or password may hold, their
// lengths as the fields count them, and the message box that refuses a form.
class AccountUtil {
 public:
  AccountUtil() = delete;

  // Letters, digits and the signs _ + - * / (the fields read "+-*" as three characters).
  static constexpr const char* PATTERN = "A-Za-z0-9_+-*/";
  static constexpr const char* TIP_TITLE = "提示";
  // The "error" rows of a login that names no account (a plain login, a guest registration or a
  // binding; an app-store login), shown as a server's error is: taking such a login would save
  // an empty account, and the next start would register a new guest over the saved one.
  static constexpr const char* LOGIN_FAILED = "101";
  static constexpr const char* STORE_LOGIN_FAILED = "119";

  // Characters as the fields count them (UTF-16 units).
  static std::size_t length(std::string_view text);
  static bool within(std::string_view text, std::size_t least, std::size_t most);
  // A modal message box titled "提示" with a close button only.
  static void tell(const std::string& text);
  // The logical stage's width and height, which the account screens lay out in (0 without an
  // application).
  static double stageWidth();
  static double stageHeight();
  // After a login reply has filled the role: the tutorial's plot player while the tutorial is
  // the current task, otherwise the main screen.
  static void enterGame();
};

}  // namespace cc::vyx::velisse::utils
