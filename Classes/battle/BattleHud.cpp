#include "battle/BattleHud.h"

#include "battle/BattleBoxes.h"
#include "battle/BattleFight.h"
#include "battle/GateEnd.h"
#include "battle/MFGetSprite.h"
#include "battle/MFHeroSprite.h"
#include "battle/MFInsectSprite.h"
#include "battle/gameMainLayer.h"
#include "data/MFGateConf.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"

#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "engine/services/NotificationCenter.h"

#include <algorithm>
#include <cstdint>
#include <string>

using battle::BoardEvent;
using battle::BoardEventType;

namespace {

struct ButtonSpec {
    int tag;
    const char* picture;
    float x;
};
constexpr ButtonSpec kButtons[] = {
    {BattleHud::kPause, "game_btn_pause", 52},    {BattleHud::kHammer, "game_btn_cuizi", 152},
    {BattleHud::kLife, "game_btn_life", 253},     {BattleHud::kSkillTile, "game_btn_lan", 355},
    {BattleHud::kChange, "game_btn_change", 457}, {BattleHud::kReshuffle, "game_btn_reflash", 560},
};
constexpr float kButtonY = 55;
constexpr int kBoardTags[] = {battle::kTagDropIn, battle::kTagRemoval, battle::kTagSwap, battle::kTagFall};

// "× 100 / maximum" in 64 bits; 0 when there is no maximum.
float percentOf(int value, int maximum) {
    if (maximum <= 0) return 0;
    return static_cast<float>(int64_t{value} * 100 / maximum);
}

std::string lifeText(int current, int maximum) {
    return std::to_string(std::max(current, 0)) + "/" + std::to_string(maximum);
}

MFLabelTTF* lifeLabel(gameMainLayer& layer, float x, float y) {
    MFLabelTTF* label = MFLabelTTF::create("0/0", 24, {255, 255, 255});
    if (!label) return nullptr;
    label->setPosition(x, y);
    layer.addChild(label, gameMainLayer::kZHudLabels);
    return label;
}

} // namespace

BattleHud::BattleHud(gameMainLayer& layer) : m_layer(layer) {
    const engine::Size design = MFUtils::getDesignSize();
    m_designWidth = static_cast<float>(static_cast<int>(design.width));
    m_designHeight = static_cast<float>(static_cast<int>(design.height));
    auto& notes = engine::NotificationCenter::instance();
    notes.addObserver(this, "DAOJU_NUM_CHANGE", [this] { reflashDaojuNum(); });
    notes.addObserver(this, "ADD_INSERT_RUN", [this] { initInsect(); });
}

BattleHud::~BattleHud() {
    engine::NotificationCenter::instance().removeAllObservers(this);
    // A button still held by the touch dispatcher must not call back into a gone HUD.
    for (MFButton* button : {m_btnPause, m_btnCuizi, m_btnLife, m_btnLan, m_btnChange, m_btnReflash})
        if (button) button->setHandler({});
}

// ---- building ----

void BattleHud::addButtons() {
    for (const ButtonSpec& spec : kButtons) {
        MFButton* button = MFButton::create(spec.picture, kButtonPriority, 2);
        if (!button) continue;
        button->setTag(spec.tag);
        button->setPosition(spec.x, kButtonY);
        button->setTarget(this, &BattleHud::btnSelect);
        m_layer.addChild(button, gameMainLayer::kZButtons, spec.tag);
        switch (spec.tag) {
        case kPause:
            m_btnPause = button;
            break;
        case kHammer:
            m_btnCuizi = button;
            break;
        case kLife:
            m_btnLife = button;
            break;
        case kSkillTile:
            m_btnLan = button;
            break;
        case kChange:
            m_btnChange = button;
            break;
        default:
            m_btnReflash = button;
            break;
        }
    }
    reflashDaojuNum();
}

