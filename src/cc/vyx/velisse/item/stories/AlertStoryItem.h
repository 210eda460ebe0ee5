#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cc/vyx/velisse/data/DialogData.h"
#include "cc/vyx/velisse/data/StoryData.h"
#include "cc/vyx/velisse/item/kit/AlertItem.h"
#include "cc/vyx/velisse/item/kit/DialogItem.h"
#include "cc/vyx/velisse/item/kit/Image.h"
#include "cc/vyx/velisse/item/kit/Layer.h"
#include "platform/display/DisplayObjectContainer.h"

namespace cc::vyx::velisse::item {

// The story player every activity tells its scenes with: a full-screen popup that plays a chain
// of "sys_story" rows, each changing the scene, playing a sound, showing the girl model or a
// movie, an npc picture and a pulsing picture, and giving the dialogue box its speaker and line.
// A tap on the box completes the line, the next moves to the row's `nextid`; an empty or "0" next
// id, or one naming no row, ends the chain and the popup runs its end rule.
//
// The row rules live here once; a member of the family says only what differs through the hooks:
//   - story(): the role's story pointer it plays (start id and type; the end rule clears the
//     type through setStoryType()); or startId() / storyType() / setStoryType() for a popup
//     that is given them;
//   - rowText(): the line as shown (getText by default, the raw cell for the girl info popup);
//   - npcScale() / npcAlpha(): how the npc picture stands (0.85 and transparent by default);
//   - modelFile(): the kind-1 model file of a girl id;
//   - music(): the music set at the end of the opening ("" leaves it);
//   - savesAtStart(): whether the role file is written before the chain's first row;
//   - endRule(): what the end of the chain does; setFinished() marks finished() for an operation
//     that polls it.
// A popup with a layout of its own (the task plot player) builds its own opening from
// buildLayers() (into any container, such as a view layer of its own), showRow(), placeBox()
// and removeBox(), and overrides advance() for its taps. The job story popup is built the same
// way: start id and type from the role's job story, music "bgm2", saves at start, finished() set
// by its end rule, which acts on the job story type.
class AlertStoryItem : public AlertItem {
 public:
  static constexpr const char* TABLE = "sys_story";
  static constexpr double PULSE_TOP = 240;
  static constexpr double PULSE_SCALE = 0.85;
  static constexpr double PULSE_TO = 0.7;
  static constexpr double PULSE_SECONDS = 1;
  static constexpr double MOVIE_WIDTH = 768;
  static constexpr double MOVIE_HEIGHT = 1136;
  static constexpr double BOX_OFFSET_Y = -50;

  AlertStoryItem();
  std::string className() const override { return "cc.vyx.velisse.item::AlertStoryItem"; }

  // False until the end rule marked it, then true for good.
  bool finished() const { return finished_; }

  // A cell that names something: neither empty nor "0".
  static bool named(const std::string& cell);

  const ImagePtr& background() const { return back_; }
  const LayerPtr& modelLayer() const { return model_; }
  const ImagePtr& npc() const { return npc_; }
  const ImagePtr& pulse() const { return gc_; }
  // The dialogue box, placed by the first row; null before and after.
  const DialogItemPtr& dialogs() const { return box_; }
  const data::DialogDataPtr& dialogData() const { return dialog_; }
  // The label of the last action cell applied.
  const std::string& action() const { return action_; }

  // The view's dispose; the dialogue box goes with the popup.
  void dispose() override;

 protected:
  // Input on for the children, the layers, the first row (or at once the end rule), the music.
  void init() override;

  // --- Hooks.
  virtual data::StoryDataPtr story() const { return nullptr; }
  virtual std::string startId() const;
  virtual std::int32_t storyType() const;
  virtual void setStoryType(std::int32_t type);
  virtual std::string rowText(const std::string& cell) const;
  virtual double npcScale() const { return 0.85; }
  virtual double npcAlpha() const { return 0; }
  // The asset path of the model a kind-1 cell shows for the girl id; "" shows none.
  virtual std::string modelFile(std::int32_t gid) const;
  virtual std::string music() const { return ""; }
  virtual bool savesAtStart() const { return false; }
  virtual void endRule() {}
  // The box's "dialog_next": the next row, else the end rule.
  virtual void advance();

  void setFinished() { finished_ = true; }

  // --- Pieces for a popup with an opening of its own.
  // The background, model layer, npc picture and pulsing picture, the last three hidden, added
  // to `parent` bottom to top.
  void buildLayers(const std::shared_ptr<platform::DisplayObjectContainer>& parent);
  // Applies the row rules to the row of that id; false, changing nothing, when there is none.
  bool showRow(const std::string& id);
  // Gives the box the line (placing a new box when there is none), which restarts its typing.
  void placeBox(const data::DialogDataPtr& line);
  void removeBox();
  // Empties the model layer (its content removed and disposed).
  void emptyModel();

 private:
  void applyScene(const std::string& cell);
  void applySound(const std::string& cell);
  void applyModel(const std::string& cell);
  void applyNpc(const std::string& cell);
  void applyPulse(const std::string& cell);
  void centreBackground();
  void standNpc();
  void startPulse();

  double w_;
  double h_;
  ImagePtr back_;
  LayerPtr model_;
  ImagePtr npc_;
  ImagePtr gc_;
  DialogItemPtr box_;
  data::DialogDataPtr dialog_;
  std::string action_;
  bool finished_ = false;
};

using AlertStoryItemPtr = std::shared_ptr<AlertStoryItem>;

}  // namespace cc::vyx::velisse::item
