#pragma once
// Everything the running game keeps beside its screens: the conf tables, the language, the
// ten layers, the scene control, the player's state models, the current mission, and the
// wiring of its ports. The getInstance() accessors forward to the current session; a test
// starts a session of its own, so the tests of one process never see each other's state.
// The wiring is one aggregate of references, so one that leaves a port out does not compile.
// Main thread only.
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <typeindex>
#include <vector>

class BattlePorts;
class ScreenPorts;

struct GameWiring {
    BattlePorts& battle;
    ScreenPorts& screens;
};

class GameSession {
  public:
    GameSession() = default;
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // The session of the running game, begun on first use.
    static GameSession& current();
    // Ends the current session (what it made goes, newest first) and begins a fresh one.
    static void restart();

    // The session's one T: made by `make` (a `new T`) on first use, and `drop`ped with the
    // session (delete for plain objects, release for reference-counted ones).
    template <class T, class Make>
    T* one(
        Make make, void (*drop)(T*) = [](T* t) { delete t; }) {
        for (const Owned& owned : m_owned)
            if (owned.type == typeid(T)) return static_cast<T*>(owned.object);
        T* made = make();
        m_owned.push_back({typeid(T), made, [drop](void* object) { drop(static_cast<T*>(object)); }});
        return made;
    }

    // Wires the ports; the referenced objects must outlive the wiring (unwire() ends it).
    void wire(const GameWiring& wiring);
    void unwire();
    BattlePorts* battlePorts() const { return m_battle; }
    ScreenPorts* screenPorts() const { return m_screens; }

    // The mission the map shows (an index into the mission list).
    int currentMissionIndex = 0;
    // The frame in which a box last opened; one opening a frame.
    uint64_t openingFrame = std::numeric_limits<uint64_t>::max();
    // The menu or battle music was started.
    bool musicOn = false;

  private:
    struct Owned {
        std::type_index type;
        void* object;
        std::function<void(void*)> drop;
    };
    std::vector<Owned> m_owned;
    BattlePorts* m_battle = nullptr;
    ScreenPorts* m_screens = nullptr;
};
