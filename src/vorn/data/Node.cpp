#include "vorn/data/Node.h"

namespace vorn::data {

std::shared_ptr<Node> Node::create(platform::Value data, const std::shared_ptr<Node>& prev) {
  auto node = std::make_shared<Node>(std::move(data));
  if (prev) {
    prev->next = node;
    node->prev = prev;
  }
  return node;
}

void Node::dispose() {
  auto self = as<Node>();  // a neighbour may hold the last reference to this node
  if (prev && !prev->next.expired()) prev->next.reset();
  if (auto after = next.lock(); after && after->prev) after->prev.reset();
  prev.reset();
  next.reset();
  data = platform::Value();
}

}  // namespace vorn::data
