#include "screens/selectLayer.h"

#include "core/ScreenPorts.h"
#include "data/MFGateConfList.h"
#include "data/MFMissionConfList.h"
#include "data/Saturate.h"
#include "screens/ScreenHooks.h"
#include "shell/MFBoxKit.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"
#include "shell/Stars.h"
#include "shell/skyLayer.h"
#include "state/MFMissionData.h"

#include "engine/base/Log.h"
#include "engine/scene/LabelTTF.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"

#include <cstdio>

namespace {

constexpr const char* kGateDataChange = "GATE_DATA_CHANGE";

float designHeight() {
    return MFUtils::getDesignSize().height;
}

// The one-point picture that holds a group of nodes; a bare node when the picture is missing.
engine::Node* holder() {
    if (engine::Sprite* point = MFUtils::create("onePoint", 2)) return point;
    return engine::Node::create();
}

// False when the node or one of its ancestors is hidden: a battle hides the chooser's layer.
bool isShown(const engine::Node* node) {
    for (; node; node = node->getParent())
        if (!node->isVisible()) return false;
    return true;
}

} // namespace

selectLayer* selectLayer::create(int missionId) {
    return engine::makeAutoreleased<selectLayer>(missionId);
}

bool selectLayer::init(int missionId) {
    if (!engine::Layer::init()) return false;
    m_missionId = missionId;
    const float dY = (designHeight() - 960) * 0.5f;

    if (engine::Node* sky = skyLayer::create()) addChild(sky);

    m_gridHolder = holder();
    m_gridHolder->setPosition(0, dY);
    addChild(m_gridHolder);

    if (MFButton* back = MFButton::create("btn_back", kButtonPriority, 2)) {
        back->setRotation(-180);
        back->setTarget(this, &selectLayer::backGame);
        back->setPosition(52, dY + 220);
        addChild(back, 40);
    }

    reflashGate(nullptr);
    engine::NotificationCenter::instance().addObserver(this, kGateDataChange,
                                                       [this] { reflashGate(nullptr); });

    MFBoxKit::makeModal(this, kTouchPriority);
    return true;
}

selectLayer::~selectLayer() {
    engine::NotificationCenter::instance().removeAllObservers(this);
}

engine::Vec2 selectLayer::gatePosition(int index) {
    const int column = index % kGatesPerRow;
    const int row = index / kGatesPerRow;
    return {float(column * 150 + 106), float(642 - row * 150)};
}

int selectLayer::missionStars(int missionId) {
    const MFMissionConf* mission = MFMissionConfList::getInstance()->getMissionConfByID(missionId);
    if (!mission) return 0;
    // 64 bits held within int: a damaged store's stars must not overflow the sum.
    int64_t total = 0;
    for (int gateId : mission->m_copies)
        total += MFUtils::getGateStar(gateId);
    return saturateToInt(total);
}

void selectLayer::reflashGate(engine::Ref*) {
    removeChildByTag(kStarHeaderTag, true);
    addStarHeader();

    MFMissionData* progress = MFMissionData::getInstance();
    // The model follows the store's progress writes; reading it again here keeps the grid
    // true to the store even when the writes came from elsewhere.
    progress->updateMissionData();
    const MFMissionInfo* mission = progress->getMissionInfoByConfID(m_missionId);
    // An unknown mission: the header over an empty grid.
    const size_t count = mission ? mission->getGates().size() : 0;
    // A gate whose look is unchanged keeps its button, so a finger resting on it keeps its press.
    for (size_t k = 0; k < count; ++k) {
        const MFGateInfo& gate = *mission->getGates()[k];
        const Shown shown{gate.getGateId(), gate.isOpen(), gate.getStar()};
        if (k < m_shown.size() && m_shown[k].same(shown)) continue;
        if (k < m_shown.size()) {
            m_gridHolder->removeChild(m_shown[k].button, true);
            m_shown[k] = shown;
        } else {
            m_shown.push_back(shown);
        }
        m_shown[k].button = addGateButton(int(k), shown.gateId, shown.open, shown.stars);
    }
    for (size_t k = count; k < m_shown.size(); ++k)
        m_gridHolder->removeChild(m_shown[k].button, true);
    m_shown.resize(count);
}

void selectLayer::addStarHeader() {
    engine::Sprite* header = MFUtils::create("select_star_bg", 2);
    if (!header) header = engine::Sprite::create();
    header->setPosition(122, designHeight() - 201);
    addChild(header, 2, kStarHeaderTag);
    const float middle = header->getContentSize().height / 2 + 6;
    if (engine::Sprite* star = MFUtils::create("select_star", 2)) {
        star->setPosition(26, middle);
        header->addChild(star);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", missionStars(m_missionId), kStarTarget);
    engine::LabelTTF* count = engine::LabelTTF::create(text, MFLabelTTF::fontFile(), 30);
    count->setPosition(135, middle);
    header->addChild(count);
}

MFButton* selectLayer::addGateButton(int index, int gateId, bool open, int stars) {
    MFButton* button = MFButton::create(open ? "select_gate_open" : "select_gate_gay", kButtonPriority, 2);
    if (!button) return nullptr;
    button->setPosition(gatePosition(index));
    m_gridHolder->addChild(button);
    const engine::Size size = button->getContentSize();
    if (!open) {
        button->setEnabled(false);
        if (engine::Sprite* lock = MFUtils::create("select_lock", 2)) {
            lock->setPosition(size.width / 2, size.height / 2);
            button->addChild(lock, 40);
        }
        return button;
    }
    button->setTag(gateId);
    button->setTarget(this, &selectLayer::beginGame);
    if (Stars* empty = Stars::create(3, Stars::kCentre, "select_star_gay_bg", 1.0f, 1.0f)) {
        empty->setPosition(size.width / 2, 30);
        button->addChild(empty, 40);
    }
    if (Stars* earned = Stars::create(stars, Stars::kLeft, "select_star", 1.0f, 1.0f)) {
        earned->setPosition(13, 30);
        button->addChild(earned, 40);
    }
    if (MFLabelTTF* number = MFLabelTTF::create(std::to_string(index + 1), 50, engine::Color3B::white())) {
        number->setPosition(size.width / 2, 75);
        button->addChild(number, 40);
    }
    return button;
}

void selectLayer::beginGame(engine::MenuItem* sender) {
    const int gateId = sender->getTag();
    // A second finger on another gate ends its touch after the first battle hid the chooser.
    if (!isShown(this)) return;
    if (MFUtils::getAixing() <= 0) {
        MFUtils::showMsg("体力不足！", 1);
        return;
    }
    const MFGateConf* gate = MFGateConfList::getCopyConfByID(gateId);
    if (!gate) {
        ENGINE_LOGW("mission %d names gate %d, which the gate table lacks; no battle", m_missionId, gateId);
        return;
    }
    // Power is taken by the battle's end on a win; the chooser stays, hidden, under the battle.
    ScreenHooks::open(screenPorts().battle(gate), "battle", NBFivethLayer::getInstance());
}

void selectLayer::backGame(engine::MenuItem*) {
    removeFromParentAndCleanup(true);
}
