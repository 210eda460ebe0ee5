#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "vorn/display/IApp.h"

namespace vorn::system {

// The framework's one place for the application root, the language and the frame rate to return
// to, and the answers to questions about the platform, the screen, memory, the clocks and where
// a relative path lies.
class System {
 public:
  System() = delete;

  // Device families, tried in this order by device(): the specific models before the bare family
  // names.
  static constexpr const char* IPHONE_1G = "iPhone1,1";
  static constexpr const char* IPHONE_3G = "iPhone1";
  static constexpr const char* IPHONE_3GS = "iPhone2";
  static constexpr const char* IPHONE_4 = "iPhone3";
  static constexpr const char* IPHONE_4S = "iPhone4";
  static constexpr const char* IPHONE_5PLUS = "iPhone";
  static constexpr const char* TOUCH_1G = "iPod1,1";
  static constexpr const char* TOUCH_2G = "iPod2,1";
  static constexpr const char* TOUCH_3G = "iPod3,1";
  static constexpr const char* TOUCH_4G = "iPod4,1";
  static constexpr const char* TOUCH_5PLUS = "iPod";
  static constexpr const char* IPAD_1 = "iPad1";
  static constexpr const char* IPAD_2 = "iPad2";
  static constexpr const char* IPAD_3 = "iPad3";
  static constexpr const char* IPAD_4PLUS = "iPad";
  static constexpr const char* UNKNOWN = "unknown";

  static constexpr int kStartFrameRate = 24;

  // Root and start-up ---------------------------------------------------------------------
  // Once per process: remembers the root (not owned: the stage holds it), takes the stage's
  // frame rate and the platform's language, and starts the game clock. Later calls are ignored.
  static void initialize(const std::shared_ptr<display::IApp>& value);
  static bool initialized();
  // The root, or nothing before start-up.
  static std::shared_ptr<display::IApp> app();
  // Back to the state before start-up (a fresh process, for tests).
  static void reset();

  // Platform description ------------------------------------------------------------------
  // Every word of the operating-system description but the last, joined without blanks.
  static std::string system();
  // The device family of the description's last word, or that word itself.
  static std::string device();
  // Manufacturer, version and debugger flag joined by blanks; the version holds "IOS" on iOS
  // and "AND" on Android.
  static std::string SVD();
  static std::string ver();
  static bool isDebuger();
  static const std::optional<std::string>& language();
  static void setLanguage(std::string value);
  static std::string touchscreenType();
  // A launch parameter; nothing when there is no root or no such parameter.
  static std::optional<std::string> getValue(const std::string& value);

  // Screen --------------------------------------------------------------------------------
  static double DPI();
  // The full-screen width in density-independent units.
  static double DPW();
  // The full-screen width in inches.
  static double WIDE();
  static std::string R();
  static double RX();
  static double RY();
  static double AR();
  static std::string COLOR();

  // Capability flags, read at the moment of asking ----------------------------------------
  static bool A();
  static bool ACC();
  static bool AE();
  static std::string ARCH();
  static bool AVD();
  static bool EV();
  static std::string IDC();
  static bool IME();
  static bool MP3();
  static bool PR();
  static std::string PT();
  static bool SA();
  static bool SB();
  static bool SP();
  static bool SV();
  static bool TLS();
  static bool VE();
  static bool isEmbeddedInAcrobat();

  // Memory, time and paths ----------------------------------------------------------------
  // Memory in use: bytes for "B", kilobytes for "KB", megabytes for "MB"; bytes otherwise.
  static double getMemory(std::string_view type = "KB");
  static int frameRate();
  static void setFrameRate(int value);
  // Milliseconds since 1970-01-01 00:00 UTC.
  static double timer();
  // Milliseconds since the game clock started.
  static double gameTimer();
  // "{lang}" replaced; type 1: the storage copy when it exists, else the application file;
  // type 2: the storage file; other types: the replaced text itself. Files are given as native
  // paths (sys on iOS) or URLs. A path that would leave its folder gives "".
  static std::string getPath(std::string_view value, int type = 0, bool sys = true);

  // The number after "DP=" in a capability text, up to the next "&"; NaN when there is none.
  static double dpiOf(std::string_view capabilityText);
};

}  // namespace vorn::system
