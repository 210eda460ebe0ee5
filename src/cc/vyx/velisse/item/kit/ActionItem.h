#pragma once

#include <memory>
#include <string>

#include "cc/vyx/velisse/item/kit/Item.h"
#include "cc/vyx/velisse/item/kit/MovieSource.h"
#include "platform/display/MovieClip.h"
#include "vorn/utils/IRunnable.h"

namespace cc::vyx::velisse::item {

// A girl as an animated model: one movie holding every motion, each a run of frames that begins
// at a frame label. The movie never runs by itself: a played motion is stepped on the frame pump,
// one movie frame per 30 ms of elapsed time (at least one per call), and after each step the
// label in force decides how the motion goes on:
//   with jump on, a label containing "#" continues in the motion named by the label without its
//   first "#"; "R" loops to the first frame of the current motion; "@" stops here; any other
//   label than the current motion's ends the motion on the frame before;
//   with jump off, any label other than the current motion's ends it so.
// Events: "complete" once the movie is shown, the loader's "ioError", "frame_run" after the
// steps of each pump call and "frame_stop" when a playing model stops.
class ActionItem : public Item {
 public:
  using Source = MovieSource::Source;
  static constexpr const char* FRAME_RUN = "frame_run";
  static constexpr const char* FRAME_STOP = "frame_stop";
  static constexpr int FRAME_MS = 30;

  ActionItem();
  std::string className() const override { return "cc.vyx.velisse.item::ActionItem"; }

  const Source& source() const { return source_; }
  // An asset cache entry, a class, a movie or bytes; a text resolves to nothing. The value it
  // already has does nothing; otherwise a load under way is abandoned.
  void setSource(Source value);

  // Records the motion; with the movie there it goes to the label's first frame and starts
  // stepping. A label the movie lacks is recorded and moves nothing: the model stands, off the
  // pump, and sends nothing.
  void play(const std::string& label, bool jump = true);
  // While playing: off the pump, then "frame_stop" (a listener may play again at once).
  void stop();
  bool playing() const { return playing_; }
  const std::string& label() const { return label_; }
  bool jump() const { return jump_; }
  // The label in force at the movie's current frame; "" without a movie.
  std::string frameLabel() const;
  const platform::MovieClipPtr& movie() const { return movie_; }

  void run(int interval = 0) override;

  void dispose() override;

 private:
  void show(const platform::MovieClipPtr& movie);
  void failed(platform::Event& error);
  void step();
  void endMotion();
  std::shared_ptr<vorn::utils::IRunnable> runnable();

  bool constructing_ = true;
  Source source_;
  platform::MovieClipPtr movie_;
  std::string label_;
  bool jump_ = true;
  bool playing_ = false;
  MovieSource resolver_;
};

using ActionItemPtr = std::shared_ptr<ActionItem>;

}  // namespace cc::vyx::velisse::item
