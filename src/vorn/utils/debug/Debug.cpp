/*
 * Routes diagnostic text through masking and then, as the flag bits allow, to the trace or the
 * screen, to the local connection and finally into an exception. The static entry points fetch the
 * single instance and run its steps in that order. Flags and the field factory live in
 * function-local statics outside the instance, so they can be set before it exists and survive its
 * disposal. On screen, show() fills a layer with fields, stack() lays them out and placeLayer()
 * attaches the layer to the stage.
 */
#include "vorn/utils/debug/Debug.h"

#include <stdexcept>

#include "platform/core/StatusEvent.h"
#include "platform/core/Trace.h"
#include "platform/display/Stage.h"
#include "platform/io/LocalConnection.h"
#include "vorn/system/System.h"
#include "vorn/utils/debug/DebugField.h"
#include "vorn/utils/debug/SecretMask.h"

namespace vorn::utils::debug {

namespace {

constexpr double kMargin = 2;
constexpr double kGap = 1;

std::uint32_t& flagBits() {
  static std::uint32_t bits = 0;
  return bits;
}

IDebugField::Factory& fieldFactory() {
  static IDebugField::Factory factory;
  return factory;
}

}  // namespace

Debug::Debug() : Singleton(typeid(Debug), "vorn.utils.debug::Debug") {
  // SEND may already be set before the instance exists; when it is set later, send() opens the
  // connection instead.
  if (sended()) openConnection();
}

Debug::~Debug() {
  if (lct_) lct_->close();
  if (debug_) {
    if (auto parent = debug_->parent()) parent->removeChild(debug_);
  }
}

// Flags --------------------------------------------------------------------------------------

std::uint32_t Debug::flags() {
  return flagBits();
}

void Debug::setFlags(std::uint32_t value) {
  flagBits() = value;
}

void Debug::setBit(std::uint32_t bit, bool on) {
  setFlags(on ? (flags() | bit) : (flags() & ~bit));
}

void Debug::setFieldFactory(IDebugField::Factory factory) {
  fieldFactory() = std::move(factory);
}

// The static entry points --------------------------------------------------------------------

std::string Debug::textOf(const platform::Value& data) {
  return SecretMask::apply(data.toString());
}

std::string Debug::textOf(const platform::Bytes& data) {
  return SecretMask::apply(std::string(data.begin(), data.end()));
}

void Debug::print(const platform::Value& data) {
  auto channel = getInstance();
  std::string text = textOf(data);
  channel->trace(text, false);
  channel->send(data);
  // Raising comes last because it may throw: by then the text has already been traced and sent.
  channel->raise(text);
}

void Debug::print(const platform::Bytes& data) {
  auto channel = getInstance();
  std::string text = textOf(data);
  channel->trace(text, false);
  channel->send(data);
  channel->raise(text);
}

void Debug::println(const platform::Value& data) {
  auto channel = getInstance();
  std::string text = textOf(data);
  channel->trace(text, true);
  channel->send(data);
  channel->raise(text);
}

void Debug::println(const platform::Bytes& data) {
  auto channel = getInstance();
  std::string text = textOf(data);
  channel->trace(text, true);
  channel->send(data);
  channel->raise(text);
}

void Debug::error(const platform::Value& data) {
  getInstance()->raise(textOf(data));
}

// The steps ----------------------------------------------------------------------------------

void Debug::trace(const std::string& text, bool ln) {
  // This step can be called directly with raw text, so it masks again; text already masked, such
  // as pwd=***, comes out unchanged.
  std::string safe = SecretMask::apply(text);
  bool debugger = system::System::isDebuger();
  if (showed() && !debugger) show(safe, ln);
  if (traceed() && debugger) platform::Trace::write(safe);
}

void Debug::send(const platform::Value& data) {
  // A value that is not a string is dropped silently, even with SEND set.
  if (!sended() || !data.isString()) return;
  openConnection();
  lct_->send(CONNECTION, SEND_STRING, std::string_view(SecretMask::apply(data.toString())));
}

void Debug::send(const platform::Bytes& data) {
  if (!sended()) return;
  openConnection();
  // A form in bytes carries its fields as plainly as a text line does.
  std::string masked = textOf(data);
  // The masked copy may differ in length from the input: the 10 bytes of pwd=secret go out as the
  // 7 of pwd=***.
  lct_->send(CONNECTION, SEND_BYTES, platform::Bytes(masked.begin(), masked.end()));
}

void Debug::raise(const std::string& text) {
  if (errored()) throw std::runtime_error(SecretMask::apply(text));
}

void Debug::openConnection() {
  if (lct_) return;
  lct_ = std::make_shared<platform::LocalConnection>();
  // The listener captures nothing, so it does not keep this object alive, and it writes to the
  // trace directly, whatever the flags say.
  lct_->addEventListener(platform::StatusEvent::STATUS, platform::makeListener([](auto& e) {
                           auto& status = static_cast<platform::StatusEvent&>(e);
                           if (status.level() == platform::StatusEvent::LEVEL_ERROR)
                             platform::Trace::write("Debug: sending to _debug failed");
                           else
                             platform::Trace::write("Debug: sent to _debug");
                         }));
}

// On screen ----------------------------------------------------------------------------------

std::shared_ptr<platform::Sprite> Debug::debug() {
  if (!debug_) {
    debug_ = std::make_shared<platform::Sprite>();
    debug_->setName("debug");
    debug_->setMouseEnabled(false);
    debug_->setMouseChildren(false);
    // The header must stay at index 0, because show() evicts from index 1.
    fields_.push_back(makeField(HEADER));
    debug_->addChild(fields_.back()->display());
  }
  return debug_;
}

std::shared_ptr<IDebugField> Debug::makeField(std::string_view text) {
  IDebugField::Style style;
  // The width is read once, when the field is made; without an application it stays 0.
  if (auto root = system::System::app()) style.width = root->width();
  auto field = fieldFactory() ? fieldFactory()(style) : DebugField::create(style);
  auto display = field->display();
  display->setX(kMargin);
  field->setText(text);
  return field;
}

void Debug::show(const std::string& text, bool ln) {
  auto layer = debug();
  // The first text has no current field to append to, so it starts one even when ln is false.
  if (ln || !showtext_) {
    showtext_ = makeField(text);
    fields_.push_back(showtext_);
    layer->addChild(showtext_->display());
  } else {
    showtext_->appendText("\n" + text);
  }
  // The header counts too: a 31st entry pushes out index 1, leaving the header and 29 texts. The
  // local pointer keeps the evicted field alive for removeChild().
  if (static_cast<int>(fields_.size()) > kMaxFields) {
    auto oldest = fields_[1];
    fields_.erase(fields_.begin() + 1);
    layer->removeChild(oldest->display());
    if (oldest == showtext_) showtext_.reset();
  }
  stack();
  placeLayer();
}

void Debug::stack() {
  // With heights of 15, the fields land at y = 2, 18, 34. Appended text changes a height, so the
  // whole column is laid out again.
  double y = kMargin;
  for (const auto& field : fields_) {
    field->display()->setY(y);
    y += field->fieldHeight() + kGap;
  }
}

void Debug::placeLayer() {
  if (fields_.empty()) {
    if (auto parent = debug_->parent()) parent->removeChild(debug_);
    return;
  }
  if (debug_->stage()) return;
  auto root = system::System::app();
  auto stage = root ? root->stage() : nullptr;
  // Without a stage the layer stays detached but keeps its fields, and the next show() tries
  // again.
  if (stage) stage->addChild(debug_);
}

void Debug::dispose() {
  if (lct_) {
    lct_->close();
    lct_.reset();
  }
  if (debug_) {
    if (auto parent = debug_->parent()) parent->removeChild(debug_);
  }
  // Must come last: it gives up the registry's reference, which may be the final one to this
  // object.
  Singleton::dispose();
}

}  // namespace vorn::utils::debug
