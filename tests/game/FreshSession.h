#pragma once
// A game session of its own for one test: the tables, language, layers and state models are
// made anew, and the pictures and sprite frames cached by an earlier test of the process are
// dropped, so a test's own pack is read.
#include "core/GameSession.h"

#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"

class FreshSession {
  public:
    FreshSession() {
        GameSession::restart();
        engine::SpriteFrameCache::instance().removeSpriteFrames();
        engine::TextureCache::instance().removeAllTextures();
    }
    FreshSession(const FreshSession&) = delete;
    FreshSession& operator=(const FreshSession&) = delete;
};
