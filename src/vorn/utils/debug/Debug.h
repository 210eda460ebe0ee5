#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Bytes.h"
#include "platform/core/Value.h"
#include "platform/display/Sprite.h"
#include "vorn/utils/debug/IDebugField.h"
#include "vorn/utils/design/Singleton.h"

namespace platform {
class LocalConnection;
}

namespace vorn::utils::debug {

// The one channel for diagnostic text. Four flag bits choose where a text goes: the developer
// trace (debugger builds), fields drawn over the screen (other builds), the "_debug" local
// connection to a monitoring tool, or an error thrown to the caller. All bits are off in the
// shipped application, so every call is silent.
//
// Every text is passed through SecretMask first: the values of password, key, token and
// signature fields never reach any of the outputs.
class Debug final : public design::Singleton {
 public:
  static constexpr std::uint32_t TRACE = 1;
  static constexpr std::uint32_t SHOW = 2;
  static constexpr std::uint32_t SEND = 4;
  static constexpr std::uint32_t ERROR = 8;

  static constexpr const char* CONNECTION = "_debug";
  static constexpr const char* SEND_STRING = "sendServerString";
  static constexpr const char* SEND_BYTES = "sendServerByteArray";
  static constexpr const char* HEADER = "debug:";
  // Fields on screen at most, the header included.
  static constexpr int kMaxFields = 30;

  Debug();
  ~Debug() override;
  std::string className() const override { return "vorn.utils.debug::Debug"; }

  static std::shared_ptr<Debug> getInstance() { return Singleton::getInstance<Debug>(); }

  // Trace (appending to the current on-screen field), send, then raise, each as its bit says.
  static void print(const platform::Value& data);
  static void print(const platform::Bytes& data);
  // As print, but on screen the text starts a new field.
  static void println(const platform::Value& data);
  static void println(const platform::Bytes& data);
  // Only the raise step: with ERROR set, throws std::runtime_error carrying the text.
  static void error(const platform::Value& data);

  static std::uint32_t flags();
  static void setFlags(std::uint32_t value);
  static bool traceed() { return (flags() & TRACE) != 0; }
  static void setTraceed(bool on) { setBit(TRACE, on); }
  static bool showed() { return (flags() & SHOW) != 0; }
  static void setShowed(bool on) { setBit(SHOW, on); }
  static bool sended() { return (flags() & SEND) != 0; }
  static void setSended(bool on) { setBit(SEND, on); }
  static bool errored() { return (flags() & ERROR) != 0; }
  static void setErrored(bool on) { setBit(ERROR, on); }

  // What makes the on-screen fields (tests observe them through it); an empty factory goes back
  // to the platform text field.
  static void setFieldFactory(IDebugField::Factory factory);

  // The steps.
  void trace(const std::string& text, bool ln = false);
  void send(const platform::Value& data);
  void send(const platform::Bytes& data);
  void raise(const std::string& text);
  void show(const std::string& text, bool ln = false);

  // The on-screen layer (made on first use): over everything, taking no input.
  std::shared_ptr<platform::Sprite> debug();
  const std::vector<std::shared_ptr<IDebugField>>& fields() const { return fields_; }
  bool connectionOpen() const { return lct_ != nullptr; }

  // Closes the connection and takes the layer off the stage.
  void dispose() override;

 private:
  static void setBit(std::uint32_t bit, bool on);
  static std::string textOf(const platform::Value& data);
  static std::string textOf(const platform::Bytes& data);
  void openConnection();
  std::shared_ptr<IDebugField> makeField(std::string_view text);
  void stack();
  void placeLayer();

  std::shared_ptr<platform::LocalConnection> lct_;
  std::shared_ptr<platform::Sprite> debug_;
  std::vector<std::shared_ptr<IDebugField>> fields_;
  std::shared_ptr<IDebugField> showtext_;
};

}  // namespace vorn::utils::debug
