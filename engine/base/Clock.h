#pragma once
// The one place game code asks for "now". Real time by default; tests and the
// simulator switch to a virtual clock that only moves when told to.
#include <ctime>

namespace engine {

class Clock {
  public:
    static Clock& instance();

    // Wall-clock seconds since the epoch (fractional).
    double now() const;
    // Local broken-down time of now().
    std::tm localTime() const;
    // Seconds from an arbitrary start that never go backwards, for short intervals.
    double monotonic() const;

    // Switch to a virtual clock starting at `epochSeconds`; monotonic() restarts at 0.
    void useVirtual(double epochSeconds);
    void useReal();
    bool isVirtual() const { return m_virtual; }
    // Moves the virtual clock (wall and monotonic) forward; ignored on the real clock.
    void advance(double seconds);
    // Sets the virtual wall clock without touching monotonic time (a user changing the device clock).
    void setVirtualWall(double epochSeconds);

    // The clock as it stands, so a look-ahead can run time forward and then put it back.
    struct Snapshot {
        bool isVirtual;
        double wall;
        double mono;
    };
    Snapshot snapshot() const { return {m_virtual, m_virtualWall, m_virtualMono}; }
    void restore(const Snapshot& snapshot) {
        m_virtual = snapshot.isVirtual;
        m_virtualWall = snapshot.wall;
        m_virtualMono = snapshot.mono;
    }

  private:
    bool m_virtual = false;
    double m_virtualWall = 0;
    double m_virtualMono = 0;
};

} // namespace engine
