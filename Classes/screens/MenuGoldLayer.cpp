/*
 * Builds a bar of buttons and counters from two constant tables, then keeps the counter texts in
 * step with the saved numbers. init builds everything once under one holder node; after that a
 * "GATE_DATA_CHANGE" post runs reflashUser, which calls each row's value function again and
 * rewrites its label. The buttons made here all target begin, which chooses the action by the
 * sender's tag, so the tag in a table row ties a picture to what it does. The boxes opened go into
 * the sixth layer, not under this bar.
 */
#include "screens/MenuGoldLayer.h"

#include "core/ScreenPorts.h"
#include "screens/ScreenHooks.h"
#include "shell/FrameGuard.h"
#include "shell/MFBoxKit.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"

#include "engine/actions/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"

#include <cstdio>
#include <iterator>
#include <string>

namespace {

constexpr const char* kGateDataChange = "GATE_DATA_CHANGE";

struct MenuButton {
    int tag;
    const char* picture;
    const char* captionKey;
    float x, y; // y counts from the top edge when fromTop
    bool fromTop;
};

constexpr MenuButton kMenuButtons[] = {
    {MenuGoldLayer::kCrew, "main_btn_menber", "f_mariner", 74, 84, false},
    {MenuGoldLayer::kRecruit, "main_btn_bag", "f_recruitment", 203, 103, false},
    {MenuGoldLayer::kStore, "main_btn_store", "f_store", 320, 94, false},
    {MenuGoldLayer::kSettings, "main_btn_set", "f_option", 450, 103, false},
    {MenuGoldLayer::kMessages, "main_btn_msg", "f_message", 578, 84, false},
    {MenuGoldLayer::kExtra, "main_btn_labu", "f_labu_store", 572, 170, true},
};

// One counter frame. plusTag is both the tag of its plus button and the key by which addCounters
// picks the diamond row for its pulse and sparkle.
struct Counter {
    const char* frame;
    float x;
    const char* icon;
    // A function rather than a number, so each refresh reads the current value.
    int (*value)();
    float labelSize;
    int plusTag;
};

// Row i fills m_counterLabels[i], so the order here must match that array's.
const Counter kCounters[] = {
    {"main_label_bg_1", 9, "main_aixing", &MFUtils::getAixing, 26, MenuGoldLayer::kPowerPlus},
    {"main_label_bg_2", 187, "main_zhuangshi", &MFUtils::getZhuangshi, 26, MenuGoldLayer::kDiamondPlus},
    {"main_label_bg", 400, "main_beili", &MFUtils::getBeili, 23, MenuGoldLayer::kBaileyPlus},
};
// The label array in the header holds three entries; a fourth row would write past its end.
static_assert(std::size(kCounters) == 3, "one label each for power, diamonds and bailey");

} // namespace

MenuGoldLayer* MenuGoldLayer::create(int a, int b, int c) {
    return engine::makeAutoreleased<MenuGoldLayer>(a, b, c);
}

bool MenuGoldLayer::init(int, int, int) {
    if (!engine::Layer::init()) return false;
    // Without the picture a bare node still gives the buttons and counters a parent.
    if (engine::Sprite* point = MFUtils::create("onePoint", 2))
        m_holder = point;
    else
        m_holder = engine::Node::create();
    m_holder->setPosition(0, 0);
    addChild(m_holder);
    addMenuButtons();
    addCounters();
    // The callback captures a bare this, so the registration must not outlive the layer; the
    // destructor removes it.
    engine::NotificationCenter::instance().addObserver(this, kGateDataChange,
                                                       [this] { reflashUser(nullptr); });
    setTouchEnabled(true);
    return true;
}

MenuGoldLayer::~MenuGoldLayer() {
    engine::NotificationCenter::instance().removeAllObservers(this);
}

namespace {
// Room for every int, INT_MIN's sign included.
std::string counterText(int value) {
    // The longest text, "-2147483648", takes 11 characters and a terminator, 12 of the 16 bytes.
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}
} // namespace

void MenuGoldLayer::reflashUser(engine::Ref*) {
    // Only the numbers change: a rebuilt button would drop the press of a finger resting on it.
    for (size_t i = 0; i < std::size(kCounters); ++i)
        if (m_counterLabels[i]) m_counterLabels[i]->setString(counterText(kCounters[i].value()));
}

void MenuGoldLayer::addMenuButtons() {
    const float h = MFUtils::getDesignSize().height;
    for (const MenuButton& entry : kMenuButtons) {
        MFButton* button = MFButton::createWithLabel(entry.picture, MFUtils::getStringBykey(entry.captionKey),
                                                     kButtonPriority, 2);
        // A button that could not be made is left out and the rest of the row is still built.
        if (!button) continue;
        button->setTag(entry.tag);
        button->setTarget(this, &MenuGoldLayer::begin);
        // Positions grow upwards: on a design height of 960, the entry 170 from the top lands at y
        // = 790.
        button->setPosition(entry.x, entry.fromTop ? h - entry.y : entry.y);
        if (entry.tag == kExtra) button->setLabelSize(MFUtils::isEnglish() ? 23 : 30);
        m_holder->addChild(button, 2);
    }
}

