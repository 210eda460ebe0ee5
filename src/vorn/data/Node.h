#pragma once

#include <memory>
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Value.h"
#include "vorn/core/basic/IObject.h"

namespace vorn::data {

// A node of a doubly linked list held through its last node: `prev` owns, `next` does not.
class Node : public platform::Object, public core::basic::IObject {
 public:
  // Links `prev` forward to the new node when it is given.
  static std::shared_ptr<Node> create(platform::Value data,
                                      const std::shared_ptr<Node>& prev = nullptr);

  explicit Node(platform::Value data) : data(std::move(data)) {}

  std::string className() const override { return "vorn.data::Node"; }

  std::shared_ptr<Node> prev;
  std::weak_ptr<Node> next;
  bool off = false;
  platform::Value data;

  // Unlinks the node from both neighbours (which are not joined to each other) and drops its
  // data.
  void dispose() override;
};

using NodePtr = std::shared_ptr<Node>;

}  // namespace vorn::data
