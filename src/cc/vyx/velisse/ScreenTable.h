#pragma once

#include <string>
#include <vector>

namespace cc::vyx::velisse {

// What each screen id opens: a root screen on the application layer, a popup on the popup layer,
// nothing, or (the job story id) only the closing of the open popup. Classes are named by their
// qualified names and made through the class registry.
class ScreenTable {
 public:
  enum class Kind { Nothing, Root, Popup, CloseOnly };
  enum class Transition { None, ZoomIn, ZoomOut };

  // How a popup opens in one direction.
  struct PopupMode {
    // A back step brings the hidden previous popup of the same class back, if it is still open.
    bool restore = false;
    // The current id is appended to the history.
    bool push = true;
    // The open popup is hidden and kept instead of closed.
    bool stack = false;
  };

  struct Entry {
    Kind kind = Kind::Nothing;
    std::string className;
    // Root screens: pushed on the history (child screens) instead of restarting it.
    bool child = false;
    Transition forward = Transition::None;
    Transition back = Transition::None;
    // Popups.
    PopupMode forwardMode;
    PopupMode backMode;
  };

  ScreenTable() = delete;

  // The entry of a screen id; null for an id without one.
  static const Entry* find(int id);
  // Every screen id the table has an entry for, in ascending order.
  static std::vector<int> ids();

  // Qualified names of the root screens and popups that the table opens.
  static std::string rootName(const std::string& simpleName);
  static std::string popupName(const std::string& simpleName);
};

}  // namespace cc::vyx::velisse
