#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace platform {

// What the platform tells the application about itself, the device and its screen.
//
// On Linux the manufacturer and version text name Linux; VELISSE_MANUFACTURER and
// VELISSE_VERSION replace them (so a version holding "IOS" or "AND" takes the phone branches),
// as VELISSE_OS, VELISSE_DEBUGGER and VELISSE_LANGUAGE replace their facts.
class PlatformFacts {
 public:
  struct Capabilities {
    bool hasAudio = false;
    bool hasAccessibility = false;
    bool hasAudioEncoder = false;
    std::string cpuArchitecture;
    bool avHardwareDisable = false;
    bool hasEmbeddedVideo = false;
    std::string maxLevelIDC;
    bool hasIME = false;
    bool hasMP3 = false;
    bool hasPrinting = false;
    std::string hostType;
    bool hasStreamingAudio = false;
    bool hasScreenBroadcast = false;
    bool hasScreenPlayback = false;
    bool hasStreamingVideo = false;
    bool hasTLS = false;
    bool hasVideoEncoder = false;
    bool embeddedInDocumentViewer = false;
  };

  static PlatformFacts& instance();

  // Words separated by blanks; the last word names the device model.
  std::string osDescription() const;
  std::string manufacturer() const;
  std::string version() const;
  bool isDebugger() const;
  // "lang" or "lang-REGION" (such as "zh-CN") from the locale settings; "en" when none is set.
  std::string language() const;
  std::string touchscreenType() const;

  // The screen as the display reported it (setScreen), else as SDL sees it, else 0 by 0.
  int screenResolutionX() const;
  int screenResolutionY() const;
  // 72 when the screen does not say.
  double screenDPI() const;
  double pixelAspectRatio() const { return 1.0; }
  std::string screenColor() const { return "color"; }
  void setScreen(int width, int height, double dpi);

  Capabilities capabilities() const;
  // The facts as URL-encoded "key=value" pairs joined by "&", ending with "&DP=" and the DPI.
  std::string capabilityText() const;

  // Bytes of memory the process has in use (its resident set).
  std::uint64_t memoryInUse() const;

  // Parameters the application was launched with ("name=value" arguments).
  void setLaunchParameters(std::map<std::string, std::string> parameters);
  static std::map<std::string, std::string> parseArguments(int argc, const char* const* argv);
  std::optional<std::string> launchParameter(const std::string& name) const;

 private:
  PlatformFacts() = default;
  std::map<std::string, std::string> launchParameters_;
  int screenWidth_ = 0;
  int screenHeight_ = 0;
  double screenDpi_ = 0;
};

}  // namespace platform
