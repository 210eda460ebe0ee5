#pragma once

#include <cstdint>

#include <nlohmann/json.hpp>

#include "platform/display/DisplayObject.h"
#include "platform/display/MouseEvent.h"
#include "vorn/events/RequestEvent.h"
#include "vorn/net/HttpRequest.h"

namespace velisse_test {

// A reply as the transport delivers it, straight to the protocol's central handling.
inline void reply(int cmd, const nlohmann::json& body) {
  vorn::events::RequestEvent event(vorn::events::RequestEvent::COMPLETE,
                                   static_cast<std::uint32_t>(cmd), body.dump());
  vorn::net::HttpRequest::getInstance()->dispatchEvent(event);
}

// A click dispatched on the object itself, where a test means the control rather than a point.
inline void click(const platform::DisplayObjectPtr& target) {
  platform::MouseEvent e(platform::MouseEvent::CLICK);
  target->dispatchEvent(e);
}

}  // namespace velisse_test
