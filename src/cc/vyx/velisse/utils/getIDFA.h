#pragma once

#include <string>

namespace cc::vyx::velisse::utils {

// The name under which the advertising-identifier add-on is looked up.
inline constexpr const char* IDFA_ADDON = "cc.vyx.velisse.idfa";

// The device's advertising identifier from its add-on; "" when the add-on is absent or fails.
std::string getIDFA();

}  // namespace cc::vyx::velisse::utils
