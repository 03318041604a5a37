#pragma once
// The running game's wiring: the ports through which one part opens another's boxes, built
// once at start-up (or by a test) and handed over as one aggregate of references, so a
// wiring that leaves a port out does not compile. Main thread only.
class BattlePorts;
class ScreenPorts;

struct GameWiring {
    BattlePorts& battle;
    ScreenPorts& screens;
};

class GameSession {
  public:
    // The session of this process.
    static GameSession& current();

    // Wires the ports; the referenced objects must outlive the wiring (unwire() ends it).
    void wire(const GameWiring& wiring);
    void unwire();
    BattlePorts* battlePorts() const { return m_battle; }
    ScreenPorts* screenPorts() const { return m_screens; }

  private:
    BattlePorts* m_battle = nullptr;
    ScreenPorts* m_screens = nullptr;
};
