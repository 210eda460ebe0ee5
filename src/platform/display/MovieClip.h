#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Bitmap.h"
#include "platform/display/Sprite.h"
#include "platform/io/MovieFile.h"

namespace platform {

// A frame-labelled movie that shows one frame at a time. Frames count from 1; each frame's
// placed pictures are Bitmaps under any children the owner adds. The pictures are shared by
// every clip of the same movie.
//
// A playing clip moves one frame per stage frame and wraps after the last; set playing during a
// frame, it moves from the next one. Going to the frame
// already shown runs nothing; frame numbers are clamped to 1..totalFrames and an unknown label
// changes nothing. A clip made here stands stopped on frame 1.
class MovieClip : public Sprite {
 public:
  using FrameScript = std::function<void()>;

  // One empty frame (a holder for other display objects).
  MovieClip();
  // `pictures[i]` is the decoded `movie->images[i]`.
  MovieClip(std::shared_ptr<const MovieFile> movie, std::vector<BitmapDataPtr> pictures);
  std::string className() const override { return "platform::MovieClip"; }

  int totalFrames() const;
  int currentFrame() const { return current_; }
  // The label of the nearest labelled frame at or before the current one; "" before the first.
  std::string currentLabel() const;
  // The frame a label names; 0 when the movie has no such label.
  int frameOf(const std::string& label) const;
  bool isPlaying() const { return playing_; }

  void play();
  void stop();
  void gotoAndStop(int frame);
  void gotoAndStop(const std::string& label);
  void gotoAndPlay(int frame);
  void gotoAndPlay(const std::string& label);
  // Both stop; at the last (or first) frame they stay there.
  void nextFrame();
  void prevFrame();

  // The call runs each time the clip arrives at the frame, after the frame is placed; it may
  // stop, play, go elsewhere or remove itself. An empty call removes the frame's call.
  void addFrameScript(int frame, FrameScript call);

 private:
  int clamp(int frame) const;
  void arrive(int frame);
  void place();
  void onEnterFrame();

  std::shared_ptr<const MovieFile> movie_;
  std::vector<BitmapDataPtr> pictures_;
  std::vector<BitmapPtr> shown_;
  std::map<int, FrameScript> scripts_;
  Listener ticker_;
  std::uint64_t startedIn_ = 0;
  int current_ = 1;
  bool playing_ = false;
  bool ticking_ = false;
};

using MovieClipPtr = std::shared_ptr<MovieClip>;

}  // namespace platform
