/*
 * Shows the owned heroes as a strip of icons and holds one hero, m_shownHero, as the pending
 * choice. init makes the sheet node and the strip first, because addList fills the strip and
 * refalsh fills the sheet. A touched icon goes through selectHero, which moves the marker and has
 * refalsh redraw the sheet. The fighting hero changes only on the confirm button; closing drops
 * the choice.
 */
#include "panels/MFHeroChangeBox.h"

#include "panels/MFPanelKit.h"
#include "shell/MFBoxKit.h"
#include "shell/MFSelectButton.h"
#include "shell/MFUtils.h"
#include "shell/XYHListView.h"

#include "engine/scene/Sprite.h"

#include <cstdio>

namespace {

void addCentred(engine::Node* parent, const char* name, int z) {
    engine::Sprite* sprite = MFBoxKit::picture(name);
    const engine::Size size = parent->getContentSize();
    sprite->setPosition(size.width / 2, size.height / 2);
    parent->addChild(sprite, z);
}
} // namespace

MFHeroChangeBox* MFHeroChangeBox::create(int heroId) {
    return engine::makeAutoreleased<MFHeroChangeBox>(heroId);
}

bool MFHeroChangeBox::init(int heroId) {
    if (!engine::Layer::init()) return false;
    MFBoxKit::makeModal(this, kTouchPriority);
    m_shownHero = heroId;
    MFBoxKit::addDimmer(this);
    m_frame = MFBoxKit::addPanelOrBlank(this, "info_bg");
    // What depends on the shown hero hangs on this node, so refalsh can empty it without touching
    // the buttons, the stripes or the strip.
    m_sheet = engine::Node::create();
    m_sheet->setPosition(0, 0);
    m_frame->addChild(m_sheet, 10);
    auto handler = [this](engine::MenuItem* sender) { btnTouch(sender); };
    MFBoxKit::addButton(m_frame, "btn_chacha", kCloseTag, {564, 600}, -528, {}, 30, 5, handler);
    MFPanelKit::addSheetStripes(m_frame);
    MFBoxKit::addButton(m_frame, "btn_bg", kConfirmTag, {300, 60}, -510, MFUtils::getStringBykey("f_sure"),
                        30, 5, handler);
    engine::Sprite* stripBack = MFBoxKit::picture("change_item_bg");
    stripBack->setAnchorPoint({0, 0});
    stripBack->setPosition(27, 110);
    m_frame->addChild(stripBack);
    m_strip = XYHListView::createWith(125, kStripPriority, {549, 114}, nullptr);
    if (m_strip) {
        m_strip->setPosition(39, 121);
        m_frame->addChild(m_strip, 1);
    }
    addList();
    refalsh(heroId);
    MFBoxKit::runEntrance(m_frame);
    return true;
}

void MFHeroChangeBox::addList() {
    // The list holds a counted reference to each icon, so selectHero can reach them whatever the
    // strip does with its cells.
    m_icons.clear();
    const int fighting = MFUtils::getFightHero();
    std::vector<engine::Node*> cells;
    for (int heroId : MFUtils::getYongyouHero()) {
        // The icon frame names no selection picture; the blinking marker shows the choice.
        MFSelectButton* icon = MFSelectButton::create("icon_bg", "game_shanshan", kIconPriority, 2);
        if (!icon) continue;
        icon->setNeedNomal(true);
        icon->setTag(heroId);
        icon->setHandler([this](engine::MenuItem* sender) { selectHero(sender); });
        // The longest name just fits: 12 characters of "icon_pinzhi_", up to 11 for a 32-bit
        // number and the closing zero make 24.
        char name[24];
        std::snprintf(name, sizeof name, "icon_%d", heroId);
        addCentred(icon, name, 1);
        std::snprintf(name, sizeof name, "icon_pinzhi_%d", MFUtils::getHeroPinzhi(heroId));
        addCentred(icon, name, 2);
        icon->setBtnSelect(heroId == fighting);
        cells.push_back(icon);
        m_icons.emplace_back(icon);
    }
    if (m_strip) m_strip->resetarr(&cells);
}

void MFHeroChangeBox::selectHero(engine::MenuItem* sender) {
    const int heroId = sender->getTag();
    // Each icon is set, not just the touched one, so the old marker goes out: with heroes 1, 2 and
    // 3, touching 2 marks 2 and clears 1 and 3.
    for (const auto& icon : m_icons)
        icon->setBtnSelect(icon->getTag() == heroId);
    refalsh(heroId);
}

void MFHeroChangeBox::refalsh(int heroId) {
    // This is the value the confirm button stores, so the sheet on view and the hero chosen can't
    // differ.
    m_shownHero = heroId;
    m_sheet->removeAllChildrenWithCleanup(true);
    MFPanelKit::addHeroSheet(m_sheet, heroId);
    if (engine::Sprite* figure = MFPanelKit::heroFigure(heroId, 0.78f)) {
        figure->setPosition(136, 277);
        m_sheet->addChild(figure);
    }
}

void MFHeroChangeBox::btnTouch(engine::MenuItem* sender) {
    const int tag = sender->getTag();
    // The choice is stored before the removal, which may free the box and m_shownHero with it.
    if (tag == kConfirmTag) MFUtils::setFightHero(m_shownHero);
    if (tag == kConfirmTag || tag == kCloseTag) removeFromParentAndCleanup(true);
}
