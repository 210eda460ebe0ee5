/*
 * Each operation passes its own qualified name as fixed text to FacadeCalls::record and returns;
 * no state is held here, so no call depends on another.
 */
#include "cc/vyx/velisse/utils/Nd91Util.h"

#include "cc/vyx/velisse/utils/FacadeCalls.h"

namespace cc::vyx::velisse::utils {

void Nd91Util::login() {
  FacadeCalls::record("Nd91Util.login");
}

void Nd91Util::platform() {
  FacadeCalls::record("Nd91Util.platform");
}

void Nd91Util::pause() {
  FacadeCalls::record("Nd91Util.pause");
}

void Nd91Util::showToolBar() {
  FacadeCalls::record("Nd91Util.showToolBar");
}

void Nd91Util::hideToolBar() {
  FacadeCalls::record("Nd91Util.hideToolBar");
}

}  // namespace cc::vyx::velisse::utils
