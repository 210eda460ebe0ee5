#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/PagesBar.h"
#include "cc/vyx/velisse/item/kit/Scale9Grid.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/item/ranks/TopsItem.h"
#include "cc/vyx/velisse/item/ranks/TopsListItem.h"

namespace cc::vyx::velisse::item {

// The talent leaderboard: fifteen rankings, one per page turned sideways on a list that scrolls
// up and down (the talent ranking with its daily reward and a tap on a line to see that girl,
// the week's job total, the contest, the special jobs), the player's own line below the list
// and a tip about the page. Each page asks for its ranking when it is turned to; the lines empty
// meanwhile. Every request is booked with its page in the order sent, so that a reply shows
// under the page it answers, and only while that page is the current one.
class AlertTalentTopItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int HEIGHT = 823;
  static constexpr int PAGES = 15;
  static constexpr int VIEW_WIDTH = 474;
  static constexpr int VIEW_HEIGHT = 341;
  static constexpr int LINE_STEP = 57;
  static constexpr int BLANK_LINES = 6;
  static constexpr double LIST_X = (WIDTH - VIEW_WIDTH) / 2.0;
  static constexpr double LIST_Y = 135;
  static constexpr double LINE_X = (VIEW_WIDTH - TopsItem::WIDTH) / 2.0;
  static constexpr std::int32_t ABILITY_TYPE = 51;
  static constexpr std::int32_t TOTAL_TYPE = 13;

  struct Page {
    std::int32_t type;
    std::int32_t code;
    const char* header;
    const char* title;
    const char* tip;
    bool reward;
  };
  static const std::array<Page, PAGES>& pages();

  // A request sent and not answered yet: its page and what it asked.
  struct Record {
    std::uint64_t id;
    int page;
    int cmd;
    std::int32_t type;
    std::int32_t code;
  };

  AlertTalentTopItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertTalentTopItem"; }

  // RANK_KEY and TOTAL_JOB_RANK_KEY: the ranking of the page the reply answers, shown when that
  // page is current; REWARD_ABILITY_RANK_KEY goes whole to the reward presentation.
  void readDatas(int cmd, const platform::Value& data) override;

  int page() const { return page_; }
  std::int32_t type() const { return pages()[static_cast<std::size_t>(page_)].type; }
  std::int32_t code() const { return pages()[static_cast<std::size_t>(page_)].code; }
  // The page's tip: the talent page's first "\n" written out made a line break, the others'
  // row after two blanks.
  static std::string tipText(int page);
  const std::deque<Record>& records() const { return records_; }
  // The last reply shown (nothing before the first).
  const platform::Value& lastReply() const { return last_; }

  // Sends the current page's request.
  void request();
  // Sends the talent reward's claim.
  void reward();

  const TopsListItemPtr& list() const { return list_; }
  const std::vector<TopsItemPtr>& lines() const { return lines_; }
  const TopsItemPtr& ownLine() const { return own_; }
  const ImagePtr& header() const { return header_; }
  const ImagePtr& title() const { return title_; }
  const TextPtr& tip() const { return tip_; }
  const PagesBarPtr& dots() const { return dots_; }
  const ButtonPtr& rewardButton() const { return reward_; }
  const ButtonPtr& closeButton() const { return close_; }

  void dispose() override;

 protected:
  void init() override;

 private:
  void turned();
  // The page of the request the reply answers, its record closed; nothing when it answers none.
  std::optional<int> answered(int cmd, const data::Json& reply);
  void closeRecord(std::uint64_t id);
  void showRanking(const platform::Value& data, const data::Json& reply);
  void showLook();
  void emptyLines();
  void tapped(const data::Json& line);

  int page_ = 0;
  std::uint64_t sent_ = 0;
  std::deque<Record> records_;
  platform::Value last_;
  TopsListItemPtr list_;
  std::vector<TopsItemPtr> lines_;
  TopsItemPtr own_;
  ImagePtr header_;
  ImagePtr title_;
  std::shared_ptr<Scale9Grid> tipFrame_;
  TextPtr tip_;
  PagesBarPtr dots_;
  ButtonPtr reward_;
  ButtonPtr close_;
};

using AlertTalentTopItemPtr = std::shared_ptr<AlertTalentTopItem>;

}  // namespace cc::vyx::velisse::item
