/*
 * Builds the shared pieces of modal boxes and attaches them to the node the caller passes in. Both
 * panel makers go through layOutPanel() and differ only in how they meet a missing picture.
 * Because the mirror half is a child of the left half, the returned panel moves and scales as one,
 * which runEntrance() relies on.
 */
#include "shell/MFBoxKit.h"

#include "core/ScreenPorts.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Backdrop.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SpriteFrameCache.h"

#include <limits>
#include <string>

namespace MFBoxKit {

namespace {

// The left half at the screen's centre, its mirror image to its right.
engine::Sprite* layOutPanel(engine::Node* box, engine::Sprite* panel, engine::Sprite* mirror) {
    // The anchor puts the left half's right edge on the centre line.
    panel->setAnchorPoint({1, 0.5f});
    panel->setPosition(320, MFUtils::getDesignSize().height / 2);
    box->addChild(panel);
    const engine::Size size = panel->getContentSize();
    mirror->setFlipX(true);
    mirror->setAnchorPoint({0, 0.5f});
    // Given in the panel's own coordinates: for a half of 300 x 400 the mirror starts at (300,
    // 200), so the halves meet without a gap.
    mirror->setPosition(size.width, size.height / 2);
    panel->addChild(mirror);
    return panel;
}
} // namespace

void makeModal(engine::Layer* box, int priority) {
    box->setTouchPriority(priority);
    box->setSwallowsTouches(true);
    box->setTouchEnabled(true);
    // The handler holds a plain pointer to the box. The parent test makes a repeated call after
    // removal do nothing, while the answer stays true.
    box->setBackHandler([box] {
        // Whoever asks keeps the box alive while this runs.
        if (box->getParent()) box->removeFromParentAndCleanup(true);
        return true;
    });
}

void ignoreBackKey(engine::Layer* box) {
    box->setBackHandler({});
}

void addDimmer(engine::Node* box, uint8_t opacity) {
    engine::Scale9Sprite* dimmer = engine::Scale9Sprite::create("img/cp9_swallow_layerBg.png");
    if (!dimmer) {
        ENGINE_LOGW("the box dimmer picture is missing");
        // Leaving here skips both backdrops too, so the box appears without any dimming.
        return;
    }
    dimmer->setPreferredSize({700, 1200});
    dimmer->setPosition(320, MFUtils::getDesignSize().height / 2);
    dimmer->setOpacity(opacity);
    // The screen under a box mostly holds still: it and the dim are drawn once into a picture.
    engine::Backdrop* backdrop = engine::Backdrop::create();
    // The dimmer belongs to the backdrop, not to the box directly, so that it becomes part of the
    // drawn picture.
    backdrop->addChild(dimmer);
    box->addChild(backdrop);
    // And a box that holds still is one picture with all beneath it.
    box->addChild(engine::Backdrop::create(engine::Backdrop::Motion::Shown), std::numeric_limits<int>::max());
}

engine::Sprite* addPanel(engine::Node* box, std::string_view picture) {
    // The picture is made twice because a node can have only one parent.
    engine::Sprite* panel = MFUtils::create(picture, 2);
    engine::Sprite* mirror = MFUtils::create(picture, 2);
    // Both halves are tested before either is attached, so a failure leaves the box as it was.
    if (!panel || !mirror) {
        // A string_view need not end in a zero byte, hence the explicit length.
        ENGINE_LOGW("box panel %.*s is missing", int(picture.size()), picture.data());
        return nullptr;
    }
    return layOutPanel(box, panel, mirror);
}

engine::Sprite* picture(std::string_view name) {
    if (engine::Sprite* sprite = MFUtils::create(name, 2)) return sprite;
    return engine::Sprite::create();
}

engine::Sprite* addPanelOrBlank(engine::Node* box, std::string_view name) {
    engine::Sprite* panel = picture(name);
    return layOutPanel(box, panel, picture(name));
}

void runEntrance(engine::Node* panel) {
    // Set before the action runs, so the panel does not show at full size first. The scale always
    // ends at 1, whatever it was before.
    panel->setScale(0.2f);
    panel->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(0.6f, 1.0f), 0.7f));
}

MFButton* addButton(engine::Node* panel, std::string_view picture, int tag, engine::Vec2 position,
                    int priority, std::string_view caption, float captionSize, float raise,
                    engine::MenuItem::Handler handler, int captionZ) {
    MFButton* button = MFButton::create(picture, priority, 2);
    // A missing picture does not lead here: the button then gets an empty face.
    if (!button) return nullptr;
    button->setTag(tag);
    button->setHandler(std::move(handler));
    button->setPosition(position);
    panel->addChild(button, 2);
    if (!caption.empty())
        if (MFLabelTTF* label = MFLabelTTF::create(caption, captionSize, engine::Color3B::white())) {
            const engine::Size face = button->getContentSize();
            // On a face of 200 x 80 a raise of 5 puts the caption at (100, 45).
            label->setPosition(face.width / 2, face.height / 2 + raise);
            button->addChild(label, captionZ);
        }
    return button;
}

void unloadSkillSheets() {
    static constexpr const char* kSheets[] = {"skill_1001.plist", "skill_1010.plist", "skill_1002.plist",
                                              "skill_1003.plist", "skill_1004.plist", "skill_1004_dian.plist",
                                              "skill_1007.plist", "skill_1008.plist", "skill_1009.plist",
                                              "skill_1016.plist"};
    for (const char* sheet : kSheets)
        engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(sheet);
}

void leaveBattle(bool turnToNewest) {
    engine::Node* mainScreen = screenPorts().mainScreen(turnToNewest);
    // Only a warning: the null screen is still passed on.
    if (!mainScreen) ENGINE_LOGW("no main screen to return to from the battle");
    NBLayerStack::leaveBattle(mainScreen);
}

} // namespace MFBoxKit
