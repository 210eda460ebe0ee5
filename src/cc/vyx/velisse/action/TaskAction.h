#pragma once

#include <functional>

#include "cc/vyx/velisse/action/Action.h"

namespace cc::vyx::velisse::action {

// A finished task: its reward chips pop up side by side and fly to the top bar, then the news of
// the events it set off follow one after another, the last event first. The model was changed
// by whoever read the reply; this only shows.
class TaskAction : public Action {
 public:
  // Makes the operation that shows one event entry's news; null shows nothing for it.
  using NewsMaker = std::function<vorn::utils::opers::OperPtr(const platform::Value& entry)>;

  // `news` empty: the event news operation.
  explicit TaskAction(std::function<void()> fun = {}, NewsMaker news = {});

  // Reads the role's current task now (the caller clears it on return) and `event_list`.
  void readDatas(int cmd, const platform::Value& data) override;
  void dispose() override;

  const platform::Value& data() const { return data_; }

  // The operation the game shows an event entry's news with.
  static vorn::utils::opers::OperPtr eventNews(const platform::Value& entry);

 private:
  void addNews(std::vector<vorn::utils::opers::OperPtr>& steps) const;

  NewsMaker news_;
  platform::Value data_;
};

}  // namespace cc::vyx::velisse::action
