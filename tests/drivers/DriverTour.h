#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "DriverWalk.h"
#include "platform/display/Stage.h"
#include "vorn/ui/containers/View.h"

// The walks the accounts driver plays, as steps of a DriverWalk, every one a tap (or a key)
// through the stage as a player gives it:
// - login: the start-up's logo, update and loading screens (each checked if it comes to rest
//   before it goes), the start screen, quick enter, the tutorial's plot, the main screen;
// - tour: the login walk, and on the start screen before quick enter the server choice and an
//   account login with a wrong password; then from the main screen every button it offers: the
//   top bar's cash and energy counters, the side buttons, the menu's entries (the girl info
//   screen with its rename dialog, the friend list with adding a friend and the requests, help,
//   binding, and every other screen of the menu), then those the feature level that
//   opens the whole menu adds (the daily star's screen among the side buttons), each button
//   once, and the quit dialog of the Back key. Each popup or screen opened is checked, then
//   closed as a player closes it.
class DriverTour {
 public:
  // `atMain` runs once the main screen is first checked (the dump, the login line).
  static void login(DriverWalk& walk, const std::shared_ptr<platform::Stage>& stage,
                    const std::function<void()>& atMain);
  static void tour(DriverWalk& walk, const std::shared_ptr<platform::Stage>& stage,
                   const std::function<void()>& atMain);

 private:
  static void startScreen(DriverWalk& walk, const std::weak_ptr<platform::Stage>& stage);
  static void quickEnter(DriverWalk& walk, const std::weak_ptr<platform::Stage>& stage,
                         const std::function<void()>& atMain);
  static void serverChoiceAndWrongLogin(DriverWalk& walk,
                                        const std::weak_ptr<platform::Stage>& stage);
  // The screens a tour has opened (or means to): each button's once.
  using Visited = std::set<std::string>;

  static void mainScreenButtons(DriverWalk& walk, const std::weak_ptr<platform::Stage>& stage,
                                Visited& visited);
  static void sideButton(DriverWalk& walk, const std::weak_ptr<platform::Stage>& stage,
                         const std::string& screen,
                         std::function<platform::DisplayObjectPtr()> button);
  static void menuEntries(DriverWalk& walk, const std::weak_ptr<platform::Stage>& stage,
                          Visited& visited);
  static void girlInfo(DriverWalk& walk, const std::weak_ptr<platform::Stage>& stage);
  static void friends(DriverWalk& walk, const std::weak_ptr<platform::Stage>& stage);
  static void quitDialog(DriverWalk& walk, const std::weak_ptr<platform::Stage>& stage);
};