void BattleHud::addBars() {
    const float top = (m_designHeight - 960) * 0.5f;
    m_barBg = MFUtils::create("game_bar_bg", 2);
    if (!m_barBg) m_barBg = engine::Sprite::create();
    m_barBg->setPosition(320, top + 698);
    m_layer.addChild(m_barBg, gameMainLayer::kZBarBg);
    if ((m_heroLifeBar = MFUtils::createProgressTimer("game_bar", 1))) {
        m_heroLifeBar->setPercentage(100);
        m_heroLifeBar->setPosition(0, 22);
        m_barBg->addChild(m_heroLifeBar);
    }
    // The boss's bar is the mirrored picture and empties towards the right.
    if ((m_bossLifeBar = MFUtils::createProgressTimer("game_bar", 2))) {
        m_bossLifeBar->setMidpoint({1, 0});
        m_bossLifeBar->setBarChangeRate({1, 0});
        m_bossLifeBar->setAnchorPoint({1, 0.5f});
        m_bossLifeBar->setPercentage(100);
        m_bossLifeBar->setPosition(m_barBg->getContentSize().width, 22);
        m_barBg->addChild(m_bossLifeBar);
    }
}

void BattleHud::addGetSushi() {
    const MFGateConf* gate = m_layer.gateConf();
    const std::vector<int>& kinds = gate->m_getIndex;
    const std::vector<int>& numbers = gate->m_getNum;
    if (kinds.size() != numbers.size())
        ENGINE_LOGW("gate %d: %zu goal kinds but %zu goal numbers; only %zu goals", gate->m_ID, kinds.size(),
                    numbers.size(), std::min(kinds.size(), numbers.size()));
    struct Goal {
        int kind, number;
    };
    std::vector<Goal> goals;
    for (size_t i = 0; i < std::min(kinds.size(), numbers.size()); ++i) {
        // A kind that no tile has could never be collected and would make the gate unwinnable.
        if (kinds[i] < 0 || kinds[i] > battle::kKindChest) {
            ENGINE_LOGW("gate %d: goal kind %d is not a tile kind; goal left out", gate->m_ID, kinds[i]);
            continue;
        }
        goals.push_back({kinds[i], numbers[i]});
    }
    const int count = static_cast<int>(goals.size());
    for (int i = 0; i < count; ++i) {
        if (engine::Sprite* title = m_layer.fightTitle()) title->setVisible(false);
        MFGetSprite* counter = MFGetSprite::create(goals[i].kind);
        if (!counter) continue;
        counter->setTarget(goals[i].number);
        counter->setNum(std::max(goals[i].number, 0));
        // One row centred on the screen, 100 apart.
        counter->setPosition(m_designWidth / 2 +
                                 (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * 100,
                             m_designHeight - 40);
        m_layer.addChild(counter, gameMainLayer::kZGoals);
        m_getSprites.push_back(counter);
    }
}

void BattleHud::addLabelsAndGauge() {
    const float top = (m_designHeight - 960) * 0.5f;
    m_heroLifeLabel = lifeLabel(m_layer, 122, top + 688);
    m_bossLifeLabel = lifeLabel(m_layer, 507, top + 688);
    const battle::FightModel& fight = m_layer.fight().model();
    showHeroLife(fight.hero().life, fight.hero().maxLife);
    showBossLife(fight.boss().life, fight.boss().maxLife);
    engine::Sprite* gauge = MFUtils::create("game_power_bar", 2);
    if (!gauge || !(m_powerBar = engine::ProgressTimer::create(gauge))) return;
    m_powerBar->setMidpoint({0, 0});
    m_powerBar->setBarChangeRate({0, 1});
    m_powerBar->setAnchorPoint({0.5f, 0});
    m_powerBar->setPosition(320, top + 670);
    m_layer.addChild(m_powerBar, gameMainLayer::kZHudLabels);
    showGauge(m_layer.model().power());
}

void BattleHud::showGauge(int power) {
    if (m_powerBar)
        m_powerBar->setPercentage(static_cast<float>(power * 100 / battle::BoardModel::kRampagePower));
}

void BattleHud::showHeroLife(int current, int maximum) {
    if (m_heroLifeBar) m_heroLifeBar->setPercentage(current > 0 ? percentOf(current, maximum) : 0);
    if (m_heroLifeLabel) m_heroLifeLabel->setString(lifeText(current, maximum));
}

void BattleHud::showBossLife(int current, int maximum) {
    if (m_bossLifeBar) m_bossLifeBar->setPercentage(current > 0 ? percentOf(current, maximum) : 0);
    if (m_bossLifeLabel) m_bossLifeLabel->setString(lifeText(current, maximum));
}

MFButton* BattleHud::button(int tag) const {
    switch (tag) {
    case kPause:
        return m_btnPause;
    case kHammer:
        return m_btnCuizi;
    case kLife:
        return m_btnLife;
    case kSkillTile:
        return m_btnLan;
    case kChange:
        return m_btnChange;
    case kReshuffle:
        return m_btnReflash;
    default:
        return nullptr;
    }
}

void BattleHud::reflashDaojuNum() {
    const std::pair<MFButton*, int> items[] = {{m_btnCuizi, kHammerItem},
                                               {m_btnChange, kChangeItem},
                                               {m_btnLife, kLifeItem},
                                               {m_btnLan, kSkillTileItem},
                                               {m_btnReflash, kReshuffleItem}};
    for (const auto& [button, item] : items)
        if (button) button->setNum(MFUtils::getDaojuNum(item));
}

// ---- buttons ----

bool BattleHud::ignoresPresses() const {
    if (m_ended || m_layer.model().skillWaiting() || m_layer.model().inBaozou()) return true;
    for (int index = 0; index < battle::kCellCount; ++index) {
        MFHeroSprite* tile = m_layer.tileAt(index);
        if (!tile) continue;
        for (int tag : kBoardTags)
            if (tile->getActionByTag(tag)) return true;
    }
    return false;
}

void BattleHud::disarm(MFButton* button) {
    if (!button || !button->isArmed()) return;
    button->setArmed(false);
    button->removeChildByTag(kArmedTag);
    m_layer.setTouchMode(0);
}

void BattleHud::arm(MFButton* button, const char* picture, engine::Vec2 offset, int touchMode) {
    button->setArmed(true);
    if (engine::Sprite* glow = MFUtils::create(picture, 2)) {
        const engine::Size size = button->getContentSize();
        glow->setPosition(size.width / 2 + offset.x, size.height / 2 + offset.y);
        button->addChild(glow, 20, kArmedTag);
    }
    m_layer.setTouchMode(touchMode);
}

bool BattleHud::spend(int item, MFButton* button) {
    const int count = MFUtils::getDaojuNum(item);
    if (count <= 0) {
        ENGINE_LOGW("battle: item %d used with none left; nothing spent", item);
        return false;
    }
    MFUtils::setDaojuNum(item, count - 1);
    if (button) button->setNum(count - 1);
    return true;
}

void BattleHud::openBox() {
    m_layer.fight().openBox();
}

void BattleHud::openShop() {
    openBox();
    BattleBoxes::buy(2);
}

void BattleHud::pressPause() {
    btnSelect(m_btnPause);
}

void BattleHud::btnSelect(engine::MenuItem* item) {
    if (!item || ignoresPresses()) return;
    m_layer.removeShan();
    const int tag = item->getTag();
    if (tag != kHammer) disarm(m_btnCuizi);
    if (tag != kChange) disarm(m_btnChange);
    switch (tag) {
    case kPause:
        openBox();
        BattleBoxes::pause();
        break;
    case kHammer:
        if (m_btnCuizi->isArmed())
            disarm(m_btnCuizi);
        else if (MFUtils::getDaojuNum(kHammerItem) > 0)
            arm(m_btnCuizi, "game_btn_cuizi_select", {-6, 4}, 1);
        else
            openShop();
        break;
    case kLife:
        useLife();
        break;
    case kSkillTile:
        // Spent only when a tile really turned into a skill tile.
        if (MFUtils::getDaojuNum(kSkillTileItem) <= 0)
            openShop();
        else if (m_layer.CreateSkill())
            spend(kSkillTileItem, m_btnLan);
        break;
    case kChange:
        if (m_btnChange->isArmed())
            disarm(m_btnChange);
        else if (MFUtils::getDaojuNum(kChangeItem) > 0)
            arm(m_btnChange, "game_btn_change_select", {-3, 6}, 2);
        else
            openShop();
        break;
    case kReshuffle:
        if (MFUtils::getDaojuNum(kReshuffleItem) <= 0) {
            openShop();
            break;
        }
        spend(kReshuffleItem, m_btnReflash);
        m_layer.refalsh();
        break;
    default:
        break;
    }
}

void BattleHud::useLife() {
    const battle::Fighter& hero = m_layer.fight().model().hero();
    if (hero.maxLife <= 0 || hero.life >= hero.maxLife) return;
    if (MFUtils::getDaojuNum(kLifeItem) <= 0) {
        openShop();
        return;
    }
    spend(kLifeItem, m_btnLife);
    // The fight shows the new life on the bar and label and floats what was gained.
    m_layer.fight().regainHeroLife(hero.maxLife / 2);
}

// ---- board events ----

void BattleHud::onBoardEvent(const BoardEvent& event) {
    switch (event.type) {
    case BoardEventType::TileRemoved:
        hurtInsert(event.cell);
        for (MFGetSprite* counter : m_getSprites)
            if (counter->getKind() == event.kind) counter->lowerByOne();
        break;
    case BoardEventType::RemovalPass:
        showGauge(event.power);
        break;
    case BoardEventType::HammerUsed:
        spend(kHammerItem, m_btnCuizi);
        disarm(m_btnCuizi);
        break;
    case BoardEventType::ChangeUsed:
        spend(kChangeItem, m_btnChange);
        disarm(m_btnChange);
        break;
    case BoardEventType::RampageStarted:
        // The fight stops the boss for the rampage and restarts it when it has fired.
        BattleBoxes::rampageBanner();
        break;
    default:
        break;
    }
}

// ---- insect ----

void BattleHud::initInsect() {
    NBFirstLayer::getInstance()->setVisible(false);
    const MFGateConf* gate = m_layer.gateConf();
    // One insect per battle, and none once the fight is over.
    if (m_ended || m_hasInsect || gate->m_insertId == 0) return;
    if (!battle::InsectModel::placeable(gate->m_insertId, gate->m_insertLife)) {
        ENGINE_LOGW("gate %d: insect %d with life %d cannot live; no insect", gate->m_ID, gate->m_insertId,
                    gate->m_insertLife);
        return;
    }
    m_insect = MFInsectSprite::create(gate->m_insertId);
    if (!m_insect) return;
    m_hasInsect = true;
    m_insect->setMaxLife(gate->m_insertLife);
    m_insect->setLife(gate->m_insertLife);
    m_insect->setPos(battle::InsectModel::kStartCell);
    m_insect->setPosition(m_layer.positionOfItem(3, 3));
    m_layer.addChild(m_insect, gameMainLayer::kZInsect);
    MFInsectSprite::Board board;
    for (int index = 0; index < battle::kCellCount; ++index) {
        board.cells[index] = m_layer.model().cellValue(index);
        board.centres[index] = m_layer.positionOfItem(battle::rowOf(index), battle::colOf(index));
    }
    if (gate->m_insertSpeed <= 0)
        ENGINE_LOGW("gate %d: insect speed %g is not positive; it crawls at %g s a cell", gate->m_ID,
                    static_cast<double>(gate->m_insertSpeed),
                    static_cast<double>(battle::InsectModel::kDefaultSpeed));
    m_insect->startCrawl(board, gate->m_insertSpeed);
}

void BattleHud::hurtInsert(int index) {
    if (!m_insect || m_insect->getIsDead()) return;
    if (m_insect->model().hurt(index)) m_insect->showLife();
    if (!m_insect->model().outOfLife()) return;
    m_insect->setIsDead(true);
    m_insect->removeFromParent();
    m_insect = nullptr;
}

// ---- end of the gate ----

int BattleHud::goalsLeft() const {
    int left = 0;
    for (const MFGetSprite* counter : m_getSprites)
        left += std::max(counter->getNum(), 0);
    return left;
}

void BattleHud::endGate(bool heroWon) {
    if (m_ended) return;
    m_ended = true;
    m_layer.model().setOver(true);
    disarm(m_btnCuizi);
    disarm(m_btnChange);
    const battle::Fighter& hero = m_layer.fight().model().hero();
    battle::GateEndInput input;
    input.heroWon = heroWon;
    input.heroLife = hero.life;
    input.heroMaxLife = hero.maxLife;
    input.goalsLeft = goalsLeft();
    input.iceLeft = m_layer.model().iceLeft();
    input.insectLeft = m_insect != nullptr;
    const battle::GateResult result = battle::finishGate(*m_layer.gateConf(), input);
    BattleBoxes::result(result);
    battle::announceGateEnd(result);
    if (result.won()) return;
    MFUtils::showADDd();
    BattleBoxes::guide(nullptr, 4);
}
