/*
 * Checks that a class derived from Singleton has one live instance at a time. The base constructor
 * claims a slot keyed by the class's type and throws when it is taken, whether the instance came
 * from getInstance or was built directly. Disposing or destroying the instance frees the slot, so
 * tests clean up their probes for the ones that follow.
 */
#include "vorn/utils/design/Singleton.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "vorn/data/DataManager.h"

namespace {

class Probe : public vorn::utils::design::Singleton {
 public:
  Probe() : Singleton(typeid(Probe), "vorn.test::Probe") {}
};

class Other : public vorn::utils::design::Singleton {
 public:
  Other() : Singleton(typeid(Other), "vorn.test::Other") {}
};

// Returns the message of the logic error, or an empty string when construction succeeded.
std::string refusal(const std::function<void()>& construct) {
  try {
    construct();
  } catch (const std::logic_error& e) {
    return e.what();
  }
  return "";
}

}  // namespace

TEST(Singleton, OneInstancePerClassUntilDisposed) {
  auto a = vorn::utils::design::Singleton::getInstance<Probe>();
  EXPECT_EQ(a, vorn::utils::design::Singleton::getInstance<Probe>());
  // The message is the class name directly followed by the fixed text, with no space between.
  EXPECT_EQ(refusal([] { std::make_shared<Probe>(); }), "vorn.test::Probeis only");
  // Another class has its own slot.
  auto other = vorn::utils::design::Singleton::getInstance<Other>();
  EXPECT_NE(static_cast<void*>(other.get()), static_cast<void*>(a.get()));

  a->dispose();
  auto b = vorn::utils::design::Singleton::getInstance<Probe>();
  // The disposed instance is still held by a, so differing addresses prove that a new object was
  // made.
  EXPECT_NE(a, b);
  b->dispose();
  other->dispose();
}

TEST(Singleton, MessageNamesTheQualifiedClass) {
  // Fills the slot first; without it the construction below would succeed.
  auto registry = vorn::data::DataManager::getInstance();
  EXPECT_EQ(refusal([] { std::make_shared<vorn::data::DataManager>(); }),
            "vorn.data::DataManageris only");
  EXPECT_EQ(registry->className(), "vorn.data::DataManager");
}

TEST(Singleton, DirectlyBuiltInstanceIsTheOneHandedOut) {
  auto direct = std::make_shared<Probe>();
  EXPECT_EQ(vorn::utils::design::Singleton::getInstance<Probe>(), direct);
  direct->dispose();
}

TEST(Singleton, InstanceDroppedWithoutDisposeFreesItsSlot) {
  { auto direct = std::make_shared<Probe>(); }
  // A directly built instance is not kept alive by its slot: it died with the block above, so
  // building another is allowed.
  EXPECT_EQ(refusal([] { std::make_shared<Probe>(); }), "");
}

TEST(Singleton, DisposeDropsTheListeners) {
  auto a = vorn::utils::design::Singleton::getInstance<Probe>();
  a->addEventListener("x", platform::makeListener([](platform::Event&) {}), true);
  a->dispose();
  // The disposed object can still be queried because a holds it.
  EXPECT_FALSE(a->hasEventListener("x"));
}
