/*
 * Shows one page of adventure gates as rows in a list, with the page controls as its last entry.
 * m_page decides what is shown: init and the gate notification set it from currentPage, the page
 * buttons step it, and each change is followed by addList, which builds the whole list anew. Row
 * buttons carry their gate ID as tag, and the handlers look the gate up again from it instead of
 * keeping pointers. Starting a battle closes the box, but only once the battle has really opened.
 */
#include "screens/MFMaoxianBox.h"

#include "core/ScreenPorts.h"
#include "data/MFDaojuConfList.h"
#include "data/MFGateConfList.h"
#include "screens/ScreenHooks.h"
#include "shell/MFBoxKit.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"
#include "shell/XYListView.h"

#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

constexpr const char* kGateOpened = "GATE_GATE_MAOXIAN_DATA_NEW";

// Both numbers are passed whatever the format; one with a single %d ignores the second. Text
// beyond 63 characters is cut.
std::string number(const char* format, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Texts of a row end before the Fight button (170 wide at x 460).
constexpr float kRowTextEnd = 460 - 85 - 8;

// White on the buttons and the sea's blue, dark ink on the cream rows (the ones given a room).
MFLabelTTF* addLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 at,
                     bool leftAligned, int z = 0, float room = 0) {
    // A room above 0 decides two things: the cream-row style here and the box below. With 0 or
    // less the label is white and unboxed.
    MFLabelTTF* label = room > 0 ? MFLabelTTF::createOnCream(text, size)
                                 : MFLabelTTF::create(text, size, engine::Color3B::white());
    if (!label) return nullptr;
    // One line high with some slack: size 26 gives a box 41.6 high.
    if (room > 0) label->setBox({room, size * 1.6f}, 0, engine::TextHAlign::Left);
    // Makes `at` the left end of the text instead of its centre, so texts of different lengths
    // start in one column.
    if (leftAligned) label->setAnchorPoint({0, 0.5f});
    label->setPosition(at);
    parent->addChild(label, z);
    return label;
}

engine::Sprite* addPicture(engine::Node* parent, const std::string& name, engine::Vec2 at, int z = 0) {
    engine::Sprite* picture = MFUtils::create(name, 2);
    if (!picture) return nullptr;
    picture->setPosition(at);
    parent->addChild(picture, z);
    return picture;
}

// The centre of a button's face raised by 5, where its number, lock or caption sits.
engine::Vec2 raisedCentre(const engine::Node* button) {
    // In the button's own coordinates, so it suits children of the button. The button must not be
    // null.
    const engine::Size face = button->getContentSize();
    return {face.width / 2, face.height / 2 + 5};
}

// The first reward the gate gives: diamonds, else bailey, else an item (its picture smaller),
// from `x` on (just after the "Reward" caption).
void addReward(engine::Node* row, const MFGateConf& gate, float x) {
    // Without a picture name the amount is still shown, so an item missing from the table leaves a
    // bare number.
    std::string icon;
    float scale = 1;
    int amount = 0;
    if (gate.m_addZhuanshi != 0) {
        icon = "main_zhuangshi";
        amount = gate.m_addZhuanshi;
    } else if (gate.m_addBeili != 0) {
        icon = "main_beili";
        amount = gate.m_addBeili;
    } else if (gate.m_awardDaojuId != 0) {
        if (const MFDaojuConf* item = MFDaojuConfList::getInstance()->getDaojuConfByID(gate.m_awardDaojuId))
            icon = item->m_imgName;
        else
            ENGINE_LOGW("adventure gate %d rewards item %d, which the item table lacks", gate.m_ID,
                        gate.m_awardDaojuId);
        scale = 0.55f;
        amount = gate.m_awardDaojuNum;
    } else {
        ENGINE_LOGW("adventure gate %d has no reward to show", gate.m_ID);
        return;
    }
    // The picture starts a few units after the caption (its centre at 230 after a short one),
    // its number just after the picture.
    float iconX = std::max(230.f, x + 22);
    float half = 22;
    if (engine::Sprite* picture = icon.empty() ? nullptr : addPicture(row, icon, {iconX, 48})) {
        picture->setScale(scale);
        half = picture->getContentSize().width * scale / 2;
        iconX = std::max(230.f, x + 4 + half);
        picture->setPosition(iconX, 48);
    }
    // At least 30 from the picture's centre, so narrow pictures keep their number at the same
    // distance. The label gets what is left up to kRowTextEnd, 93 for a start at 274.
    const float numberX = iconX + std::max(30.f, half + 6);
    addLabel(row, number("%d", amount), 30, {numberX, 48}, true, 0, kRowTextEnd - numberX);
}

} // namespace

