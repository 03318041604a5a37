/*
 * Advances timers and per-frame updates from tick, which runs the timers first and then the
 * updates in priority order. While m_ticking is set, the running lists keep their size: new
 * entries go to the pending lists and cancelled ones are only flagged dead. The end of the tick
 * erases the dead entries and then merges the pending ones. Outside a tick the same calls change
 * the running lists at once. Paused targets are also remembered by pointer, so that entries
 * scheduled later start paused too.
 */
#include "engine/runtime/Scheduler.h"

#include "engine/actions/Action.h"
#include "engine/base/Ref.h"

#include <algorithm>

namespace engine {

namespace {
// Holds the target for the length of its callback so the callback may drop the last reference.
struct TargetGuard {
    Ref* target;
    explicit TargetGuard(Ref* t) : target(t) {
        if (target) target->retain();
    }
    ~TargetGuard() {
        if (target) target->release();
    }
};
} // namespace

template <class F> void Scheduler::forEachEntryOf(const Ref* target, F&& f) {
    for (auto* list : {&m_timers, &m_pendingTimers})
        for (Timer& t : *list)
            if (t.target == target && !t.dead) f(t);
    for (auto* list : {&m_updates, &m_pendingUpdates})
        for (Update& u : *list)
            if (u.target == target && !u.dead) f(u);
}

void Scheduler::scheduleUpdate(Ref* target, int priority, TimerCallback callback, bool paused) {
    // Removing the old entry first keeps at most one live update per target, even when the
    // replacement has to wait in the pending list.
    unscheduleUpdate(target);
    Update update{target, priority, std::move(callback), paused || isTargetPaused(target)};
    if (m_ticking)
        m_pendingUpdates.push_back(std::move(update));
    else
        insertUpdate(std::move(update));
}

void Scheduler::insertUpdate(Update update) {
    // upper_bound lands after all entries of equal priority, which keeps them in scheduling order:
    // with priorities 0, 0, 5 a new 0 goes in at index 2.
    auto at = std::upper_bound(m_updates.begin(), m_updates.end(), update.priority,
                               [](int p, const Update& u) { return p < u.priority; });
    m_updates.insert(at, std::move(update));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    // Pending entries can be erased at once because tick does not walk that list until its
    // callbacks are done. Entries in m_updates are flagged instead, since erasing one would shift
    // the indices tick is using and could destroy the callback now running.
    std::erase_if(m_pendingUpdates, [&](const Update& u) { return u.target == target; });
    for (Update& u : m_updates)
        if (u.target == target && !u.dead) u.dead = m_hasDead = true;
    if (!m_ticking) purgeDead();
}

void Scheduler::schedule(Ref* target, std::string key, TimerCallback callback, float interval,
                         unsigned repeat, float delay, bool paused) {
    // Must come before the key is moved into the new timer below.
    unschedule(target, key);
    interval = std::max(0.f, interval);
    delay = std::max(0.f, delay);
    Timer timer{target,   std::move(key), std::move(callback),
                interval, delay,          repeat,
                0,        delay > 0,      paused || isTargetPaused(target)};
    (m_ticking ? m_pendingTimers : m_timers).push_back(std::move(timer));
}

void Scheduler::unschedule(Ref* target, std::string_view key) {
    std::erase_if(m_pendingTimers, [&](const Timer& t) { return t.target == target && t.key == key; });
    for (Timer& t : m_timers)
        if (t.target == target && t.key == key && !t.dead) t.dead = m_hasDead = true;
    if (!m_ticking) purgeDead();
}

bool Scheduler::isScheduled(const Ref* target, std::string_view key) const {
    for (auto* list : {&m_timers, &m_pendingTimers})
        for (const Timer& t : *list)
            if (t.target == target && t.key == key && !t.dead) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    std::erase_if(m_pendingTimers, [&](const Timer& t) { return t.target == target; });
    std::erase_if(m_pendingUpdates, [&](const Update& u) { return u.target == target; });
    forEachEntryOf(target, [&](auto& entry) { entry.dead = m_hasDead = true; });
    // The list holds bare pointers, so a stale one would make a later object at the same address
    // start out paused.
    std::erase(m_pausedTargets, target);
    if (!m_ticking) purgeDead();
}

void Scheduler::unscheduleAll() {
    m_pendingTimers.clear();
    m_pendingUpdates.clear();
    for (Timer& t : m_timers)
        t.dead = true;
    for (Update& u : m_updates)
        u.dead = true;
    m_hasDead = true;
    m_pausedTargets.clear();
    if (!m_ticking) purgeDead();
}

void Scheduler::pauseTarget(Ref* target) {
    if (!isTargetPaused(target)) m_pausedTargets.push_back(target);
    forEachEntryOf(target, [](auto& entry) { entry.paused = true; });
}

void Scheduler::resumeTarget(Ref* target) {
    std::erase(m_pausedTargets, target);
    // The flag does not record who set it, so this also starts entries that were scheduled with
    // paused = true.
    forEachEntryOf(target, [](auto& entry) { entry.paused = false; });
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    return std::find(m_pausedTargets.begin(), m_pausedTargets.end(), target) != m_pausedTargets.end();
}

void Scheduler::runTimer(Timer& timer, float dt) {
    timer.elapsed += dt;
    const double due = timer.waitingForDelay ? timer.delay : timer.interval;
    // The epsilon lets rounding in the summed steps fall just short of the due time without
    // costing a whole extra tick. It can also make elapsed - due slightly negative, hence the
    // clamp to 0 below.
    if (timer.elapsed + kTimeEpsilon < due) return;
    const auto sinceLastRun = static_cast<float>(timer.elapsed);
    // Keep the overshoot so fixed steps stay on their frames; a hitch longer than the
    // interval restarts it instead of firing again and again.
    timer.elapsed = std::max(0.0, timer.elapsed - due);
    // With an interval of 1, firing at 1.25 carries 0.25 over, while firing at 2.5 leaves 1.5,
    // which is reset to 0. An interval of 0 resets each time and so fires on every tick.
    if (timer.elapsed >= timer.interval) timer.elapsed = 0;
    timer.waitingForDelay = false;
    // Settled before the callback runs, so during its last run isScheduled is already false and
    // the callback may schedule the same key again. A repeat of 2 gives three runs: the count goes
    // 2, 1, 0, and the run that finds 0 marks the timer dead.
    if (timer.repeatsLeft == 0)
        timer.dead = m_hasDead = true;
    else if (timer.repeatsLeft != kRepeatForever)
        --timer.repeatsLeft;
    TargetGuard guard(timer.target);
    timer.callback(sinceLastRun);
}

void Scheduler::tick(float dt) {
    m_ticking = true;
    // The lists cannot grow while ticking (new entries go to the pending lists), so indices stay valid.
    for (std::size_t i = 0, n = m_timers.size(); i < n; ++i) {
        Timer& timer = m_timers[i];
        if (!timer.dead && !timer.paused) runTimer(timer, dt);
    }
    for (std::size_t i = 0, n = m_updates.size(); i < n; ++i) {
        Update& update = m_updates[i];
        if (update.dead || update.paused) continue;
        TargetGuard guard(update.target);
        update.callback(dt);
    }
    // Cleared only after the last callback, because from here on the lists are erased from and
    // inserted into. Entries merged below get their first dt from the next tick.
    m_ticking = false;
    purgeDead();
    for (Timer& t : m_pendingTimers)
        m_timers.push_back(std::move(t));
    m_pendingTimers.clear();
    for (Update& u : m_pendingUpdates)
        insertUpdate(std::move(u));
    m_pendingUpdates.clear();
}

void Scheduler::purgeDead() {
    if (!m_hasDead) return;
    std::erase_if(m_timers, [](const Timer& t) { return t.dead; });
    std::erase_if(m_updates, [](const Update& u) { return u.dead; });
    m_hasDead = false;
}

std::size_t Scheduler::timerCount() const {
    // Pending entries are erased outright when cancelled, so they need no dead check.
    std::size_t n = m_pendingTimers.size();
    for (const Timer& t : m_timers)
        n += !t.dead;
    return n;
}

std::size_t Scheduler::updateCount() const {
    std::size_t n = m_pendingUpdates.size();
    for (const Update& u : m_updates)
        n += !u.dead;
    return n;
}

} // namespace engine
