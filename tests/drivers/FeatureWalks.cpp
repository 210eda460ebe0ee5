#include "FeatureWalks.h"

#include <functional>
#include <map>

#include "AwordsWalk.h"
#include "BagWalk.h"
#include "DateWalk.h"
#include "DayWalk.h"
#include "RanksWalk.h"
#include "ResultWalk.h"
#include "ShopWalk.h"
#include "StudyWalk.h"
#include "TasksWalk.h"
#include "WorkWalk.h"

namespace {

using nlohmann::json;
using Make = std::function<std::shared_ptr<FeatureWalk>(const FeatureWalk::Node&)>;

// A walk of the usual shape (made from the node, its steps added from a shared pointer to it,
// whether it reached its end, its held screens) as a FeatureWalk whose dump is the "walk".
template <class W>
class Adapted : public FeatureWalk {
 public:
  Adapted(const Node& node, std::string outcome)
      : Adapted(std::make_shared<W>(node), std::move(outcome)) {}
  Adapted(std::shared_ptr<W> walk, std::string outcome)
      : walk_(std::move(walk)), outcome_(std::move(outcome)) {}

  void add(DriverWalk& walk, const Stage& stage) override { W::add(walk_, walk, stage); }
  void dumped(json& out) const override { out["walk"] = walk_->dump(); }
  std::string ended() const override {
    if constexpr (requires(const W& w) { w.outcome(); })
      return walk_->outcome();
    else
      return walk_->reached() ? outcome_ : "walk-stopped";
  }

 private:
  std::shared_ptr<W> walk_;
  std::string outcome_;
};

// The study's steps are static; what its result showed is kept once it has been checked.
class Studied : public FeatureWalk {
 public:
  void add(DriverWalk& walk, const Stage& stage) override {
    auto screen = stage.lock();
    if (!screen) return;
    StudyWalk::add(walk, screen, [this] { result_ = StudyWalk::dump(); });
  }
  void dumped(json& out) const override {
    if (!result_.is_null()) out["study"] = result_;
  }
  std::string ended() const override { return result_.is_null() ? "walk-stopped" : "studied"; }

 private:
  json result_;
};

template <class W>
Make adapted(std::string outcome) {
  return [outcome = std::move(outcome)](const FeatureWalk::Node& node) {
    return std::make_shared<Adapted<W>>(node, outcome);
  };
}

const std::map<std::string, Make>& table() {
  static const std::map<std::string, Make> walks = {
      {"work", adapted<WorkWalk>("worked")},
      {"ranks", adapted<RanksWalk>("ranked")},
      {"date", adapted<DateWalk>("")},
      {"date-finish", adapted<DateWalk>("")},
      {"bag", adapted<BagWalk>("swapped")},
      {"shop", adapted<ShopWalk>("shopped")},
      {"tasks", adapted<TasksWalk>("tasks-walked")},
      {"awords", adapted<AwordsWalk>("wished")},
      {"result", adapted<ResultWalk>("resulted")},
      // Its own name or not, the walk plays the contest: the day chains it under its own.
      {"result-contest",
       [](const FeatureWalk::Node& node) {
         return std::make_shared<Adapted<ResultWalk>>(std::make_shared<ResultWalk>(node, true),
                                                      "resulted");
       }},
      {"study", [](const FeatureWalk::Node&) { return std::make_shared<Studied>(); }},
      {"day", [](const FeatureWalk::Node& node) { return std::make_shared<DayWalk>(node, false); }},
      {"day-contest",
       [](const FeatureWalk::Node& node) { return std::make_shared<DayWalk>(node, true); }},
  };
  return walks;
}

}  // namespace

std::shared_ptr<FeatureWalk> FeatureWalks::make(const std::string& name,
                                                const FeatureWalk::Node& node) {
  auto found = table().find(name);
  return found == table().end() ? nullptr : found->second(node);
}
