#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <string>

#include "cc/vyx/velisse/Common.h"

namespace cc::vyx::velisse {

namespace {

std::string lowerAscii(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

void replaceFirst(std::string& text, std::string_view what, const std::string& with) {
  auto at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
}

// The duration rule every duration text shares: whole seconds, never negative.
std::int64_t seconds(std::int64_t time, std::string_view type) {
  std::int64_t value = std::max<std::int64_t>(time, 0);
  std::string unit = lowerAscii(type);
  return unit == "h"    ? value * 3600
         : unit == "m"  ? value * 60
         : unit == "ms" ? value / 1000
                        : value;
}

}  // namespace

std::string Common::getNum(std::int32_t n) {
  return n > 9 ? std::to_string(n) : "0" + std::to_string(n);
}

std::string Common::getTime(std::int64_t time, std::string_view type, std::string_view style,
                            bool isnum) {
  std::int64_t total = seconds(time, type);
  auto write = [isnum](std::int64_t v) {
    // Durations fit in 32 bits wherever the game formats one; the hours of a larger one are
    // written whole rather than wrapped.
    if (isnum && v <= 9) return getNum(static_cast<std::int32_t>(v));
    return std::to_string(v);
  };
  std::string out = lowerAscii(style);
  replaceFirst(out, "hh", write(total / 3600));
  replaceFirst(out, "mm", write((total / 60) % 60));
  replaceFirst(out, "ss", write(total % 60));
  return out;
}

std::string Common::getTime3(std::int64_t time, std::string_view type) {
  std::int64_t total = seconds(time, type);
  if (total >= 3600) return std::to_string(total / 3600) + "小时";
  if (total >= 60) return std::to_string(total / 60) + "分";
  if (total >= 1) return std::to_string(total) + "秒";
  return "";
}

std::string Common::getTenThousand(std::int32_t value) {
  if (value >= 10000) return std::to_string(value / 10000) + "万";
  return std::to_string(value);
}

std::string Common::getEndTime(double epochMs) {
  // Past about 270 million years the seconds would not fit the calendar the system keeps.
  if (!std::isfinite(epochMs) || std::fabs(epochMs) > 8.64e18) return "";
  // Whole seconds toward minus infinity, so a moment before 1970 keeps its minute.
  auto seconds = static_cast<std::time_t>(std::floor(epochMs / 1000));
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return "";
  return std::to_string(local.tm_mon + 1) + getConfigValue("ui", "MONTH", "value") +
         std::to_string(local.tm_mday) + getConfigValue("ui", "DATE", "value") + " " +
         getNum(local.tm_hour) + ":" + getNum(local.tm_min);
}

}  // namespace cc::vyx::velisse
