#include "cc/vyx/velisse/Command.h"

namespace cc::vyx::velisse {

namespace {

std::weak_ptr<INavigator>& navigatorLink() {
  static std::weak_ptr<INavigator> link;
  return link;
}

}  // namespace

void Command::setNavigator(std::weak_ptr<INavigator> navigator) {
  navigatorLink() = std::move(navigator);
}

std::shared_ptr<INavigator> Command::navigator() {
  return navigatorLink().lock();
}

}  // namespace cc::vyx::velisse
