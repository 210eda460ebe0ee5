#include "cc/vyx/velisse/utils/AdUtil.h"

#include <memory>
#include <string>
#include <typeindex>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/utils/getIDFA.h"
#include "cc/vyx/velisse/utils/getNetwordInfoMac.h"
#include "vorn/ad/DomobAd.h"

namespace cc::vyx::velisse::utils {

void AdUtil::request() {
  std::string mac = getNetwordInfoMac();
  std::string idfa = getIDFA();
  // One client lives at a time; a raise while it waits registers nothing more.
  if (vorn::ad::Ad::isLive(std::type_index(typeid(vorn::ad::DomobAd)))) return;
  auto ad = std::make_shared<vorn::ad::DomobAd>(Common::adsrv);
  // The signing key only signs a postback this client never sends, so none is configured.
  ad->register_({std::to_string(Common::appid), "", mac, idfa, "", ""});
  ad->request();
}

}  // namespace cc::vyx::velisse::utils
