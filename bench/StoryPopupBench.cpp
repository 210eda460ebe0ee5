// A story popup at work on a 640 x 960 offscreen OpenGL stage, the shipped scene, npc picture,
// pulsing picture and girl model: the dialogue box typing a long line (begun again whenever it
// is complete), the model moving (its motion played again whenever it stops) and the picture
// pulsing (again whenever a pulse ends), each frame through the main loop (frame pump, tweens)
// and drawn whole. The process's CPU time per frame, the renderer's threads included; against the
// same tree drawn alike with its frame-pump entries and tweens detached, in the same run. The
// goal: at most 1.25 times it.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "cc/vyx/velisse/Common.h"
#include "cc/vyx/velisse/Navigator.h"
#include "cc/vyx/velisse/item/kit/ActionItem.h"
#include "cc/vyx/velisse/item/stories/AlertEventStoryItem.h"
#include "platform/tween/Tweener.h"
#include "support/OffscreenFrames.h"
#include "vorn/utils/ThreadManager.h"

namespace {

using cc::vyx::velisse::Navigator;
using cc::vyx::velisse::item::ActionItem;
using cc::vyx::velisse::item::AlertEventStoryItem;
using cc::vyx::velisse::item::AlertStoryItem;

constexpr int kFrames = 300;

// One story row over the shipped assets: scene, model, npc picture, pulse and a long line.
void tables() {
  std::string line;
  for (int i = 0; i < 6; ++i) line += "今天的舞台灯光格外明亮，台下坐满了为她而来的观众，";
  benchsupport::textTable(
      "sys_story",
      "comment\nid\tscene\tsound\taction\tpic\taction_pic\tactive_gf\tobj\ttext\tnextid\n"
      "b1\tcj20\t\t1:1:c4\tp41\theart\t0\t4001\t" +
          line + "\t0\n");
  benchsupport::textTable("sys_npc", "comment\nid\tname\ticon\n4001\t王经纪\t41\n");
}

struct Scene : benchsupport::OffscreenStage {
  std::shared_ptr<AlertEventStoryItem> popup;
  std::shared_ptr<ActionItem> model;

  Scene() {
    tables();
    cc::vyx::velisse::Common::setSound(false);
    hostNavigator();
    popup = std::make_shared<AlertEventStoryItem>(1, "b1");
    Navigator::pop(popup, true, "center");
    // The pictures and the model decode on workers.
    for (int i = 0; i < 5000 && !ready(); ++i) {
      frame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    model = popup->modelLayer()->numChildren()
                ? std::dynamic_pointer_cast<ActionItem>(popup->modelLayer()->getChildAt(0))
                : nullptr;
  }
  bool ready() const {
    auto shown = [](const cc::vyx::velisse::item::ImagePtr& image) {
      return image && image->bitmap() && image->bitmap()->bitmapData();
    };
    auto layer = popup->modelLayer();
    auto girl = layer->numChildren() ? std::dynamic_pointer_cast<ActionItem>(layer->getChildAt(0))
                                     : nullptr;
    return shown(popup->background()) && shown(popup->npc()) && shown(popup->pulse()) && girl &&
           girl->movie();
  }
  // What the player would see go on: the line, the motion and the pulse, each begun again.
  void keepGoing() {
    const auto& box = popup->dialogs();
    if (box->complete()) box->setDialog(box->dialog());
    if (model && !model->playing()) model->play("c4");
    const auto& pulse = popup->pulse();
    if (!platform::Tweener::isTweening(pulse)) {
      platform::TweenVars vars;
      double w = pulse->width(), h = pulse->height();
      vars.properties = {{"scaleX", AlertStoryItem::PULSE_TO},
                         {"scaleY", AlertStoryItem::PULSE_TO},
                         {"x", pulse->x() + (w * 0.85 - w * 0.7) / 2},
                         {"y", pulse->y() + (h * 0.85 - h * 0.7) / 2}};
      vars.yoyo = true;
      vars.repeat = 1;
      platform::Tweener::to(pulse, AlertStoryItem::PULSE_SECONDS, std::move(vars));
    }
  }
  // The same tree, left standing: off the frame pump, no tween running.
  void detach() {
    vorn::utils::ThreadManager::remove(popup->dialogs());
    if (model) vorn::utils::ThreadManager::remove(model);
    platform::Tweener::killTweensOf(popup->pulse());
  }
};

Scene& scene() {
  static Scene s;
  return s;
}

benchsupport::DetachedBaseline perFrame("of_detached");

void frames(benchmark::State& state, bool playing) {
  Scene& s = scene();
  if (!s.ready()) {
    state.SkipWithError("the story's pictures did not load");
    return;
  }
  if (!playing) {
    s.detach();
  } else {
    // Back on the frame pump: the line from its start, the motion again.
    s.popup->dialogs()->setDialog(s.popup->dialogs()->dialog());
    if (s.model) s.model->play("c4");
  }
  perFrame.measure(state, !playing, [&] {
    for (int i = 0; i < kFrames; ++i) {
      if (playing) s.keepGoing();
      s.frame();
    }
    return kFrames;
  });
}

}  // namespace

int main(int argc, char** argv) {
  benchsupport::registerAgainstBaseline("BM_StoryPopupDetached", "BM_StoryPopupPlaying", frames);
  return benchsupport::runBenchmarks(argc, argv);
}
