/*
 * Lays out the whole first screen in init, with the sky paused and the start button hidden, then
 * loads the sprite sheets from update, one call at a time. Each call loads the sheet at
 * m_loadedCount and moves the bar. The first call that finds nothing left stops the updates and
 * hands over to showReady, which swaps the bar for the button and starts the title, sailor and sea
 * moving. The sea then keeps itself going through seaRun until Login replaces the scene. Pictures
 * may be missing: their members stay null, and the later steps check for that.
 */
#include "screens/LoginLayer.h"

#include "data/MFGateConfList.h"
#include "data/XYLanguageConfList.h"
#include "platform/NWAudioManager.h"
#include "screens/MainLayer.h"
#include "screens/SailorBob.h"
#include "screens/ScreenHooks.h"
#include "shell/MFBoxKit.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/skyLayer.h"
#include "state/MFUserData.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/runtime/Director.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/SpriteFrameCache.h"
#include "engine/services/TextureCache.h"

namespace {

constexpr float kFrontSeaSeconds = 17;
constexpr float kBackSeaSeconds = 12;

// A strip of four "login_sea_bottom" copies, each behind the one before; null without the picture.
engine::Sprite* seaStrip(float& width) {
    // The strip is itself the first copy and the parent of the other three, so moving it moves all
    // four. With a picture 640 wide the children sit at 545, 1090 and 1635, which makes each
    // overlap the one before by kSeaOverlap.
    engine::Sprite* strip = MFUtils::create("login_sea_bottom", 2);
    if (!strip) return nullptr;
    strip->setAnchorPoint({0, 1});
    width = strip->getContentSize().width;
    for (int k = 1; k <= 3; ++k) {
        engine::Sprite* copy = MFUtils::create("login_sea_bottom", 2);
        if (!copy) continue;
        copy->setAnchorPoint({0, 0});
        copy->setPosition((width - LoginLayer::kSeaOverlap) * k, 0);
        strip->addChild(copy, -k);
    }
    return strip;
}

} // namespace

engine::Scene* LoginLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (LoginLayer* layer = create()) scene->addChild(layer);
    return scene;
}

LoginLayer* LoginLayer::create() {
    return engine::makeAutoreleased<LoginLayer>();
}

bool LoginLayer::init() {
    if (!Layer::init()) return false;
    const engine::Size design = MFUtils::getDesignSize();
    const float H = design.height;
    // A quarter of the height beyond 960 lifts the sea and the sailor: a design height of 1136
    // gives 44.
    const float dy = (H - 960) * 0.25f;

    wakeServices();

    m_sky = skyLayer::create();
    if (m_sky) {
        addChild(m_sky);
        m_sky->pauseAc(); // still while loading
    }

    // The starting content is opened every time, so even a fresh install can play.
    if (!engine::KeyValueStore::instance().transaction([] {
            // Mission 1, gate 101 and adventure gate 40001 are opened in one transaction. A
            // failure is just logged, and loading goes on.
            MFUtils::setMissionOpen(1);
            MFUtils::setGateOpen(101);
            MFUtils::setMaoxianGateOpen(40001, true);
        }))
        ENGINE_LOGW("the starting content could not be saved; it is opened again next start");
    MFGateConfList::getInstance();

    m_title = MFUtils::create(MFUtils::fileToEn("login_title"), 2);
    if (m_title) {
        m_title->setPosition(240, H - 100);
        addChild(m_title, 7);
    }
    m_sailor = MFUtils::create("login_man", 2);
    if (m_sailor) {
        m_sailor->setScale(1.05f);
        // The boat rides the front waves (their crest some 170 above the screen's foot), its
        // hull a tenth of the picture deep in the water, whatever the picture's height.
        const float height = m_sailor->getContentSize().height * 1.05f;
        // The position is the picture's centre: at a scaled height of 210 it lies 84 above the
        // crest, so the foot is 21 below it.
        m_sailor->setPosition(345, dy + 170 + height * 0.4f);
        addChild(m_sailor);
    }
    if (engine::Sprite* seaTop = MFUtils::create("login_sea_top", 2)) {
        seaTop->setAnchorPoint({0.5f, 0});
        seaTop->setPosition(320, dy + 45);
        addChild(seaTop);
    }
    buildSea();

    m_startButton = MFButton::create("login_btn_begin", -128, 2);
    if (m_startButton) {
        m_startButton->setTarget(this, &LoginLayer::Login);
        m_startButton->setPosition(320, 108);
        // Hidden until showReady, so Login cannot be reached from the button while sheets are
        // still loading.
        m_startButton->setVisible(false);
        if (engine::Sprite* caption = MFUtils::create(MFUtils::fileToEn("font_start"), 2)) {
            const engine::Size face = m_startButton->getContentSize();
            caption->setPosition(face.width / 2, face.height / 2);
            m_startButton->addChild(caption, 10);
        }
        addChild(m_startButton, 2);
    }

    NWAudioManager::playBGMusic("music/music_login.mp3", true);

    m_barFrame = MFUtils::create("load_bar_bg", 2);
    if (m_barFrame) {
        m_barFrame->setAnchorPoint({0, 0.5f});
        m_barFrame->setPosition(29, 109);
        addChild(m_barFrame, 2);
    }
    m_progressBar = MFUtils::createProgressTimer("load_bar", 1);
    if (m_progressBar) {
        m_progressBar->setPercentage(0);
        m_progressBar->setPosition(39, 113);
        addChild(m_progressBar, 2);
    }
    m_loadingLabel = MFLabelTTF::create(MFUtils::getStringBykey("f_loading"), 28, engine::Color3B::white());
    if (m_loadingLabel) {
        m_loadingLabel->setPosition(320, 156);
        addChild(m_loadingLabel, 2);
    }

    // From here on the frames drive the loading; update ends this itself after the last sheet.
    scheduleUpdate();
    setKeypadEnabled(true);
    MFBoxKit::makeModal(this, kTouchPriority);
    // Comes after this screen's sprites are made, so their textures are in use, and before the
    // first sheet is loaded.
    engine::TextureCache::instance().removeUnusedTextures();
    return true;
}

