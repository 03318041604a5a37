/*
 * Grants a reward and builds the layer that celebrates it, both while the object is being created.
 * Initialization goes from checks that write nothing, through making the picture, to the saved
 * grant, and only then to sound, burst and labels, so a null result means no reward was given. The
 * later steps look up records without testing them, relying on the first check. Callers that
 * charge a price wrap the creation in their own store transaction.
 */
#include "panels/MFgetBox.h"

#include "data/MFDaojuConf.h"
#include "data/MFDaojuConfList.h"
#include "data/MFHeroConf.h"
#include "data/MFHeroConfList.h"
#include "panels/MFPanelKit.h"
#include "platform/NWAudioManager.h"
#include "shell/MFBoxKit.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/Stars.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NotificationCenter.h"

#include <cstdio>

namespace {

constexpr const char* kGateDataChange = "GATE_DATA_CHANGE";

// Both ends count as heroes. The range alone does not make a code grantable; canGrant also asks
// for a record.
bool isHero(int code) {
    return code >= 1000 && code <= 2000;
}
bool isItem(int code) {
    return code >= MFDaojuConf::kFirstItem && code <= MFDaojuConf::kLastItem;
}
const MFHeroConf* heroRecord(int code) {
    return MFHeroConfList::getInstance()->getHeroConfByID(code);
}
const MFDaojuConf* itemRecord(int code) {
    return MFDaojuConfList::getInstance()->getDaojuConfByID(code);
}

} // namespace

MFgetBox* MFgetBox::create(int code, int count, int awardId) {
    return engine::makeAutoreleased<MFgetBox>(code, count, awardId);
}

// Everything after this check in init depends on it: the picture, the text and showHero use the
// record without a null test. A count of 0 passes.
bool MFgetBox::canGrant(int code, int count) {
    if (count < 0) return false;
    if (code == kDiamonds || code == kBailey || code == kPower) return true;
    if (isHero(code)) return heroRecord(code) != nullptr;
    if (isItem(code)) return itemRecord(code) != nullptr;
    return false;
}

bool MFgetBox::init(int code, int count, int awardId) {
    if (!engine::Layer::init()) return false;
    if (!canGrant(code, count)) {
        ENGINE_LOGW("reward %d x%d cannot be granted; no reveal", code, count);
        return false;
    }
    m_code = code;
    m_count = count;
    m_awardId = awardId;
    // The picture is the one part a reveal cannot do without; it is made before anything is
    // written so a reveal that cannot show leaves the save as it was.
    engine::Sprite* reward = makeRewardPicture();
    if (!reward) {
        ENGINE_LOGW("reward %d has no picture; no reveal", code);
        return false;
    }
    // The last step that can fail. The picture has no parent yet, so giving up here leaves nothing
    // on screen.
    if (!grant(m_code, m_count, m_awardId)) {
        ENGINE_LOGW("reward %d x%d could not be saved; no reveal", code, count);
        return false;
    }

    NWAudioManager::playEffect("music/music_zhaomu.mp3");
    MFBoxKit::makeModal(this, kTouchPriority);
    MFBoxKit::addDimmer(this, 160);
    // Heights below are offsets from the middle of the design height, so the group stays centred
    // on a taller design: at a height of 960 the reward sits at 480 + 100 = 580.
    const float halfHeight = MFUtils::getDesignSize().height / 2;
    addBurst(halfHeight);
    engine::NotificationCenter::instance().post(kGateDataChange);
    if (isHero(code)) {
        showHero(reward, halfHeight);
    } else {
        engine::NotificationCenter::instance().post(kGateDataChange);
        showGoods(reward, halfHeight);
    }
    return true;
}

// The code is not checked here: whatever is neither a currency nor in the hero range is added as
// an item, so callers outside init need canGrant first.
bool MFgetBox::grant(int code, int count, int awardId) {
    return engine::KeyValueStore::instance().transaction([=] {
        // Claim and reward share the batch, so a star award cannot be saved as claimed without its
        // reward, or the other way round.
        if (awardId != 0) MFUtils::setLingqvById(awardId);
        switch (code) {
        case kDiamonds:
            MFUtils::addZhuangshi(count);
            break;
        case kBailey:
            MFUtils::addBeili(count);
            break;
        case kPower:
            MFUtils::addAixing(count);
            break;
        default:
            // A hero is simply marked as owned; its count plays no part.
            if (isHero(code))
                MFUtils::setyongyouHero(code);
            else
                MFUtils::addDaojuNum(code, count);
        }
    });
}

