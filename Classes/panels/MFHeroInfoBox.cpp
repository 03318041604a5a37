/*
 * Shows one hero's sheet and redraws it from notifications instead of from its own buttons. The
 * hero is read once at opening; the change button replaces this box with the chooser, while
 * upgrade and evolve put a step box on NBSeventhLayer and leave this one open. A paid step posts
 * GATE_DATA_CHANGE and then HERO_UP or HERO_JINHUA, so the texts are rebuilt first and the
 * celebration plays over the new numbers. The observers are registered against this box and
 * dropped in its destructor.
 */
#include "panels/MFHeroInfoBox.h"

#include "data/MFHeroConf.h"
#include "panels/MFHeroChangeBox.h"
#include "panels/MFJHUPBox.h"
#include "panels/MFPanelKit.h"
#include "platform/NWAudioManager.h"
#include "shell/MFBoxKit.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"

namespace {
constexpr engine::Vec2 kFigurePosition{136, 277};
} // namespace

MFHeroInfoBox* MFHeroInfoBox::create() {
    return engine::makeAutoreleased<MFHeroInfoBox>();
}

bool MFHeroInfoBox::init() {
    if (!engine::Layer::init()) return false;
    auto& centre = engine::NotificationCenter::instance();
    centre.addObserver(this, "GATE_DATA_CHANGE", [this] { reflashInfo(); });
    centre.addObserver(this, "HERO_UP", [this] { heroShengji(); });
    centre.addObserver(this, "HERO_JINHUA", [this] { heroJinHua(); });

    MFBoxKit::makeModal(this, kTouchPriority);
    // Both the figure and the texts are built from this ID, so it must be set before either is
    // made.
    m_heroId = MFUtils::getFightHero();
    MFBoxKit::addDimmer(this);
    m_frame = MFBoxKit::addPanelOrBlank(this, "info_bg");
    auto handler = [this](engine::MenuItem* sender) { btnTouch(sender); };
    MFBoxKit::addButton(m_frame, "btn_chacha", kCloseTag, {564, 600}, -528, {}, 30, 5, handler);
    m_texts = engine::Node::create();
    m_texts->setPosition(0, 0);
    m_frame->addChild(m_texts, 10);
    MFPanelKit::addSheetStripes(m_frame);
    MFBoxKit::addButton(m_frame, "btn_bg", kChangeTag, {116, 66}, -510, MFUtils::getStringBykey("f_change"),
                        30, 5, handler);
    MFBoxKit::addButton(m_frame, "btn_bg", kUpgradeTag, {309, 66}, -510, MFUtils::getStringBykey("f_up"), 30,
                        5, handler);
    MFBoxKit::addButton(m_frame, "btn_bg", kEvolveTag, {499, 66}, -510, MFUtils::getStringBykey("f_jinhua"),
                        30, 5, handler);
    m_figure = MFPanelKit::heroFigure(m_heroId, 0.78f);
    if (m_figure) {
        m_figure->setPosition(kFigurePosition);
        m_frame->addChild(m_figure);
    }
    // The first fill uses the same path as later data changes; it needs m_texts and m_heroId to be
    // set.
    reflashInfo();
    MFBoxKit::runEntrance(m_frame);
    MFPanelKit::showGuideOnce(
        MFUtils::getOpenChuanyuan(), [] { MFUtils::setOpenChuanyuan(true); }, GuideKind::Heroes);
    return true;
}

MFHeroInfoBox::~MFHeroInfoBox() {
    // The observers capture this box, so one left registered would run on freed memory at the next
    // post.
    engine::NotificationCenter::instance().removeAllObservers(this);
}

void MFHeroInfoBox::reflashInfo() {
    // The observers are registered before the text node exists, so a call that early has nothing
    // to rebuild.
    if (!m_texts) return;
    // Only the text node is emptied; the figure and buttons sit on the frame and stay.
    m_texts->removeAllChildrenWithCleanup(true);
    MFPanelKit::addHeroSheet(m_texts, m_heroId);
}

