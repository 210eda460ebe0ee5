/*
 * Rewrites language placeholders in one pass from left to right, copying the text between them
 * unchanged.
 */
#include "vorn/utils/ReplaceUtil.h"

namespace vorn::utils {

std::string ReplaceUtil::replacePath(std::string_view value, std::string_view language) {
  std::string out;
  out.reserve(value.size());
  std::size_t from = 0;
  for (std::size_t at = value.find(LANG); at != std::string_view::npos;
       at = value.find(LANG, from)) {
    out.append(value.substr(from, at - from));
    out.append(language);
    out.push_back('/');
    // Skips the whole run, so "ui/{lang}{lang}a.png" with "en" gives "ui/en/a.png".
    from = at;
    while (value.substr(from, LANG.size()) == LANG) from += LANG.size();
  }
  out.append(value.substr(from));
  return out;
}

}  // namespace vorn::utils