engine::Sprite* MFgetBox::makeRewardPicture() const {
    switch (m_code) {
    case kDiamonds:
        return MFUtils::create("main_zhuangshi", 2);
    case kBailey:
        return MFUtils::create("main_beili", 2);
    case kPower:
        return MFUtils::create("main_aixing", 2);
    default:
        if (isHero(m_code)) {
            char name[16];
            std::snprintf(name, sizeof name, "hero_%d", m_code);
            return MFUtils::create(name, 3);
        }
        // The record exists, because init let only codes accepted by canGrant get this far.
        return MFUtils::create(itemRecord(m_code)->m_imgName, 2);
    }
}

// For goods only: the default case reads an item record, which a hero code does not have.
// showGoods is the one caller, and init sends heroes to showHero.
std::string MFgetBox::rewardText() const {
    std::string what;
    switch (m_code) {
    case kDiamonds:
        what = MFUtils::getStringBykey("f_zuanshi");
        break;
    case kBailey:
        what = MFUtils::getStringBykey("f_beili");
        break;
    case kPower:
        what = MFUtils::getStringBykey("f_aixing");
        break;
    default:
        what = itemRecord(m_code)->m_name;
    }
    char text[256];
    // English puts spaces between the verb, the name and the count; the Chinese text runs them
    // together.
    std::snprintf(text, sizeof text, MFUtils::isEnglish() ? "%s %s %d" : "%s%s%d",
                  MFUtils::getStringBykey("f_get").c_str(), what.c_str(), m_count);
    return text;
}

void MFgetBox::addBurst(float halfHeight) {
    engine::Sprite* light = MFBoxKit::picture("get_light");
    light->setPosition(320, halfHeight + 100);
    light->setScale(0.1f);
    addChild(light);
    // The light springs from 0.1 to twice its size in 0.6 seconds. The spin never ends, so it is
    // started from a callback after the growth rather than placed in the sequence; each turn takes
    // 3 seconds.
    light->runAction(engine::Sequence::create({
        engine::EaseElasticOut::create(engine::ScaleTo::create(0.6f, 2.0f), 0.7f),
        engine::CallFuncN::create([](engine::Node* burst) {
            burst->runAction(engine::RepeatForever::create(engine::RotateBy::create(3.0f, -360)));
        }),
    }));
}

// The figure comes from init without a parent and joins the layer here.
void MFgetBox::showHero(engine::Sprite* figure, float halfHeight) {
    const MFHeroConf* hero = heroRecord(m_code);
    figure->setScale(1.53f);
    figure->setPosition(320, halfHeight + 100);
    addChild(figure, 1);
    engine::Sprite* plate = MFBoxKit::picture("get_hero_bg");
    plate->setPosition(320, halfHeight - 112);
    addChild(plate, 1);
    // The stars sit on the plate, centred by its own width, so they follow it if it moves.
    if (Stars* stars = Stars::create(hero->m_pinzhi, Stars::kCentre, "select_star", 1, 1)) {
        stars->setPosition(plate->getContentSize().width / 2, 72);
        plate->addChild(stars);
    }
    char text[256];
    std::snprintf(text, sizeof text, MFUtils::isEnglish() ? "A %d-star %s joins!" : "获得%d星%s",
                  hero->m_pinzhi, hero->m_name.c_str());
    if (MFLabelTTF* label = MFLabelTTF::create(text, 30, engine::Color3B::white())) {
        label->setPosition(320, halfHeight - 188);
        addChild(label, 1);
    }
}

void MFgetBox::showGoods(engine::Sprite* goods, float halfHeight) {
    // Items are shown at 1.5 and diamonds at 1.3; bailey and power keep their own size.
    goods->setScale(isItem(m_code) ? 1.5f : m_code == kDiamonds ? 1.3f : 1.0f);
    goods->setPosition(320, halfHeight + 100);
    addChild(goods, 1);
    // The count is never negative here, so "x" and at most ten digits fit easily.
    char count[24];
    std::snprintf(count, sizeof count, "x%d", m_count);
    if (MFLabelTTF* label = MFLabelTTF::create(count, 30, engine::Color3B::white())) {
        label->setPosition(320, halfHeight + 56);
        addChild(label, 1);
    }
    if (MFLabelTTF* label = MFLabelTTF::create(rewardText(), 30, engine::Color3B::white())) {
        label->setPosition(320, halfHeight - 6);
        addChild(label, 1);
    }
}

bool MFgetBox::onTouchBegan(const engine::Touch&) {
    // The dispatcher keeps the reveal alive until this returns; nothing is read after it.
    removeFromParentAndCleanup(true);
    return true;
}
