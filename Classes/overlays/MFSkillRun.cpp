/*
 * Builds the whole banner in init and leaves the rest to actions, so a caller only has to create
 * it and add it to the scene. Strip, portrait and title are siblings that move independently, each
 * on its own sequence. The strip's sequence also carries the callback that removes the banner,
 * which makes its length the life of everything here.
 */
#include "overlays/MFSkillRun.h"

#include "platform/NWAudioManager.h"
#include "shell/MFBoxKit.h"
#include "shell/MFUtils.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"

#include <string>

MFSkillRun* MFSkillRun::create(int heroId) {
    auto* banner = new MFSkillRun();
    if (!banner->init(heroId)) {
        delete banner;
        return nullptr;
    }
    banner->autorelease();
    return banner;
}

// Maps 1009 to 1017 onto the portrait nine IDs lower, so 1009 gives 1000 and 1013 gives 1004; any
// other ID keeps its own.
int MFSkillRun::portraitOf(int heroId) {
    switch (heroId) {
    case 1009:
        return 1000;
    case 1010:
        return 1001;
    case 1011:
    case 1012:
    case 1013:
    case 1014:
    case 1015:
    case 1016:
    case 1017:
        return heroId - 9;
    default:
        return heroId;
    }
}

// Covers fewer heroes than portraitOf: 1009, 1010 and 1016 keep their own title. Hero 1016 thus
// pairs portrait 1007 with title 1016, so the two mappings can't be merged.
int MFSkillRun::titleOf(int heroId) {
    return (heroId >= 1011 && heroId <= 1015) || heroId == 1017 ? heroId - 9 : heroId;
}

bool MFSkillRun::init(int heroId) {
    if (!Layer::init()) return false;
    NWAudioManager::playEffect("music/music_hengfu.mp3");
    MFBoxKit::makeModal(this, kTouchPriority);
    // The banner plays out; a back press meanwhile neither pauses nor cuts it short.
    setBackHandler([] { return true; });
    m_heroId = heroId;

    const engine::Size design = engine::Director::instance().winSize();
    const float y = (design.height - 960) * 0.5f + 700;
    // The dimmer and the strip are on the battle's sheet, so a skill run reads no boxes sheet.
    if (engine::Scale9Sprite* dimmer = engine::Scale9Sprite::create("img/skill_dim.png")) {
        dimmer->setPreferredSize({700, 1200});
        dimmer->setPosition(320, design.height / 2);
        dimmer->setOpacity(178);
        addChild(dimmer);
    }
    // The strip's sequence removes the banner, so it runs even without the strip's picture.
    engine::Sprite* strip = MFUtils::create("skill_title_bg", 2);
    if (!strip) strip = engine::Sprite::create();
    strip->setPosition(-strip->getContentSize().width / 2, y);
    addChild(strip, 2);
    // The slide of 0.05 s and the wait of 0.7 s add up to the banner's 0.75 s. The title's
    // sequence lasts 0.8 s and is cut off by this removal, so a longer title or portrait sequence
    // needs a longer wait here.
    strip->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.05f, {320, y}), engine::DelayTime::create(0.7f),
         engine::CallFuncN::create([this](engine::Node* node) { removeLayer(node); })}));

    const std::string portraitName = "skill_" + std::to_string(portraitOf(heroId)) + "_people";
    if (engine::Sprite* portrait = MFUtils::create(portraitName, 2)) {
        portrait->setAnchorPoint({0, 0.5f});
        portrait->setPosition(320, y);
        addChild(portrait, 3);
        portrait->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.05f, {0, y}), engine::DelayTime::create(0.7f)}));
    } else {
        ENGINE_LOGW("skill banner of hero %d: no portrait %s", heroId, portraitName.c_str());
    }
    const std::string titleName = MFUtils::fileToEn("skill_title_" + std::to_string(titleOf(heroId)));
    if (engine::Sprite* title = MFUtils::create(titleName, 2)) {
        title->setPosition(-title->getContentSize().width / 2, y);
        addChild(title, 4);
        title->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.1f, {440, y}), engine::DelayTime::create(0.7f)}));
    } else {
        ENGINE_LOGW("skill banner of hero %d: no title %s", heroId, titleName.c_str());
    }
    return true;
}

void MFSkillRun::removeLayer(engine::Node*) {
    removeFromParent();
}
