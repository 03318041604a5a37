#include "overlays/MFToastBox.h"

#include "shell/MFBoxKit.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

MFToastBox* MFToastBox::create(const char* text, int kind) {
    return engine::makeAutoreleased<MFToastBox>(text, kind);
}

void MFToastBox::show(const std::string& text, int kind) {
    if (MFToastBox* box = create(text.c_str(), kind)) NBSeventhLayer::getInstance()->addChild(box);
}

bool MFToastBox::init(const char* text, int kind) {
    if (!engine::Layer::init()) return false;
    m_kind = kind;
    MFBoxKit::makeModal(this, kTouchPriority);
    MFBoxKit::ignoreBackKey(this);
    if (m_kind == kKindGoodNews) addLightRays();
    addPanel();
    addText(text);
    if (m_kind == kKindDiamonds) addDiamondButton();
    setScale(0.1f);
    runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(0.6f, 1.0f), 0.3f));
    return true;
}

void MFToastBox::addLightRays() {
    const float h = MFUtils::getDesignSize().height;
    engine::Sprite* rays = MFBoxKit::picture("get_light");
    rays->setPosition(320, h / 2);
    rays->setScale(0.1f);
    addChild(rays);
    rays->runAction(engine::Sequence::create({
        engine::EaseElasticOut::create(engine::ScaleTo::create(0.6f, 2.0f), 0.7f),
        engine::Repeat::create(engine::RotateBy::create(3.0f, -360), 2),
    }));
}

void MFToastBox::addPanel() {
    if (m_kind == kKindDiamonds) {
        m_panel = MFBoxKit::addPanelOrBlank(this, "huoqvZuanshi_bg");
        return;
    }
    m_panel = MFBoxKit::picture("toast_bg");
    m_panel->setPosition(320, MFUtils::getDesignSize().height / 2);
    addChild(m_panel);
}

void MFToastBox::addText(const char* text) {
    if (!text) ENGINE_LOGW("toast without a text (a missing language key?); shown empty");
    MFLabelTTF* label = MFLabelTTF::create(text ? text : "", 30, engine::Color3B::white());
    if (!label) return;
    if (MFUtils::isEnglish()) label->setFontSize(21);
    const engine::Size size = m_panel->getContentSize();
    // A long message shrinks, then wraps, inside the panel (both halves for the diamonds kind,
    // above its button).
    if (m_kind == kKindDiamonds) {
        label->setBox({2 * size.width - 40, 70});
        label->setPosition(size.width, 118);
    } else {
        label->setBox({size.width - 30, size.height - 14});
        label->setPosition(size.width / 2, 51);
    }
    m_panel->addChild(label, 40);
}

void MFToastBox::addDiamondButton() {
    MFButton* button = MFButton::create("btn_huoqvzuanshi", kButtonPriority, 2);
    if (!button) return;
    m_button = button;
    button->setTarget(this, &MFToastBox::huoqv);
    button->setPosition(m_panel->getContentSize().width, 49);
    m_panel->addChild(button, 40);
    if (engine::Sprite* caption = MFUtils::create(MFUtils::fileToEn("font_toGet"), 2)) {
        const engine::Size size = button->getContentSize();
        caption->setPosition(size.width / 2, size.height / 2);
        button->addChild(caption, 10);
    }
}

void MFToastBox::huoqv(engine::MenuItem*) {
    MFUtils::changePointToZhuangshi();
    MFUtils::showOffer();
}

void MFToastBox::onEnter() {
    engine::Layer::onEnter();
    // Among toasts the newest is served first, so one touch closes the one on top: the older
    // ones register again behind it, nearest first, keeping their own order. Their buttons sit
    // before every toast's layer, so only the newest toast's button takes taps.
    if (m_button) m_button->setEnabled(true);
    engine::Node* parent = getParent();
    if (!parent) return;
    const auto& siblings = parent->getChildren();
    for (auto it = siblings.rbegin(); it != siblings.rend(); ++it)
        if (auto* older = dynamic_cast<MFToastBox*>(*it); older && older != this && older->isRunning()) {
            older->setTouchEnabled(false);
            older->setTouchEnabled(true);
            if (older->m_button) older->m_button->setEnabled(false);
        }
}

void MFToastBox::onExit() {
    // The newest toast left under this one is on top again, and so is its button.
    if (engine::Node* parent = getParent()) {
        const auto& siblings = parent->getChildren();
        for (auto it = siblings.rbegin(); it != siblings.rend(); ++it)
            if (auto* older = dynamic_cast<MFToastBox*>(*it); older && older != this && older->isRunning()) {
                if (older->m_button) older->m_button->setEnabled(true);
                break;
            }
    }
    engine::Layer::onExit();
}

void MFToastBox::onTouchEnded(const engine::Touch&) {
    // The dispatcher keeps the box alive until this returns; nothing runs after the removal.
    removeFromParentAndCleanup(true);
}