MFMaoxianBox* MFMaoxianBox::create(int kind) {
    return engine::makeAutoreleased<MFMaoxianBox>(kind);
}

MFMaoxianBox::~MFMaoxianBox() {
    // The observer's lambda holds a bare `this`, so it must go before the box does. This also
    // covers an init that fails after registering.
    engine::NotificationCenter::instance().removeAllObservers(this);
}

// Walks up from the first gate and stops at the first locked one, so an open gate beyond a gap is
// not counted. The last gate ends the walk unasked. With 40001 to 40012 open it stops at 40013,
// and index 12 gives page 1, the second one.
int MFMaoxianBox::currentPage() {
    int id = kFirstGate;
    while (id < kFirstGate + kGateCount - 1 && MFUtils::getMaoxianGateOpen(id))
        ++id;
    return std::min((id - kFirstGate) / kGatesPerPage, kLastPage);
}

bool MFMaoxianBox::init(int kind) {
    if (!engine::Layer::init()) return false;
    MFBoxKit::makeModal(this, kTouchPriority);
    m_kind = kind;
    m_page = currentPage();
    m_lastPage = kLastPage;
    engine::NotificationCenter::instance().addObserver(this, kGateOpened,
                                                       [this] { reflashaddList(nullptr); });

    MFBoxKit::addDimmer(this);
    engine::Sprite* panel = MFBoxKit::addPanel(this, "maoxian_bg");
    // Without its panel the box would swallow every touch with no button to close it.
    if (!panel) return false;
    const float w = panel->getContentSize().width;
    addPicture(panel, MFUtils::fileToEn("font_maoxianHaiyu"), {w, 750});
    MFBoxKit::addButton(panel, "btn_chacha", kTagClose, {580, 765}, kClosePriority, {}, 30, 5,
                        [this](engine::MenuItem* sender) { btnTouch(sender); });

    // Made just to be measured: makePageControls centres its buttons on this height, so it must be
    // known before addList.
    if (engine::Sprite* rowPicture = MFUtils::create("maoxian_item_bg", 2))
        m_rowHeight = rowPicture->getContentSize().height;
    m_list = XYListView::createWith(156, kListPriority, {552, 644}, nullptr);
    if (!m_list) return false;
    m_list->setAcType(XYListView::kPlace);
    m_list->setPosition(31, 44);
    panel->addChild(m_list, 2);
    // addList uses m_list unchecked, so it comes after the list is made and placed.
    addList(nullptr);
    MFBoxKit::runEntrance(panel);
    return true;
}

void MFMaoxianBox::addList(engine::Ref*) {
    std::vector<engine::Node*> rows;
    // On page 2 the third row is 40001 + 20 + 2 = 40023. With m_page between 0 and kLastPage the
    // IDs stay within 40001 to 40140. A row whose pictures are missing is left out.
    for (int k = 1; k <= kGatesPerPage; ++k)
        if (engine::Node* row = makeRow(kFirstGate + kGatesPerPage * m_page + k - 1)) rows.push_back(row);
    if (engine::Node* controls = makePageControls()) rows.push_back(controls);
    m_list->resetarr(&rows);
}

// The holder is what the list gets; the row picture hangs on it by its lower left corner and
// carries everything else. A gate missing from the table still gets its row, locked and without a
// reward.
engine::Node* MFMaoxianBox::makeRow(int gateId) {
    engine::Sprite* holder = MFUtils::create("onePoint", 2);
    engine::Sprite* row = MFUtils::create("maoxian_item_bg", 2);
    if (!holder || !row) return nullptr;
    row->setAnchorPoint({0, 0});
    holder->addChild(row);
    const engine::Size size = row->getContentSize();
    // The number players see: 40023 becomes 23.
    const int shown = gateId - (kFirstGate - 1);

    const MFGateConf* gate = MFGateConfList::getCopyConfByID(gateId);
    if (!gate) ENGINE_LOGW("adventure gate %d is not in the gate table; shown locked", gateId);
    // The table is asked first, so a stored "open" does not unlock a gate the table lacks.
    const bool open = gate && MFUtils::getMaoxianGateOpen(gateId);

    MFButton* goals =
        MFBoxKit::addButton(row, "maoxian_btn_intro", gateId, {76, size.height / 2}, kRowPriority, {}, 30, 5,
                            [this](engine::MenuItem* sender) { thingIntro(sender); });
    const std::string play = open ? "set_btn" : "set_btn_disable";
    MFButton* start = MFBoxKit::addButton(row, MFUtils::fileToEn(play), gateId, {460, size.height / 2},
                                          open ? kRowPriority : kLockedPriority, {}, 30, 5,
                                          [this](engine::MenuItem* sender) { buyThing(sender); });
    if (goals) {
        if (open)
            addLabel(goals, number("%d", shown), 46, raisedCentre(goals), false, 5);
        else
            addPicture(goals, "maoxian_lock", raisedCentre(goals), 5);
        goals->setEnabled(open);
    }
    if (start) {
        addPicture(start, MFUtils::fileToEn("font_tiaozhan"), raisedCentre(start));
        start->setEnabled(open);
    }

    addLabel(row, MFUtils::getStringBykey("f_maoxianhaiyu") + number(" %d", shown), 26, {144, 92}, true, 0,
             kRowTextEnd - 144);
    const bool english = MFUtils::isEnglish();
    MFLabelTTF* caption =
        addLabel(row, MFUtils::getStringBykey("f_award"), english ? 20.8f : 26, {144, 48}, true, 0, 110);
    // The reward starts where the caption ends, or at 144 without a caption.
    if (gate) addReward(row, *gate, 144 + (caption ? caption->getContentSize().width : 0));
    return holder;
}

