#include "core/GameSession.h"

namespace {
// Never ended at exit: what a session holds may still be in use by the engine's own
// singletons while the process goes down.
GameSession*& running() {
    static GameSession* session = nullptr;
    return session;
}
} // namespace

GameSession::~GameSession() {
    // Newest first: a model made from a table goes before the table.
    while (!m_owned.empty()) {
        Owned last = std::move(m_owned.back());
        m_owned.pop_back();
        last.drop(last.object);
    }
}

GameSession& GameSession::current() {
    GameSession*& session = running();
    if (!session) session = new GameSession();
    return *session;
}

void GameSession::restart() {
    delete running();
    running() = new GameSession();
}

void GameSession::wire(const GameWiring& wiring) {
    m_battle = &wiring.battle;
    m_screens = &wiring.screens;
}

void GameSession::unwire() {
    m_battle = nullptr;
    m_screens = nullptr;
}
