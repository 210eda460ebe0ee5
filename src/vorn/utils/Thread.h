#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/core/MainLoop.h"
#include "vorn/utils/IRunnable.h"
#include "vorn/utils/IThreadable.h"

namespace vorn::utils {

// Turns display frames into ticks of one runnable: each frame hands it the milliseconds of the
// framework clock since the previous frame, kept within [0, MAX_INTERVAL] and then scaled by
// `speed`. The first frame after creation or clear() hands nothing on.
class Thread : public IThreadable {
 public:
  static constexpr int MAX_INTERVAL = 3000;

  // The thread does not own its runnable.
  explicit Thread(std::weak_ptr<IRunnable> runnable);
  ~Thread() override;
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;

  // Clears pause and listens to frames.
  void start() override;
  // Sets pause and stops listening.
  void stop() override;
  // Forgets the previous frame time.
  void clear() { previous_.reset(); }
  // Forgets the runnable and stops listening.
  void dispose() override;

  bool listening() const { return hook_ != 0; }

  double speed = 1;
  bool pause = false;

 private:
  void frame();

  std::weak_ptr<IRunnable> runnable_;
  platform::MainLoop::HookId hook_ = 0;
  std::optional<std::uint32_t> previous_;
};

}  // namespace vorn::utils
