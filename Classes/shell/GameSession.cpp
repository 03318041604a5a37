/*
 * Keeps one process-wide session whose port pointers stay null until wire() and after unwire().
 */
#include "shell/GameSession.h"

GameSession& GameSession::current() {
    static GameSession session;
    return session;
}

void GameSession::wire(const GameWiring& wiring) {
    m_battle = &wiring.battle;
    m_screens = &wiring.screens;
}

void GameSession::unwire() {
    m_battle = nullptr;
    m_screens = nullptr;
}
