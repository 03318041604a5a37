/*
 * Builds the one-shot sound node: start() queues a wait, then playSound(), then the node's own
 * removal, so the file name and repeat count are read when the delay runs out, not when start() is
 * called.
 */
#include "shell/MFChuangshu.h"

#include "platform/NWAudioManager.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/services/SpriteFrameCache.h"

MFChuangshu* MFChuangshu::create() {
    return engine::makeAutoreleased<MFChuangshu>();
}

bool MFChuangshu::init() {
    // Without its one-pixel picture the cue still plays: it is never seen anyway.
    engine::SpriteFrame* point = engine::SpriteFrameCache::instance().pictureFrame("img/onePoint.png");
    return point ? engine::Sprite::init(point) : engine::Sprite::init();
}

void MFChuangshu::playSound() {
    if (m_soundName.empty()) return;
    // A count of zero or less plays nothing.
    for (int i = 0; i < m_repeatCount; ++i)
        NWAudioManager::playEffect(m_soundName);
}

void MFChuangshu::start(float delay) {
    runAction(engine::Sequence::create({
        engine::DelayTime::create(delay),
        engine::CallFunc::create([this] { playSound(); }),
        engine::RemoveSelf::create(true),
    }));
}
