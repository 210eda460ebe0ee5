#include "vorn/net/Request.h"

#include "vorn/events/RequestEvent.h"

namespace vorn::net {

namespace {
// What a load reports; the request passes each on as its own.
constexpr const char* kLoadEvents[] = {"open", "progress", "httpStatus", "complete", "ioError"};
}  // namespace

Request::Request(std::int32_t cmd, std::optional<platform::URLRequest> request, std::int32_t t)
    : cmd_(cmd), request_(std::move(request)), t_(t) {
  if (request_) startLoad();
}

Request::~Request() {
  stopTimer();
  stopLoad();
}

void Request::startLoad() {
  sent_ = true;
  loader_ = std::make_shared<platform::URLLoader>();
  // The loader belongs to this request and is silenced before the request goes, so a plain
  // pointer is safe here; the handler holds the request for the length of its dispatch.
  loaderListener_ = platform::makeListener([this](platform::Event& event) { forward(event); });
  for (const char* type : kLoadEvents) loader_->addEventListener(type, loaderListener_);
  loader_->load(*request_);
}

void Request::request() {
  if (!time_) {
    time_ = std::make_shared<platform::Timer>(t_, 1);
    timerListener_ = platform::makeListener([this](platform::Event&) { onTimeout(); });
    time_->addEventListener(platform::TimerEvent::TIMER, timerListener_);
    time_->start();
  }
  if (request_ && !sent_) startLoad();
}

void Request::forward(platform::Event& event) {
  auto hold = weak_from_this().lock();
  if (event.type() == platform::Event::COMPLETE && loader_) data_ = loader_->text();
  dispatchEvent(event);
}

void Request::onTimeout() {
  auto hold = weak_from_this().lock();
  stopTimer();
  platform::Event timeout(events::RequestEvent::REQUEST_TIMEOUT);
  dispatchEvent(timeout);
}

void Request::stopTimer() {
  if (!time_) return;
  auto timer = std::move(time_);
  timer->removeEventListener(platform::TimerEvent::TIMER, timerListener_);
  timer->stop();
  timerListener_.reset();
}

void Request::stopLoad() {
  if (!loader_) return;
  auto loader = std::move(loader_);
  for (const char* type : kLoadEvents) loader->removeEventListener(type, loaderListener_);
  loader->close();
  loaderListener_.reset();
}

void Request::dispose() {
  auto hold = weak_from_this().lock();
  request_.reset();
  data_.clear();
  stopLoad();
  stopTimer();
  EventDispatcher::dispose();
}

}  // namespace vorn::net
