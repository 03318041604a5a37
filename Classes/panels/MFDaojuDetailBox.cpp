/*
 * Builds a small modal card from one row of the item table and removes it again on either button.
 * create refuses an unknown item before anything is allocated; init then reads the row itself and
 * builds the dimmer, panel, buttons, picture, name and description in that order. A picture or
 * text that can't be made is left out and the card still opens, but without its panel init fails.
 * The item ID isn't kept, so the card shows the row as it was at opening.
 */
#include "panels/MFDaojuDetailBox.h"

#include "data/MFDaojuConfList.h"
#include "shell/MFBoxKit.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace {

// Rooms inside the card's frame: the name's over its top, the description's from the picture
// to the right edge.
constexpr engine::Size kNameRoom{400, 0};
// Centred on y 166, a height of 110 spans 111 to 221, above the confirm button centred at y 49; a
// width of 330 from x 171 ends at 501.
constexpr engine::Size kIntroRoom{330, 110};

} // namespace

MFDaojuDetailBox* MFDaojuDetailBox::create(int itemId) {
    if (!MFDaojuConfList::getInstance()->getDaojuConfByID(itemId)) {
        ENGINE_LOGW("item %d is not in the item table; no detail card", itemId);
        return nullptr;
    }
    return engine::makeAutoreleased<MFDaojuDetailBox>(itemId);
}

bool MFDaojuDetailBox::init(int itemId) {
    if (!engine::Layer::init()) return false;
    const MFDaojuConf* item = MFDaojuConfList::getInstance()->getDaojuConfByID(itemId);
    // init is public and can be reached without create, so it repeats the check before using the
    // row.
    if (!item) return false;
    MFBoxKit::makeModal(this, kTouchPriority);
    MFBoxKit::addDimmer(this);
    m_panel = MFBoxKit::addPanel(this, "detail_bg");
    if (!m_panel) return false;
    const auto handler = [this](engine::MenuItem* sender) { btnTouch(sender); };
    MFBoxKit::addButton(m_panel, "btn_chacha", kCloseTag, {525, 292}, kButtonPriority, "", 0, 0, handler);
    if (MFButton* confirm = MFBoxKit::addButton(m_panel, "btn_bg", kConfirmTag, {267, 49}, kButtonPriority,
                                                "", 0, 0, handler)) {
        if (engine::Sprite* caption = MFUtils::create(MFUtils::fileToEn("font_queding"), 2)) {
            const engine::Size face = confirm->getContentSize();
            caption->setPosition(face.width / 2, face.height / 2 + 5);
            confirm->addChild(caption, 40);
        }
    }
    if (engine::Sprite* picture = MFUtils::create(item->m_imgName, 2)) {
        picture->setPosition(90, 155);
        m_panel->addChild(picture);
    }
    if (MFLabelTTF* name = MFLabelTTF::createOnCream(item->m_name, 33)) {
        name->setBox(kNameRoom);
        name->setPosition(267, 273);
        m_panel->addChild(name);
    }
    // The description fills the card right of the picture, wrapped above the confirm button.
    if (MFLabelTTF* intro = MFLabelTTF::createOnCream(item->m_intro, 30)) {
        intro->setBox(kIntroRoom, 0, engine::TextHAlign::Left);
        intro->setAnchorPoint({0, 0.5f});
        intro->setPosition(171, 166);
        m_panel->addChild(intro);
    }
    MFBoxKit::runEntrance(m_panel);
    return true;
}

void MFDaojuDetailBox::btnTouch(engine::MenuItem* sender) {
    if (!sender) return;
    const int tag = sender->getTag();
    // Removal may free the card, so it comes last and no member is read after it.
    if (tag == kCloseTag || tag == kConfirmTag) removeFromParentAndCleanup(true);
}
