#pragma once

#include <functional>

#include "vorn/utils/Class.h"

namespace vorn::utils {

// Hands every class the framework makes known by name (the platform display classes it uses as
// skins, plain values and the framework's own classes) to `add`, bases before the classes that
// extend them.
void registerFrameworkClasses(const std::function<void(const ClassPtr&)>& add);

}  // namespace vorn::utils
