/*
 * Answers time queries from the system clocks or, in virtual mode, from two stored numbers that
 * move only when a caller changes them. Wall and monotonic time are kept apart, so the date can
 * jump without disturbing measured intervals.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

namespace engine {

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

double Clock::now() const {
    if (m_virtual) return m_virtualWall;
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

std::tm Clock::localTime() const {
    // floor rounds times before the epoch down as well: -0.5 becomes -1, where a plain cast would
    // give 0.
    std::time_t t = static_cast<std::time_t>(std::floor(now()));
    std::tm out{};
    localtime_r(&t, &out);
    return out;
}

double Clock::monotonic() const {
    if (m_virtual) return m_virtualMono;
    using namespace std::chrono;
    // Set by the first call on the real clock, which therefore returns about 0.
    static const auto start = steady_clock::now();
    return duration<double>(steady_clock::now() - start).count();
}

void Clock::useVirtual(double epochSeconds) {
    m_virtual = true;
    m_virtualWall = epochSeconds;
    m_virtualMono = 0;
}

void Clock::useReal() {
    m_virtual = false;
}

void Clock::advance(double seconds) {
    if (!m_virtual || seconds <= 0) return;
    m_virtualWall += seconds;
    m_virtualMono += seconds;
}

void Clock::setVirtualWall(double epochSeconds) {
    if (m_virtual) m_virtualWall = epochSeconds;
}

} // namespace engine
