/*
 * Builds a panel with a sheet of goal pictures and two buttons that do the same thing. The rows
 * come from goalLines, so this box and the guide agree on which goals a gate has and in which
 * order. The title and buttons are placed in the panel's coordinates, the rows in the sheet's own.
 */
#include "overlays/MFRenwuBox.h"

#include "data/MFGateConf.h"
#include "overlays/GoalLines.h"
#include "shell/MFBoxKit.h"
#include "shell/MFUtils.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

MFRenwuBox* MFRenwuBox::create(const MFGateConf* gate) {
    return engine::makeAutoreleased<MFRenwuBox>(gate);
}

bool MFRenwuBox::init(const MFGateConf* gate) {
    if (!engine::Layer::init()) return false;
    MFBoxKit::makeModal(this, kTouchPriority);
    m_gateConf = gate;
    if (!gate) ENGINE_LOGW("goals box without a gate record: only the fixed goals");

    engine::Sprite* panel = MFBoxKit::addPanel(this, "labu_bg");
    if (!panel) return false; // no buttons to close it with
    const float w = panel->getContentSize().width;
    const bool english = MFUtils::isEnglish();

    // Without the sheet the box still opens with its buttons, just with no goals listed.
    m_sheet = MFUtils::create("labu_item_bg", 2);
    if (m_sheet) {
        m_sheet->setAnchorPoint({0, 0});
        m_sheet->setPosition(32, 96);
        panel->addChild(m_sheet);
        // The first row sits 32 under the sheet's top edge: a sheet 300 high gives 268, then 219,
        // then 172.
        const float top = m_sheet->getContentSize().height - 32;
        const auto addLine = [&](const char* picture, float y) {
            engine::Sprite* line = MFUtils::create(MFUtils::fileToEn(picture), 2);
            if (!line) return;
            line->setAnchorPoint({0, 0.5f});
            line->setPosition(english ? 50 : 68, y);
            if (english) line->setScale(0.85f);
            m_sheet->addChild(line);
        };
        for (const GoalLine& goal : goalLines(gate, top))
            addLine(goal.picture, goal.y);
    }

    if (engine::Sprite* title = MFUtils::create("font_maoxianHaiyu", 2)) {
        title->setPosition(w, 750);
        panel->addChild(title);
    }
    const auto handler = [this](engine::MenuItem* sender) { btnTouch(sender); };
    MFBoxKit::addButton(panel, "btn_chacha", kTagButton, {578, 426}, kButtonPriority, {}, 28, 5, handler);
    MFBoxKit::addButton(panel, MFUtils::fileToEn("set_btn"), kTagButton, {w, 52}, kButtonPriority,
                        MFUtils::getStringBykey("f_sure"), 28, 5, handler, 15);
    MFBoxKit::runEntrance(panel);
    return true;
}

// The sender is not looked at, since both buttons carry kTagButton. The held reference keeps the
// box alive while its own button's handler is still running.
void MFRenwuBox::btnTouch(engine::MenuItem*) {
    // Both buttons close; a second press in the same frame finds the box already gone.
    engine::RefPtr<MFRenwuBox> keep(this);
    if (getParent()) removeFromParentAndCleanup(true);
}
