#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

// Worker threads kept between jobs. A thread started afresh on a busy machine waits about a
// scheduler slice before it first runs, while a waiting thread that is woken runs at once; so
// short jobs run on threads that stay. A job never waits behind another one: when no thread is
// free a new one is started, so a job that blocks (a slow file) holds up nothing else. Threads
// beyond a few spare ones end once their job is done.
class WorkerPool {
 public:
  using Job = std::function<void()>;

  static WorkerPool& instance();

  WorkerPool() = default;
  // Closes the pool.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs `job` on a worker; throws std::system_error when no thread is free and none can be
  // started. An exception leaving `job` ends the program, as one leaving a thread does.
  // Once the pool is closing, `job` runs at once on the calling thread.
  void run(Job job);

  // Waits for the jobs under way and queued (and those they hand on) and ends every thread;
  // returns only when none is left. The program closes the shared pool before its statics are
  // destroyed, so that no job runs while they go. Closing again does nothing.
  void close();

  // Threads alive, and of those the ones waiting for a job.
  std::size_t threads();
  std::size_t idle();

 private:
  void serve();
  void joinRetired();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::map<std::thread::id, std::thread> threads_;
  std::vector<std::thread::id> retired_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace platform