void MenuGoldLayer::addCounters() {
    const float h = MFUtils::getDesignSize().height;
    for (size_t i = 0; i < std::size(kCounters); ++i) {
        const Counter& counter = kCounters[i];
        engine::Sprite* frame = MFBoxKit::picture(counter.frame);
        // Anchored at the middle of its left edge, so counter.x is where the frame begins,
        // whatever its width.
        frame->setAnchorPoint({0, 0.5f});
        frame->setPosition(counter.x, h - 47);
        m_holder->addChild(frame);
        const engine::Size fs = frame->getContentSize();

        if (MFButton* plus = MFButton::create("main_btn_add", kButtonPriority, 2)) {
            plus->setTag(counter.plusTag);
            plus->setTarget(this, &MenuGoldLayer::begin);
            // Puts the plus flush with the frame's right end: in a frame 160 wide, a plus 40 wide
            // is centred at 140.
            plus->setPosition(fs.width - plus->getContentSize().width / 2, fs.height / 2);
            frame->addChild(plus, 2);
            if (counter.plusTag == kDiamondPlus)
                plus->runAction(engine::RepeatForever::create(engine::Sequence::create({
                    // ScaleTo sets absolute scales, so the endless pulse between 1.05 and 0.9 does
                    // not drift.
                    engine::ScaleTo::create(0.6f, 1.05f),
                    engine::ScaleTo::create(0.6f, 0.9f),
                })));
        }

        engine::Sprite* icon = MFBoxKit::picture(counter.icon);
        const engine::Size is = icon->getContentSize();
        // Leaves 7 units between the frame's left edge and the icon.
        icon->setPosition(is.width / 2 + 7, fs.height / 2);
        frame->addChild(icon);
        if (counter.plusTag == kDiamondPlus) {
            if (engine::Sprite* sparkle = MFUtils::createParAndType("par_tuan_shan_bar.plist", 1)) {
                sparkle->setScale(0.31f);
                sparkle->setPosition(is.width / 2, is.height / 2);
                icon->addChild(sparkle, 40);
            }
        }

        m_counterLabels[i] =
            MFLabelTTF::create(counterText(counter.value()), counter.labelSize, engine::Color3B::white());
        // A label that could not be made stays null in the array, which is why reflashUser tests
        // each entry.
        if (m_counterLabels[i]) {
            m_counterLabels[i]->setPosition(fs.width / 2, fs.height / 2);
            frame->addChild(m_counterLabels[i]);
        }
    }
}

namespace {
// The shop box each top bar button opens.
void openShop(int tag) {
    // The last arm takes any tag not named above; begin sends only four tags here, so it stands
    // for kBaileyPlus. A new shop tag needs its own arm.
    const ShopKind kind = tag == MenuGoldLayer::kStore       ? ShopKind::Items
                          : tag == MenuGoldLayer::kMessages  ? ShopKind::Messages
                          : tag == MenuGoldLayer::kPowerPlus ? ShopKind::Power
                                                             : ShopKind::Bailey;
    ScreenHooks::open(screenPorts().shop(kind), "shop", NBSixthLayer::getInstance());
}
} // namespace

void MenuGoldLayer::begin(engine::MenuItem* sender) {
    // A refusal drops the press whatever its tag, even for buttons that open no box.
    if (!takeFrameForOpening()) return;
    const int tag = sender->getTag();
    switch (tag) {
    case kDiamondPlus:
        // Converting may post "GATE_DATA_CHANGE" and rebuild this bar under the firing button;
        // nothing of the bar is read after it.
        MFUtils::changePointToZhuangshi();
        MFUtils::showOffer();
        return;
    case kSettings:
        ScreenHooks::open(screenPorts().settingsBox(), "settings box", NBSixthLayer::getInstance());
        return;
    case kExtra:
        MFUtils::showMsg(MFUtils::getStringBykey("f_fnopen"), 1);
        return;
    case kCrew:
        ScreenHooks::open(screenPorts().heroInfo(), "hero info box", NBSixthLayer::getInstance());
        return;
    case kRecruit:
        ScreenHooks::open(screenPorts().recruit(), "recruit box", NBSixthLayer::getInstance());
        return;
    case kStore:
    case kMessages:
    case kPowerPlus:
    case kBaileyPlus:
        openShop(tag);
        return;
    default:
        return;
    }
}
