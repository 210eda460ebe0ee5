#pragma once

#include <string>

namespace cc::vyx::velisse::utils {

// The name under which the network-information add-on is looked up.
inline constexpr const char* NETWORK_INFO_ADDON = "cc.vyx.velisse.networkinfo";

// The hardware address of the first network interface named "en0", exactly as the add-on gives
// it; "" when there is no such interface, no add-on, or the add-on fails.
std::string getNetwordInfoMac();

}  // namespace cc::vyx::velisse::utils
