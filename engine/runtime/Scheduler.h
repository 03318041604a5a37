#pragma once
// Per-frame updates and interval timers for any Ref target. Scheduling, unscheduling and
// pausing are safe from inside a callback (the running timer included): changes made
// during a tick take effect from the next one. A target is retained while its callback
// runs, so a callback may remove its own node. Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Ref;

using TimerCallback = std::function<void(float dt)>;
inline constexpr unsigned kRepeatForever = 0xFFFFFFFFu;

class Scheduler {
  public:
    // Calls `callback(dt)` every tick; lower priorities run first, equal ones in the order they
    // were scheduled. Scheduling again for the same target replaces its update.
    void scheduleUpdate(Ref* target, int priority, TimerCallback callback, bool paused = false);
    void unscheduleUpdate(Ref* target);

    // Calls `callback(elapsed)` every `interval` seconds (0: every tick), the first time after
    // `delay` seconds or, with no delay, after one interval; then `repeat` more times
    // (kRepeatForever: until unscheduled). A late tick does not make a timer catch up in a
    // burst: it fires once and restarts its interval. Replaces a timer of the same key.
    void schedule(Ref* target, std::string key, TimerCallback callback, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
    void unschedule(Ref* target, std::string_view key);
    bool isScheduled(const Ref* target, std::string_view key) const;
    // Drops the target's update and timers.
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    // A paused target's update and timers do not run and their time does not advance.
    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Runs the due timers, then the updates.
    void tick(float dt);

    std::size_t timerCount() const;
    std::size_t updateCount() const;

  private:
    struct Timer {
        Ref* target;
        std::string key;
        TimerCallback callback;
        float interval;
        float delay;
        unsigned repeatsLeft;
        double elapsed = 0;
        bool waitingForDelay;
        bool paused;
        bool dead = false;
    };
    struct Update {
        Ref* target;
        int priority;
        TimerCallback callback;
        bool paused;
        bool dead = false;
    };

    void insertUpdate(Update update);
    void runTimer(Timer& timer, float dt);
    void purgeDead();
    template <class F> void forEachEntryOf(const Ref* target, F&& f);

    // Entries added during a tick wait in the pending lists, so the running lists never move.
    std::vector<Timer> m_timers, m_pendingTimers;
    std::vector<Update> m_updates, m_pendingUpdates;
    std::vector<const Ref*> m_pausedTargets;
    bool m_ticking = false;
    bool m_hasDead = false;
};

} // namespace engine
