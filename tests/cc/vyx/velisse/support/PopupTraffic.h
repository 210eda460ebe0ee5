#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cc/vyx/velisse/item/kit/AlertTip.h"
#include "cc/vyx/velisse/support/ServerReplies.h"
#include "platform/display/MouseEvent.h"
#include "support/TestServer.h"
#include "vorn/events/RequestEvent.h"
#include "vorn/net/HttpRequest.h"

namespace velisse_test {

// A popup's exchange with the server, over a fixture `Base` that has a started root: replies
// handed to the protocol as the transport delivers them, clicks, and the commands the popups
// sent, read from the log of the local test server that `server()` names.
template <class Base>
class PopupTraffic : public Base {
 protected:
  // The server whose log holds what the popups sent (a test may replace it).
  virtual testsupport::TestServer& server() = 0;

  // A reply as the transport delivers it.
  static void reply(int cmd, const nlohmann::json& body) { velisse_test::reply(cmd, body); }
  static void click(const platform::DisplayObjectPtr& target) { velisse_test::click(target); }
  // Lets every reply of the test server arrive, so a reply handed in later is the last word.
  static void drain() {
    testsupport::runFramesUntil(
        [] { return vorn::net::HttpRequest::getInstance()->inFlight() == 0; });
  }
  // The fields of every command sent so far with that show id (the transport left idle).
  std::vector<std::map<std::string, std::string>> sent(int cmd) {
    drain();
    std::vector<std::map<std::string, std::string>> out;
    for (const auto& r : server().requests()) {
      std::map<std::string, std::string> fields;
      for (const auto& f : r["fields"]) fields[f[0]] = f[1];
      if (fields["showId"] == std::to_string(cmd)) out.push_back(fields);
    }
    return out;
  }

  // What the popup layer holds of class T, bottom first.
  template <class T>
  std::vector<std::shared_ptr<T>> onPopupLayer() const {
    std::vector<std::shared_ptr<T>> found;
    auto layer = this->root->popupLayer();
    for (int i = 0; i < layer->numChildren(); ++i)
      if (auto t = std::dynamic_pointer_cast<T>(layer->getChildAt(i))) found.push_back(t);
    return found;
  }
  // What the message boxes on the popup layer say, bottom first.
  std::vector<std::string> boxTexts() const {
    std::vector<std::string> found;
    for (const auto& box : onPopupLayer<cc::vyx::velisse::item::AlertTip>())
      found.push_back(cc::vyx::velisse::item::AlertTip::textOf(box->data(), "text"));
    return found;
  }
};

}  // namespace velisse_test