void MFHeroInfoBox::heroShengji() {
    celebrate("get_light", "font_shengjila");
}

void MFHeroInfoBox::heroJinHua() {
    celebrate("green_light", "font_jinhuaChenggong");
}

// Plays the sound and adds two sprites that remove themselves, so nothing has to be tracked and a
// second celebration can overlap the first. Without a figure both sprites use the figure's usual
// place.
void MFHeroInfoBox::celebrate(const char* lightName, const char* captionName) {
    NWAudioManager::playEffect("music/music_jinhua.mp3");
    engine::Vec2 at = kFigurePosition;
    engine::Vec2 centre = at;
    if (m_figure) {
        at = m_figure->getPosition();
        // The content height is unscaled, so it's multiplied by the scale: a picture 400 high at
        // 0.78 lifts the light by 156, from y 277 to 433.
        centre = {at.x, at.y + m_figure->getContentSize().height / 2 * m_figure->getScaleY()};
    }
    engine::Sprite* light = MFBoxKit::picture(lightName);
    light->setPosition(centre);
    light->setScale(0.1f);
    // At z 5 the light covers the figure but stays under the texts at 10; the caption at 100 goes
    // over both.
    m_frame->addChild(light, 5);
    // The steps run one after another: 0.3 s of growth and 1.5 s for one full turn, so the light
    // is gone after 1.8 s.
    light->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.3f, 2.0f),
        engine::RotateBy::create(1.5f, -360),
        engine::RemoveSelf::create(),
    }));
    engine::Sprite* caption = MFBoxKit::picture(MFUtils::fileToEn(captionName));
    caption->setPosition(at);
    caption->setScale(0.1f);
    m_frame->addChild(caption, 100);
    caption->runAction(engine::Sequence::create({
        engine::EaseElasticOut::create(engine::ScaleTo::create(0.3f, 1.0f), 0.3f),
        engine::MoveBy::create(0.4f, {0, 140}),
        engine::RemoveSelf::create(),
    }));
}

void MFHeroInfoBox::showMaxMessage(const char* english, const char* chinese) const {
    MFUtils::showMsg(MFUtils::isEnglish() ? english : chinese, 1);
}

void MFHeroInfoBox::btnTouch(engine::MenuItem* sender) {
    const int hero = m_heroId;
    switch (sender->getTag()) {
    case kCloseTag:
        removeFromParentAndCleanup(true);
        return;
    case kChangeTag:
        // The chooser is made and shown before this box goes, which may free it.
        if (MFHeroChangeBox* chooser = MFHeroChangeBox::create(hero))
            NBSeventhLayer::getInstance()->addChild(chooser);
        removeFromParentAndCleanup(true);
        return;
    case kUpgradeTag:
        // The cap depends on quality, so evolving can open further levels. It is tested here
        // because the step box would refuse with only a log line, and the player would see nothing
        // happen.
        if (MFUtils::getHeroLv(hero) >= MFHeroConf::levelCap(MFUtils::getHeroPinzhi(hero))) {
            showMaxMessage("This hero is at the level cap", "已达等级上限");
            return;
        }
        if (MFJHUPBox* box = MFJHUPBox::create(hero, MFJHUPBox::kUpgrade))
            NBSeventhLayer::getInstance()->addChild(box);
        return;
    case kEvolveTag:
        // Quality 4 still opens the box, at a price of 400; quality 5 gets the message.
        if (MFUtils::getHeroPinzhi(hero) >= MFJHUPBox::kHighestQuality) {
            showMaxMessage("This hero is at the top quality", "已达品质上限");
            return;
        }
        if (MFJHUPBox* box = MFJHUPBox::create(hero, MFJHUPBox::kEvolution))
            NBSeventhLayer::getInstance()->addChild(box);
        return;
    default:
        return;
    }
}
