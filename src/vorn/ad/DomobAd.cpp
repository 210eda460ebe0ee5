/*
 * Runs one verification request and then disposes itself, whatever the outcome. register_() stores
 * the values that verifyUrl() later reads, so it has to come before request(). serverVerify()
 * starts the request and takes a reference to its own object; any of the three end events leads
 * through onVerifyEnd() to dispose(), which drops the request first and that reference last.
 */
#include "vorn/ad/DomobAd.h"

#include "platform/core/ErrorEvent.h"
#include "platform/io/Md5.h"
#include "platform/io/UrlEncoding.h"
#include "vorn/events/RequestEvent.h"

namespace vorn::ad {

namespace {
// Each ends the verification.
constexpr const char* kVerifyEnds[] = {platform::Event::COMPLETE, platform::ErrorEvent::IO_ERROR,
                                       events::RequestEvent::REQUEST_TIMEOUT};

// Lets register_() accept a list shorter than six values.
std::string valueAt(const std::vector<std::string>& values, std::size_t i) {
  return i < values.size() ? values[i] : std::string();
}
}  // namespace

DomobAd::DomobAd(std::string adsrv)
    : Ad(typeid(DomobAd), "vorn.ad::DomobAd"), adsrv_(std::move(adsrv)) {}

DomobAd::~DomobAd() {
  releaseVerify();
}

void DomobAd::register_(const std::vector<std::string>& value) {
  appid_ = valueAt(value, 0);
  udid_ = valueAt(value, 1);
  mac_ = valueAt(value, 2);
  ifa_ = valueAt(value, 3);
  oid_ = valueAt(value, 4);
  key_ = valueAt(value, 5);
  // Hashed before sign_ is built, so the signature covers the digest. An empty address stays
  // empty, because its digest would not be, and serverVerify() could no longer tell that it is
  // missing.
  if (!mac_.empty()) mac_ = platform::Md5::hex(mac_);
  sign_ =
      platform::Md5::hex(appid_ + "," + udid_ + "," + mac_ + "," + ifa_ + "," + oid_ + "," + key_);
}

std::string DomobAd::verifyUrl() const {
  using platform::UrlEncoding;
  return adsrv_ + "check.jsp?appId=" + UrlEncoding::encodeComponent(appid_) +
         "&mac=" + UrlEncoding::encodeComponent(mac_) +
         "&ifa=" + UrlEncoding::encodeComponent(ifa_) + "&source=domob&flag=0";
}

void DomobAd::request() {
  serverVerify();
}

void DomobAd::serverVerify() {
  // A request made while one is running is ignored.
  if (verify_) return;
  if (mac_.empty() || ifa_.empty()) {
    dispose();
    return;
  }
  // Null when no shared_ptr owns the object; the caller must then keep it alive.
  keepAlive_ = std::static_pointer_cast<DomobAd>(weak_from_this().lock());
  verify_ = std::make_shared<net::Request>(0, platform::URLRequest(verifyUrl()), kVerifyTimeout);
  // The request belongs to this object and is silenced before the object goes.
  verifyListener_ = platform::makeListener([this](platform::Event&) {
    // dispose() drops keepAlive_, which may be the last other reference, so this one holds the
    // object until the handler returns.
    auto hold = weak_from_this().lock();
    onVerifyEnd();
  });
  for (const char* type : kVerifyEnds) verify_->addEventListener(type, verifyListener_);
  verify_->request();
}

void DomobAd::onVerifyEnd() {
  dispose();
}

void DomobAd::releaseVerify() {
  if (!verify_) return;
  // Moved out first, so verify_ is already null and a nested call returns at once.
  auto request = std::move(verify_);
  for (const char* type : kVerifyEnds) request->removeEventListener(type, verifyListener_);
  request->dispose();
  verifyListener_.reset();
}

void DomobAd::dispose() {
  releaseVerify();
  Ad::dispose();
  // Last: this may free the object once the caller's own reference goes.
  auto last = std::move(keepAlive_);
}

}  // namespace vorn::ad
