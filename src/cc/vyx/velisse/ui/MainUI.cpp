/*
 * Stacks the root screen from back to front as a plain backdrop, the scene picture, the main view
 * with side buttons and menu, and the top bar. init() creates all these layers before it calls
 * update(), because both side-button layouts also switch the menu's visibility. update() picks one
 * of the two layouts and builds its buttons anew from the player's role. The file-level live
 * pointer lets ui() find the screen; disposal and destruction clear it if it still points to this
 * one.
 */
#include "cc/vyx/velisse/ui/MainUI.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/utils/AssetFile.h"
#include "platform/display/MouseEvent.h"
#include "platform/display/Shape.h"

namespace cc::vyx::velisse::ui {

namespace {

// The left column runs down from 175 in steps of 130 (175, 305, 435), the right one from 165 in
// steps of 140 (165, 305, 445), with its x measured back from the right edge of the stage.
constexpr double LEFT_X = 20;
constexpr double LEFT_Y = 175;
constexpr double LEFT_STEP = 130;
constexpr double RIGHT_INSET = 140;
constexpr double RIGHT_Y = 165;
constexpr double RIGHT_STEP = 140;

// The one live main screen. Not owning: the navigator owns its root screen.
MainUI* live = nullptr;

// Looked up anew on each call, because a login replaces the user's role object.
const data::RoleDataPtr& role() {
  return data::UserData::getInstance()->role();
}

// The level that unlocks a row of the function table; a missing row or cell unlocks at once.
std::int64_t unlockLevel(const char* row) {
  return data::Reply::textToInt(Common::getConfigValue("fun_key", row, "fun_key"));
}

}  // namespace

MainUI::MainUI(const std::shared_ptr<platform::DisplayObjectContainer>&) {
  live = this;
}

// A newer main screen may have been constructed before this one is destroyed; live then points to
// the newer one and must stay.
MainUI::~MainUI() {
  if (live == this) live = nullptr;
}

std::shared_ptr<MainUI> MainUI::ui() {
  if (!live || live->disposeed()) return nullptr;
  return std::dynamic_pointer_cast<MainUI>(live->self());
}

void MainUI::init() {
  Layer::init();
  setMouseEnabled(true);
  setMouseChildren(true);
  width_ = static_cast<int>(item::PictureUtil::stageWidth());
  height_ = static_cast<int>(item::PictureUtil::stageHeight());
  setSize(width_, height_);
  setScrollRect(platform::Rectangle(0, 0, width_, height_));

  auto backdrop = std::make_shared<platform::Shape>();
  backdrop->graphics().beginFill(BACKDROP, 1);
  backdrop->graphics().drawRect(0, 0, width_, height_);
  backdrop->graphics().endFill();
  addChild(backdrop);

  scene_ = std::make_shared<item::Image>();
  // Listens before the first source is set, so the end of that load cannot be missed.
  scene_->addEventListener("complete",
                           guardedListener([this](platform::Event&) { centreScene(); }));
  addChild(scene_);
  restScene();

  mainView_ = std::make_shared<item::Item>();
  addChild(mainView_);
  mainView_->setMouseEnabled(true);
  mainView_->setMouseChildren(true);
  side_ = std::make_shared<item::Item>();
  mainView_->addChild(side_);
  side_->setMouseEnabled(true);
  side_->setMouseChildren(true);
  menu_ = std::make_shared<item::MenuItem>();
  menu_->setX((width_ - menu_->width()) / 2);
  menu_->setY(height_ - item::MenuItem::HEIGHT);
  mainView_->addChild(menu_);

  top_ = std::make_shared<item::TopItem>();
  addChild(top_);

  // Needs side_ and menu_ in place: without side_ no buttons would be built, and the layouts use
  // menu_ without a null check.
  update();
  show();
}

void MainUI::setScene(const std::string& value) {
  if (value.empty() || value == "0" || !scene_) return;
  // The cell comes from a table: one that would leave the scene folder shows nothing new.
  auto path = Common::getCellPath("ui/scene/", value, ".jpg");
  if (path.empty()) return;
  scene_->setSource(utils::AssetFile(Common::getPath(path)));
  // Centres at once if the picture already has a size; otherwise this does nothing and the
  // "complete" listener centres it later.
  centreScene();
}

void MainUI::restScene() {
  if (!scene_) return;
  scene_->setSource(utils::AssetFile(Common::getPath(DEFAULT_SCENE)));
  centreScene();
}

void MainUI::centreScene() {
  // A picture without a width yet keeps its position until its load completes.
  if (!scene_ || scene_->width() <= 0) return;
  // Halves truncated toward zero, as a picture wider than the stage is placed.
  scene_->setX(static_cast<int>(width_ - scene_->width()) / 2);
  // The difference is cut to an int before halving: a stage 960 high with a picture 1121 high
  // gives -161 / 2 = -80, not -81.
  scene_->setY(static_cast<int>(height_ - scene_->height()) / 2);
}

void MainUI::show() {
  // True goes with the shown screen and false with the hidden one: it is the state in which the
  // menu turns pages.
  if (menu_) menu_->setLocked(true);
  if (mainView_) mainView_->setVisible(true);
  Common::show();
}

// The null checks let this run before init() has built the views as well as from dispose().
void MainUI::hide() {
  if (menu_) menu_->setLocked(false);
  if (mainView_) mainView_->setVisible(false);
  Common::hide();
}

void MainUI::update(const std::shared_ptr<vorn::utils::Observable>&, const platform::Value&) {
  Common::setBgm(MUSIC);
  if (side_) rebuildSideButtons();
}

void MainUI::rebuildSideButtons() {
  if (Common::contested())
    contestLayout();
  else
    ordinaryLayout();
}

item::ButtonPtr MainUI::sideButton(const char* picture, std::function<void()> onClick) {
  auto button = std::make_shared<item::Button>(item::PictureUtil::image(picture));
  button->addEventListener(
      platform::MouseEvent::CLICK,
      guardedListener([onClick = std::move(onClick)](platform::Event&) { onClick(); }));
  return button;
}

// Used by both layouts; only the ordinary one also gives the button a time to count to.
item::PlayItemPtr MainUI::contestButton() {
  auto button = std::make_shared<item::PlayItem>();
  button->addEventListener(platform::MouseEvent::CLICK,
                           guardedListener([](platform::Event&) { Common::onContest(); }));
  return button;
}

// Leaves at most one button. Without a type 6 job both columns end up empty, and the menu is
// hidden either way until an ordinary layout shows it again.
void MainUI::contestLayout() {
  side_->removeChildren();
  left_.clear();
  right_.clear();
  if (role()->job()->getType6()) {
    auto contest = contestButton();
    contest->setX(LEFT_X);
    contest->setY(LEFT_Y);
    side_->addChild(contest);
    left_.push_back(contest);
  }
  menu_->setVisible(false);
}

// Locked entries leave no gap, since positions come from the index in the finished list. With
// level 5, row 13 unlocking at 3 and row 14 at 8, the wish button sits at 175 and the awards
// button, which has no level check, at 305.
void MainUI::ordinaryLayout() {
  std::vector<platform::DisplayObjectPtr> left;
  std::int64_t level = Common::getFunKey();
  if (level >= unlockLevel("13"))
    left.push_back(sideButton(WISH, [] { Navigator::flow(Navigator::GAME_WISH); }));
  left.push_back(sideButton(AWARDS, [] { Command::send(Command::DAILY_REWARD_LIST_KEY); }));
  if (level >= unlockLevel("14"))
    left.push_back(sideButton(DAILY_STAR, [] { Navigator::flow(Navigator::GAME_STAR); }));

  side_->removeChildren();
  left_ = std::move(left);
  right_.clear();
  for (std::size_t i = 0; i < left_.size(); ++i) {
    left_[i]->setX(LEFT_X);
    left_[i]->setY(LEFT_Y + LEFT_STEP * static_cast<double>(i));
    side_->addChild(left_[i]);
  }

  const auto& job = role()->job();
  if (auto contest = job->getType6()) {
    auto button = contestButton();
    // The button holds this listener, so capturing a shared pointer here would make the button
    // keep itself alive.
    std::weak_ptr<item::PlayItem> weak = button;
    button->addEventListener("time_complete", guardedListener([this, weak](platform::Event&) {
                               if (auto opened = weak.lock())
                                 opened->removeWithEventListener("time_complete");
                               // The contest is open now: the screen turns to its layout at once.
                               rebuildSideButtons();
                             }));
    right_.push_back(button);
    side_->addChild(button);
    // The time is given last, when the "time_complete" listener is attached and the button is on
    // the screen.
    button->setValue(contest->time()->time());
  }
  if (auto special = job->getType7()) {
    if (const auto* entries = special->specialJobs()) {
      for (const auto& entry : *entries) {
        // Null entries are skipped before anything is added, so they take no row in the right
        // column.
        if (!entry) continue;
        auto button = std::make_shared<item::ExpandItem>();
        // The button does not keep the job alive: a tap after the job is gone finds nothing to
        // lock and does nothing.
        std::weak_ptr<data::JobData> weak = entry;
        button->addEventListener(
            platform::MouseEvent::CLICK, guardedListener([weak](platform::Event&) {
              auto picked = weak.lock();
              if (!picked) return;
              const auto& story = role()->job()->story();
              // The story gets its start id from the job's table row and the job itself as data
              // before the flow, so both are set when the next screen opens.
              story->setOid(
                  Common::getConfigValue("sys_job", std::to_string(picked->id()), "start_plot"));
              story->setData(platform::Value(std::static_pointer_cast<platform::Object>(picked)));
              Navigator::flow(Navigator::GAME_WORK_EXPAND);
            }));
        side_->addChild(button);
        button->setEntry(entry);
        right_.push_back(button);
      }
    }
  }
  // Rows are given out once the column is complete: with a contest button the first special job
  // sits at 305, without one at 165.
  for (std::size_t i = 0; i < right_.size(); ++i) {
    right_[i]->setX(width_ - RIGHT_INSET);
    right_[i]->setY(RIGHT_Y + RIGHT_STEP * static_cast<double>(i));
  }
  menu_->setVisible(true);
}

void MainUI::dispose() {
  if (disposeed()) return;
  // Holds a reference to this screen so that it outlives the teardown below, even if its parent
  // lets go of it meanwhile.
  auto hold = self();
  // Must come before the resets, because it still reaches the menu and the main view through their
  // pointers.
  hide();
  if (live == this) live = nullptr;
  Layer::dispose();
  left_.clear();
  right_.clear();
  scene_.reset();
  mainView_.reset();
  side_.reset();
  menu_.reset();
  top_.reset();
}

}  // namespace cc::vyx::velisse::ui
