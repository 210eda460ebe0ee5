#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/NoticeItem.h"
#include "cc/vyx/velisse/item/tasks/AlertHonorRewardTip.h"
#include "platform/core/Value.h"
#include "vorn/utils/opers/Oper.h"

namespace cc::vyx::velisse::utils {

// One granted achievement, played in turn: its story, a notice band naming it, the tip of its
// reward and the news of the events it set off (the last event first). The band and the tip are
// made, hidden, when the oper starts, and the tip pays the reward then; each is shown by its
// step.
class HonorOper : public vorn::utils::opers::Oper {
 public:
  static constexpr int BAND_MS = 500;
  static constexpr int TIP_MS = 200;
  static constexpr int HOLD_MS = 1000;
  static constexpr double START_SCALE = 0.5;
  static constexpr double START_ALPHA = 0.2;
  static constexpr double BAND_START_Y = 20;

  explicit HonorOper(platform::Value data);

  std::string className() const override { return "cc.vyx.velisse.utils::HonorOper"; }

  void execute() override;
  // Starts the steps on the first frame, steps them, ends on the frame after they ended.
  void run(int interval = 0) override;
  void dispose() override;

  const platform::Value& data() const { return data_; }
  // The band's text for an achievement: "HONOR_FINISH" with its quoted name.
  static std::string noticeText(std::int32_t id);

  const std::shared_ptr<item::NoticeItem>& band() const { return band_; }
  const item::AlertHonorRewardTipPtr& tip() const { return tip_; }

 private:
  void addBand(std::vector<vorn::utils::opers::OperPtr>& steps, std::int32_t id);
  void addTip(std::vector<vorn::utils::opers::OperPtr>& steps);
  void addNews(std::vector<vorn::utils::opers::OperPtr>& steps, const data::Json& entry);

  platform::Value data_;
  std::shared_ptr<item::NoticeItem> band_;
  item::AlertHonorRewardTipPtr tip_;
  bool started_ = false;
};

using HonorOperPtr = std::shared_ptr<HonorOper>;

}  // namespace cc::vyx::velisse::utils
