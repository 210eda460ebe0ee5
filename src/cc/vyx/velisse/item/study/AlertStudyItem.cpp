/*
 * Lays out the study chooser and turns a tap on a card into a study request. init() draws the
 * frame, then a card for each non-null study line, then the close button. A tap runs the static
 * study(), which writes the chosen course, girl and start story into the role's shared study data
 * before it sends STUDY_KEY; nothing here handles the reply. streakFor() reads that same study
 * data to find the number a card is built with.
 */
#include "cc/vyx/velisse/item/study/AlertStudyItem.h"

#include "cc/vyx/velisse/Command.h"
#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/data/UserData.h"
#include "cc/vyx/velisse/item/kit/PictureUtil.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "platform/display/MouseEvent.h"

namespace cc::vyx::velisse::item {

namespace {

constexpr const char* FRAME = "ui/item/item_back.png";
const platform::Rectangle FRAME_CENTRE{40, 40, 469, 587};
constexpr const char* PANEL = "ui/item/item_box_26.png";
const platform::Rectangle PANEL_CENTRE{10, 10, 482, 39};
constexpr double TOP = 32;
constexpr double PANEL_PAD = 10;
// Streaks shown on a card: more than one win, and short of the ten that end a streak's stories.
constexpr std::int32_t FIRST_STREAK = 2;
constexpr std::int32_t LAST_STREAK = 9;

std::shared_ptr<Scale9Grid> grid(const char* picture, const platform::Rectangle& centre, double x,
                                 double y, double w, double h) {
  auto out = std::make_shared<Scale9Grid>(PictureUtil::asset(picture), centre);
  out->setWidth(w);
  out->setHeight(h);
  out->setX(x);
  out->setY(y);
  return out;
}

}  // namespace

AlertStudyItem::AlertStudyItem() {
  setWidth(WIDTH);
  setHeight(HEIGHT);
}

// After a won attempt of type 3 with winCount 4, type 3 gets 4 and every other type 0. At winCount
// 1 or 10 all types get 0.
std::int32_t AlertStudyItem::streakFor(std::int32_t type) {
  const auto& role = data::UserData::getInstance()->role();
  if (!role) return 0;
  const auto& study = role->study();
  bool shown = study->type() == type && study->wined() && study->winCount() >= FIRST_STREAK &&
               study->winCount() <= LAST_STREAK;
  return shown ? study->winCount() : 0;
}

void AlertStudyItem::study(const StudyTypeItem& card) {
  if (Common::contested()) return;
  const auto& role = data::UserData::getInstance()->role();
  if (!role) return;
  // Attempts are always the first girl's; without her there is nobody to send.
  auto girl = role->girls()->getGirlIndex(0);
  if (!girl) return;
  const auto& study = role->study();
  // The result popup takes the course, ability and girl from this shared data, so they are in
  // place before the request goes out.
  study->setId(card.id());
  study->setType(card.type());
  study->setGfId(girl->id());
  study->story()->setOid(
      Common::getConfigValue("sys_study", std::to_string(card.id()), "start_plot"));
  study->story()->setType(1);
  Command::send(Command::STUDY_KEY, {{"gfId", girl->id()}, {"sId", card.id()}});
}

// The panels reach 10 beyond the card grid on each side: they start at x 20, at y 70 for the first
// row and y 275 for the second.
void AlertStudyItem::frame() {
  addChild(grid(FRAME, FRAME_CENTRE, 0, TOP, WIDTH - 1, HEIGHT - TOP));
  // One panel behind each of the two rows of cards the frame holds.
  for (int row = 0; row < 2; ++row)
    addChild(grid(PANEL, PANEL_CENTRE, GRID_X - PANEL_PAD, GRID_Y + STEP_Y * row - PANEL_PAD,
                  STEP_X * (ROW_LENGTH - 1) + StudyTypeItem::WIDTH + 2 * PANEL_PAD,
                  StudyTypeItem::HEIGHT + 2 * PANEL_PAD));
}

void AlertStudyItem::init() {
  AlertItem::init();
  setMouseEnabled(true);
  setMouseChildren(true);
  frame();

  const auto& role = data::UserData::getInstance()->role();
  if (role) {
    const auto& lines = role->study()->list();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto& line = lines[i];
      if (!line) continue;
      // The index counts cards made, not lines read, so a null line leaves no gap in the grid. The
      // fourth card, index 3, lands at x 30, y 285.
      int index = static_cast<int>(cards_.size());
      auto card = std::make_shared<StudyTypeItem>(index, line, streakFor(line->type()));
      card->setX(GRID_X + STEP_X * (index % ROW_LENGTH));
      card->setY(GRID_Y + STEP_Y * (index / ROW_LENGTH));
      // The card holds this listener, so the listener holds the card weakly; a strong pointer
      // would keep the card alive through itself.
      std::weak_ptr<StudyTypeItem> weak = card;
      card->addEventListener(platform::MouseEvent::CLICK, guardedListener([weak](platform::Event&) {
                               if (auto tapped = weak.lock()) study(*tapped);
                             }));
      addChild(card);
      cards_.push_back(std::move(card));
    }
  }

  close_ = std::make_shared<Button>(PictureUtil::image("ui/button/close_1.png"));
  close_->setX(WIDTH - 92);
  close_->addEventListener(platform::MouseEvent::CLICK, guardedListener([](platform::Event&) {
                             Navigator::flow(Navigator::CMD_BACK);
                           }));
  addChild(close_);
}

}  // namespace cc::vyx::velisse::item
