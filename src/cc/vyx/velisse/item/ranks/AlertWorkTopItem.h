#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cc/vyx/velisse/data/Reply.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/Button.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/PagedSlider.h"
#include "cc/vyx/velisse/item/kit/Text.h"
#include "cc/vyx/velisse/item/ranks/WorkTopItem.h"

namespace cc::vyx::velisse::item {

// The job leaderboard: three pages, one per job category (adverts, songs, movies), each with the
// current period's first five places and the player's own line, the claim of last period's
// reward and the way to last period's podium. It asks for the ranking once, when it opens; a
// reply fills all three pages, each entry on its own category's page whatever order the server
// sends them in. Turning the page changes the pictures, the period line and the buttons, never
// the lines.
class AlertWorkTopItem : public AlertItem {
 public:
  static constexpr int WIDTH = 550;
  static constexpr int HEIGHT = 750;
  static constexpr int PAGE = 440;
  static constexpr int PAGE_HEIGHT = 370;
  static constexpr int PAGES = 3;
  static constexpr int LINE_STEP = 62;
  static constexpr int TOP_LINES = 5;
  static constexpr std::array<std::int32_t, PAGES> CATEGORIES = {2, 3, 5};
  static constexpr double SLIDER_X = (WIDTH - PAGE) / 2.0;
  static constexpr double SLIDER_Y = 150;
  static constexpr double BUTTONS_Y = 650;
  // The previous-period button beside the claim, right of centre, or alone in the middle.
  static constexpr double CLAIM_X = WIDTH / 2.0 - 170;
  static constexpr double PREVIOUS_BESIDE_X = WIDTH / 2.0 + 10;
  static constexpr double PREVIOUS_ALONE_X = WIDTH / 2.0 - 80;

  // What a page shows besides its lines: the header, the job and figure column headings and the
  // "ui" rows of the period line.
  struct Look {
    const char* header;
    const char* job;
    const char* figure;
    const char* word;
    const char* time;
  };
  static const Look& look(int page);
  static constexpr const char* PLACE_HEADING = "ui/{lang}item/tops_t.png";
  static constexpr const char* NAME_HEADING = "ui/{lang}item/artist_t.png";

  AlertWorkTopItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertWorkTopItem"; }

  // JOB_RANK_KEY shows the ranking; REWARD_JOB_RANK_KEY goes whole to the reward presentation.
  void readDatas(int cmd, const platform::Value& data) override;

  // The category of a page (0 to 2); the page of a category, -1 for the others.
  static std::int32_t categoryOf(int page);
  static int pageOf(std::int32_t category);
  // The first object of a list whose `type` names the category; null when there is none.
  static const data::Json* entryOf(const data::Json* list, std::int32_t category);

  int page() const { return page_; }
  std::int32_t category() const { return categoryOf(page_); }
  // Whether a ranking has arrived.
  bool ranked() const { return ranked_; }
  const platform::Value& lastReply() const { return last_; }

  // Sends the claim of the page's category.
  void claim();
  // Hands the page's category and the last ranking to the previous period's podium, which
  // replaces this popup; nothing before a ranking has arrived.
  void previous();

  const std::shared_ptr<SlideItem>& slider() const { return paged_.slider(); }
  const std::shared_ptr<PagesBar>& dots() const { return paged_.dots(); }
  const std::vector<WorkTopItemPtr>& lines(int page) const;
  const ImagePtr& header() const { return header_; }
  const ImagePtr& placeHeading() const { return placeHeading_; }
  const ImagePtr& nameHeading() const { return nameHeading_; }
  const ImagePtr& jobHeading() const { return jobHeading_; }
  const ImagePtr& figureHeading() const { return figureHeading_; }
  const TextPtr& periodText() const { return period_; }
  const ButtonPtr& claimButton() const { return claim_; }
  const ButtonPtr& previousButton() const { return previous_; }
  const ButtonPtr& closeButton() const { return close_; }

 protected:
  void init() override;

 private:
  void turned();
  void showRanking();
  void showPage();
  void setButtons();

  PagedSlider paged_;
  int page_ = 0;
  bool ranked_ = false;
  platform::Value last_;
  std::array<std::vector<WorkTopItemPtr>, PAGES> lines_;
  ImagePtr header_;
  ImagePtr placeHeading_;
  ImagePtr nameHeading_;
  ImagePtr jobHeading_;
  ImagePtr figureHeading_;
  TextPtr period_;
  ButtonPtr claim_;
  ButtonPtr previous_;
  ButtonPtr close_;
};

using AlertWorkTopItemPtr = std::shared_ptr<AlertWorkTopItem>;

}  // namespace cc::vyx::velisse::item