void LoginLayer::wakeServices() {
    MFUtils::changePointToZhuangshi();
    MFUserData::getInstance();
    XYLanguageConfList::getInstance();
}

void LoginLayer::buildSea() {
    const float dy = (MFUtils::getDesignSize().height - 960) * 0.25f;
    m_frontSea = seaStrip(m_stripWidth);
    if (m_frontSea) {
        m_frontSea->setPosition(-kSeaOverlap, dy + 190);
        addChild(m_frontSea);
    }
    // This width is dropped: both strips use the same picture, so showReady works with
    // m_stripWidth for both.
    float backWidth = 0;
    m_backSea = seaStrip(backWidth);
    if (m_backSea) {
        m_backSea->setPosition(-kSeaOverlap, dy + 80);
        addChild(m_backSea);
    }
}

// Eleven calls load a sheet each and the twelfth shows the button. The percentage is divided as
// integers: 100 / 12 gives 8 after the first sheet, 1100 / 12 gives 91 after the last.
void LoginLayer::update(float) {
    if (!isLoaded()) {
        // isLoaded has just been false, so the index is inside kSheets.
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(kSheets[m_loadedCount]);
        ++m_loadedCount;
        // Twelve steps for eleven sheets: the bar is hidden at 91 %, never full.
        if (m_progressBar) m_progressBar->setPercentage(static_cast<float>(m_loadedCount * 100 / 12));
        return;
    }
    // Without this, showReady would run again every frame and pile up actions.
    unscheduleUpdate();
    showReady();
}

void LoginLayer::showReady() {
    if (m_startButton) m_startButton->setVisible(true);
    if (m_progressBar) m_progressBar->setVisible(false);
    if (m_loadingLabel) m_loadingLabel->setVisible(false);
    if (m_barFrame) m_barFrame->setVisible(false);
    if (m_sky) m_sky->runAc();
    if (m_title)
        m_title->runAction(engine::RepeatForever::create(engine::Sequence::create({
            // The first pass starts from scale 1, later ones from 1.06.
            engine::ScaleTo::create(1.5f, 0.98f),
            engine::ScaleTo::create(1.5f, 1.06f),
        })));
    if (m_sailor) m_sailor->runAction(sailorBob());
    // Two copies' pitch to the left: with a width of 640 this is -1090, which brings the third
    // copy exactly to where the strip began.
    const float distance = -2 * (m_stripWidth - kSeaOverlap);
    if (m_frontSea)
        m_frontSea->runAction(engine::Sequence::create({
            // The first pass starts from where buildSea put the strip; seaRun takes over all later
            // ones.
            engine::MoveBy::create(kFrontSeaSeconds, {distance, 0}),
            engine::CallFuncN::create([](engine::Node* strip) { seaRun(strip, kFrontSeaSeconds); }),
        }));
    if (m_backSea)
        m_backSea->runAction(engine::Sequence::create({
            engine::MoveBy::create(kBackSeaSeconds, {distance, 0}),
            engine::CallFuncN::create([](engine::Node* strip) { seaRun(strip, kBackSeaSeconds); }),
        }));
}

// Puts the strip back, then schedules one pass that ends by calling this again. The jump back does
// not show, because the third and fourth copies then stand where the first and second reappear.
// The height is kept, so one method serves both strips.
void LoginLayer::seaRun(engine::Node* strip, float seconds) {
    if (!strip) return;
    // The size of the parent picture alone; the copies added as children do not widen it.
    const float w = strip->getContentSize().width;
    strip->setPosition(-kSeaOverlap, strip->getPosition().y);
    strip->runAction(engine::Sequence::create({
        engine::MoveBy::create(seconds, {-2 * (w - kSeaOverlap), 0}),
        engine::CallFuncN::create([seconds](engine::Node* again) { seaRun(again, seconds); }),
    }));
}

void LoginLayer::Login(engine::MenuItem*) {
    // A second tap before the new scene takes over must not build the main scene again.
    if (m_started) return;
    // Nothing sets this back, so one login screen builds the main scene at most once.
    m_started = true;
    if (m_startButton) m_startButton->setEnabled(false);
    engine::Director::instance().replaceScene(MainLayer::createScene());
}

bool LoginLayer::onTouchBegan(const engine::Touch&) {
    return true;
}

bool LoginLayer::onKeyBack() {
    ScreenHooks::toggleSettingsBox(this);
    return true;
}
