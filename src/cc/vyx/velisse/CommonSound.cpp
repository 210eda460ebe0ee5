/*
 * Keeps the name of the current background track and switches tracks, as long as music is enabled.
 */
#include "cc/vyx/velisse/Common.h"
#include "vorn/media/SoundManager.h"

namespace cc::vyx::velisse {

using vorn::media::SoundManager;

std::string Common::bgm;
bool Common::isBgm = true;
double Common::volume = 0.5;

std::string Common::bgmPath(std::string_view name) {
  return getPath(bgms + std::string(name) + ".mp3", READ_PATH | URL_PATH);
}

void Common::setBgm(const std::string& value) {
  if (value.empty() || !isBgm) return;
  // The old track is stopped before bgm changes, because its path is built from that name.
  if (!bgm.empty() && bgm != value) SoundManager::stop(bgmPath(bgm));
  bgm = value;
  std::string place = bgmPath(value);
  // A track the manager already holds is not started twice.
  if (!SoundManager::contains(place)) SoundManager::play(place, -1, volume);
}

void Common::setSound(bool value) {
  isBgm = value;
  SoundManager::stopAll();
  SoundManager::setIsSound(value);
}

}  // namespace cc::vyx::velisse
