#pragma once

// How the accounts driver ends a run: after a zero wait, which cuts short a wait a screen left
// pending (a girl's next motion), whose timer would otherwise run on past the end and hold
// itself alive. The screens share that one sleep timer, so a screen that waits after the zero
// wait (a girl whose motion ends later in the same frame) replaces it, and the loop would never
// be told to end: frame() then makes the zero wait again. The wait it replaces never runs, so
// no screen waits on in turn, and the end comes a frame or two later.
class RunEnd {
 public:
  // Ends the run with `code` once the zero wait is over; a second call changes nothing.
  void request(int code);
  // Every frame: false while no end was asked for; once one was, true, and the zero wait is
  // made again when it was replaced before it ran.
  bool frame();
  bool requested() const { return requested_; }

 private:
  void quitAfterZeroWait();

  bool requested_ = false;
  int code_ = 0;
};
