#pragma once

#include <memory>
#include <string>

#include "platform/media/Sound.h"
#include "platform/media/SoundTransform.h"
#include "vorn/media/SoundManager.h"
#include "vorn/utils/opers/Oper.h"

namespace vorn::utils::opers {

// Plays a sound through the sound player (which plays nothing while sound is switched off).
//
// A sound that is at hand (a sound object, bytes, a built-in sound by class or by name) plays
// at once and the operation ends with result(). Any other text is a path, loaded with urlBase()
// in front: with playWhenComplete the operation waits for the load, dispatches the load's
// "complete" on itself, plays the sound and ends; without, the sound plays while it loads and
// the operation ends at once. A load that fails ends the operation with result() carrying the
// error event, silently. So in a queue a sound step lasts until its file has loaded, not until
// it has played. A load under way keeps itself alive: a sound whose operation is gone by then
// still plays.
class SoundOper : public Oper {
 public:
  using Source = media::SoundManager::Source;

  // `startTime` is kept but not used: playback starts at the beginning. `loops` counts plays.
  explicit SoundOper(Source source = std::string(), bool playWhenComplete = true,
                     double startTime = 0, int loops = 1, double volume = 1, double panning = 0.5);

  std::string className() const override { return "vorn.utils.opers::SoundOper"; }

  void execute() override;
  void dispose() override;

  // Put in front of every path source.
  static const std::string& urlBase();
  static void setUrlBase(std::string base);

  const Source& source() const { return source_; }
  bool playWhenComplete() const { return playWhenComplete_; }
  double startTime() const { return startTime_; }
  int loops() const { return loops_; }
  const platform::SoundTransform& soundTransform() const { return transform_; }

 private:
  struct Load;

  // The sound the source stands for when it is at hand; nothing for a path.
  std::shared_ptr<platform::Sound> soundAtHand(bool& isPath) const;
  static std::shared_ptr<platform::Sound> loadPath(const std::string& path);
  void watch(const std::shared_ptr<platform::Sound>& loading);
  static void play(const std::shared_ptr<platform::Sound>& sound, int loops,
                   const platform::SoundTransform& transform);

  Source source_;
  bool playWhenComplete_;
  double startTime_;
  int loops_;
  platform::SoundTransform transform_;
};

}  // namespace vorn::utils::opers
