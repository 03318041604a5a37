#pragma once
// Work handed to the main thread from any other thread (the host's call backs).
// The director runs the queue at the start of every frame.
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

class MainThreadQueue {
  public:
    static MainThreadQueue& instance();
    // Any thread.
    void post(std::function<void()> task);
    // Main thread: runs everything queued so far, in order; tasks posted meanwhile wait.
    void runPending();
    std::size_t pending() const;

  private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_tasks;
};

} // namespace engine
