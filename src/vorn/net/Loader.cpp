/*
 * Loads one source at a time, from a URL stream or from a file, and reports both through the same
 * progress, complete and ioError events. load records the source, opens the matching stream and
 * lets repeatLoad start the transfer. Outcomes end in complete or fail, which close the stream and
 * clear the source before dispatching, so a listener can start the next load at once. File reads
 * cannot be recalled, so a generation number tells a current result from an outdated one.
 */
#include "vorn/net/Loader.h"

#include <cmath>
#include <limits>

#include "platform/core/ErrorEvent.h"
#include "platform/core/HTTPStatusEvent.h"
#include "platform/core/ProgressEvent.h"
#include "platform/core/Trace.h"
#include "platform/io/Files.h"
#include "vorn/utils/DateTimer.h"

namespace vorn::net {

namespace {

constexpr const char* kUrlEvents[] = {"open", "progress", "httpStatus", "complete", "ioError"};

// Converting a double outside the int range is undefined, so the value is clamped first: 3e9 gives
// 2147483647. NaN and infinity give 0.
std::int32_t truncated(double v) {
  if (!std::isfinite(v)) return 0;
  if (v >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
  if (v <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(v);
}

}  // namespace

Loader::Loader(const std::string& source) {
  if (!source.empty()) load(source, URL);
}

Loader::~Loader() {
  closeStream();
}

void Loader::load(const std::string& source, const std::string& type, std::uint64_t maxBytes) {
  // Asking again for the source being loaded is ignored. Once it has ended or been closed, source_
  // is empty and the same source can be loaded again.
  if (source.empty() || source == source_) return;
  source_ = source;
  maxBytes_ = maxBytes;
  isLoad_ = false;
  bytesLoaded_ = bytesTotal_ = 0;
  if (!fileData_) fileData_ = std::make_shared<data::FileData>();
  fileData_->setPath(source);
  openStream(type == FILE || type == FILE_ASYNC ? Stream::File : Stream::Url);
  startTime_ = utils::getTimer();
  repeatLoad(type);
}

void Loader::openStream(Stream kind) {
  // A stream of the same kind is kept for the next load. For files there is no stream object, just
  // the mark.
  if (stream_ == kind) return;
  closeStream();
  stream_ = kind;
  if (kind != Stream::Url) return;
  url_ = std::make_shared<platform::URLLoader>();
  // The stream belongs to this loader and is silenced before the loader goes.
  urlListener_ = platform::makeListener([this](platform::Event& e) { onUrlEvent(e); });
  for (const char* type : kUrlEvents) url_->addEventListener(type, urlListener_);
}

void Loader::repeatLoad(const std::string& type) {
  if (stream_ == Stream::None || !fileData_) {
    platform::Trace::write("Error load: no stream is open");
    return;
  }
  // From here on, the result of a file read started earlier no longer matches and is dropped.
  ++generation_;
  if (stream_ == Stream::Url)
    startUrl();
  else
    startFile(type != FILE);
}

void Loader::startUrl() {
  platform::URLRequest request(fileData_->path());
  request.maxBytes = maxBytes_;
  url_->load(request);
}

void Loader::startFile(bool async) {
  std::string place = fileData_->path();
  std::uint64_t generation = generation_;
  std::weak_ptr<char> life = life_;
  auto done = [this, life, generation](std::optional<platform::Bytes> bytes) {
    // life is tested first because the loader may be gone, and reading generation_ would then
    // touch freed memory. A read started at generation 5 is dropped once close() has raised it to
    // 6.
    if (life.expired() || generation != generation_) return;
    auto hold = weak_from_this().lock();
    if (!bytes) {
      platform::ErrorEvent error(platform::ErrorEvent::IO_ERROR, "File not found or too large");
      fail(error);
      return;
    }
    // A file arrives in one piece, so it reports a single progress step with loaded equal to
    // total.
    platform::ProgressEvent progress(platform::ProgressEvent::PROGRESS, bytes->size(),
                                     bytes->size());
    onProgress(bytes->size(), bytes->size(), progress);
    // The progress listener may have closed the loader or begun another load, so both tests are
    // repeated before completing.
    if (life.expired() || generation != generation_) return;
    complete(std::move(*bytes));
  };
  if (async)
    platform::Files::readAsync(place, maxBytes_, std::move(done));
  else
    done(platform::Files::read(place, maxBytes_));
}

void Loader::onUrlEvent(platform::Event& event) {
  auto hold = weak_from_this().lock();
  const std::string& type = event.type();
  if (type == platform::Event::COMPLETE) {
    complete(url_->bytes());
  } else if (type == platform::ErrorEvent::IO_ERROR) {
    fail(event);
  } else if (auto* p = dynamic_cast<platform::ProgressEvent*>(&event)) {
    onProgress(p->bytesLoaded(), p->bytesTotal(), event);
  } else {
    // The clock restarts when the connection opens, leaving the wait before it out of
    // progressTime().
    if (type == platform::Event::OPEN) startTime_ = utils::getTimer();
    dispatchEvent(event);
  }
}

void Loader::onProgress(std::uint64_t loaded, std::uint64_t total, platform::Event& event) {
  // The first total above 0 is kept for the whole load; later reports change just the loaded
  // count.
  if (bytesTotal_ == 0) bytesTotal_ = static_cast<std::uint32_t>(total);
  bytesLoaded_ = static_cast<std::uint32_t>(loaded);
  dispatchEvent(event);
}

void Loader::complete(platform::Bytes bytes) {
  closeStream();
  source_.clear();
  isLoad_ = true;
  // A listener may dispose the loader and reset fileData_, so the record is held here for the
  // clean-up after the event.
  auto record = fileData_;
  record->setData(std::make_shared<const platform::Bytes>(std::move(bytes)));
  platform::Event done(platform::Event::COMPLETE);
  dispatchEvent(done);
  // Listeners take the bytes during the event; the loader does not keep them.
  record->setData(nullptr);
}

void Loader::fail(platform::Event& error) {
  closeStream();
  source_.clear();
  dispatchEvent(error);
}

void Loader::closeStream() {
  ++generation_;
  if (url_) {
    // The stream is moved out and its handlers removed before it is closed, so closing it sends
    // nothing back into this loader.
    auto stream = std::move(url_);
    for (const char* type : kUrlEvents) stream->removeEventListener(type, urlListener_);
    stream->close();
    urlListener_.reset();
  }
  stream_ = Stream::None;
}

void Loader::close() {
  if (isLoad_ || stream_ == Stream::None) return;
  closeStream();
  source_.clear();
}

void Loader::dispose() {
  // Listeners go first, so nothing is reported to them while the rest is torn down.
  removeAllEventListener();
  closeStream();
  source_.clear();
  if (fileData_) fileData_->dispose();
  fileData_.reset();
}

// A fraction, not a value up to 100; with nothing loaded and no total known, 0 / 0 gives NaN.
double Loader::percent() const {
  return static_cast<double>(bytesLoaded()) / static_cast<double>(bytesTotal());
}

std::int32_t Loader::progressTime() const {
  return static_cast<std::int32_t>(utils::getTimer() - startTime_);
}

std::int32_t Loader::progressNeedTime() const {
  double p = percent();
  // Written as a negation so that NaN is caught as well as 0.
  if (!(p > 0)) return 0;
  // Assumes a steady rate: 2000 ms for a quarter leaves 2000 * (4 - 1) = 6000 ms.
  return truncated(progressTime() * (1 / p - 1));
}

}  // namespace vorn::net
