#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Event.h"
#include "vorn/ad/Ad.h"
#include "vorn/net/Request.h"

namespace vorn::ad {

// Install attribution for the Domob network: one verification GET to the game's own ad server,
// "<adsrv>check.jsp?appId=..&mac=..&ifa=..&source=domob&flag=0", with the values URL-encoded and
// the hardware address sent only as its MD5 digest. The reply is not interpreted; completion, an
// IO error and the 30000 ms time-out each end the attribution (dispose). Nothing is sent when the
// hashed address or the advertising identifier is empty.
//
// No postback to the network is sent: it would need a network signing key built into the
// application, and nothing in the game acts on the verification's reply.
//
// While the verification runs the object keeps itself alive, so a caller may let it go.
class DomobAd : public Ad {
 public:
  static constexpr std::int32_t kVerifyTimeout = 30000;

  // `adsrv` is the ad server's base URL from the settings (ending in "/").
  explicit DomobAd(std::string adsrv);
  ~DomobAd() override;

  // appId, udid, MAC, IDFA, oid and signing key, in this order; missing values are empty.
  void register_(const std::vector<std::string>& value) override;
  void request() override;
  void dispose() override;

  const std::string& appid() const { return appid_; }
  // The MD5 digest of the registered hardware address, or "" when none was given.
  const std::string& mac() const { return mac_; }
  const std::string& ifa() const { return ifa_; }
  const std::string& sign() const { return sign_; }
  // The verification URL built from the registered values.
  std::string verifyUrl() const;
  bool verifying() const { return verify_ != nullptr; }

 protected:
  void serverVerify() override;

 private:
  void onVerifyEnd();
  void releaseVerify();

  std::string adsrv_;
  std::string appid_;
  std::string udid_;
  std::string mac_;
  std::string ifa_;
  std::string oid_;
  std::string key_;
  std::string sign_;

  net::RequestPtr verify_;
  platform::Listener verifyListener_;
  std::shared_ptr<DomobAd> keepAlive_;
};

}  // namespace vorn::ad
