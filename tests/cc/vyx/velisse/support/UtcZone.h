#pragma once

#include <cstdlib>
#include <ctime>
#include <string>

namespace velisse_test {

// Local time in UTC while it lives; the zone it found is put back when it goes.
class UtcZone {
 public:
  UtcZone() : had_(std::getenv("TZ") != nullptr), old_(had_ ? std::getenv("TZ") : "") {
    setenv("TZ", "UTC", 1);
    tzset();
  }
  ~UtcZone() {
    if (had_)
      setenv("TZ", old_.c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  UtcZone(const UtcZone&) = delete;
  UtcZone& operator=(const UtcZone&) = delete;

  // Wall-clock milliseconds of a UTC moment.
  static double ms(int year, int month, int day, int hour, int minute) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    return static_cast<double>(timegm(&t)) * 1000;
  }

 private:
  bool had_;
  std::string old_;
};

}  // namespace velisse_test