engine::Node* MFMaoxianBox::makePageControls() {
    engine::Sprite* holder = MFUtils::create("onePoint", 2);
    if (!holder) return nullptr;
    const float mid = m_rowHeight / 2;
    // One handler for both buttons; the tag tells them apart. kTagPrevious equals kTagClose, which
    // does no harm because the close button has its own handler.
    const auto handler = [this](engine::MenuItem* sender) { refalshPage(sender); };
    MFBoxKit::addButton(holder, "btn_pre", kTagPrevious, {126, mid}, kRowPriority, {}, 30, 5, handler);
    MFBoxKit::addButton(holder, "btn_next", kTagNext, {396, mid}, kRowPriority, {}, 30, 5, handler);
    addPicture(holder, MFUtils::fileToEn("font_yeshu"), {262, 88});
    // Pages count from 0 inside and from 1 on screen, so the first reads "1/14".
    addLabel(holder, number("%d/%d", m_page + 1, m_lastPage + 1), 25, {262, 46}, false);
    return holder;
}

// Any tag other than kTagPrevious means forward. The sender belongs to the list that addList
// replaces, so it is not touched after that call.
void MFMaoxianBox::refalshPage(engine::MenuItem* sender) {
    if (!sender) return;
    if (sender->getTag() == kTagPrevious) {
        if (m_page == 0) return MFUtils::showMsg(MFUtils::getStringBykey("f_firstPage"), 1);
        --m_page;
    } else {
        if (m_page >= m_lastPage) return MFUtils::showMsg(MFUtils::getStringBykey("f_lastPage"), 1);
        ++m_page;
    }
    addList(nullptr);
}

void MFMaoxianBox::reflashaddList(engine::Ref*) {
    // Leaves whatever page the player had turned to.
    m_page = currentPage();
    addList(nullptr);
}

void MFMaoxianBox::thingIntro(engine::MenuItem* sender) {
    if (!sender) return;
    const MFGateConf* gate = MFGateConfList::getCopyConfByID(sender->getTag());
    if (!gate) return;
    ScreenHooks::open(screenPorts().gateGoals(gate), "goals box", NBSeventhLayer::getInstance());
}

void MFMaoxianBox::buyThing(engine::MenuItem* sender) {
    // Without a parent the box is already closed, and a late tap must not start a second battle.
    if (!sender || !getParent()) return;
    // The sender lives in this box: take its gate before the box goes.
    const int gateId = sender->getTag();
    const MFGateConf* gate = MFGateConfList::getCopyConfByID(gateId);
    // Asked again at the tap, since the button's state dates from when the row was built.
    if (!gate || !MFUtils::getMaoxianGateOpen(gateId)) return;
    if (!ScreenHooks::open(screenPorts().battle(gate), "battle", NBFivethLayer::getInstance())) {
        ENGINE_LOGW("adventure gate %d: the sea stays open", gateId);
        return;
    }
    // Removal may drop the last reference to the box while this method still runs; this one lasts
    // until it returns.
    engine::RefPtr<MFMaoxianBox> keep(this);
    removeFromParentAndCleanup(true);
}

void MFMaoxianBox::btnTouch(engine::MenuItem*) {
    // A second close in the same frame finds the box already gone.
    engine::RefPtr<MFMaoxianBox> keep(this);
    if (getParent()) removeFromParentAndCleanup(true);
}
