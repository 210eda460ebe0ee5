/*
 * Checks the process-wide registry of named data and the ownership rules of linked nodes. The
 * first add under a name wins and set replaces it, so the order of registration matters until
 * dispose(true) starts a new registry. A node owns its predecessor but only watches its successor,
 * so a chain lives as long as its last node is held.
 */
#include "vorn/data/DataManager.h"

#include <gtest/gtest.h>

#include "vorn/data/Config.h"
#include "vorn/data/Node.h"

using platform::Value;
using vorn::data::Config;
using vorn::data::DataManager;
using vorn::data::Node;

TEST(DataManager, FirstRegistrationUnderANameWins) {
  // Entries outlive a single test, so the registry is emptied before names are claimed.
  DataManager::dispose(true);
  auto first = std::make_shared<Config>();
  auto second = std::make_shared<Config>();
  EXPECT_TRUE(DataManager::add("ui", first));
  EXPECT_FALSE(DataManager::add("ui", second));
  EXPECT_FALSE(DataManager::add("nothing", Value()));
  EXPECT_EQ(DataManager::get("ui").as<Config>(), first);
  EXPECT_TRUE(DataManager::set("ui", second));
  EXPECT_EQ(DataManager::get("ui").as<Config>(), second);
  EXPECT_TRUE(DataManager::contains("ui"));
  EXPECT_TRUE(DataManager::remove("ui"));
  EXPECT_FALSE(DataManager::contains("ui"));
}

TEST(DataManager, DisposeStartsANewEmptyRegistry) {
  DataManager::dispose(true);
  auto before = DataManager::getInstance();
  DataManager::add("ui", std::make_shared<Config>());
  DataManager::dispose(false);
  EXPECT_TRUE(DataManager::contains("ui"));
  DataManager::dispose(true);
  EXPECT_FALSE(DataManager::contains("ui"));
  EXPECT_NE(DataManager::getInstance(), before);
}

TEST(Node, LinksBackwardOwningAndForwardWeakly) {
  auto first = Node::create("a");
  auto second = Node::create("b", first);
  EXPECT_FALSE(first->off);
  EXPECT_EQ(second->prev, first);
  EXPECT_EQ(first->next.lock(), second);

  // The list is held through its last node.
  std::weak_ptr<Node> watchFirst = first;
  first.reset();
  // Only second's prev link still owns the first node.
  EXPECT_FALSE(watchFirst.expired());

  auto third = Node::create("c", second);
  // Dispose clears the links on both sides, so third does not inherit first as its predecessor.
  second->dispose();
  EXPECT_TRUE(second->prev == nullptr);
  EXPECT_TRUE(second->next.expired());
  EXPECT_TRUE(second->data.isNull());
  EXPECT_TRUE(third->prev == nullptr);
  // The first node lost its only owner, and its neighbours were not joined.
  EXPECT_TRUE(watchFirst.expired());
}
