/*
 * Shows life, rampage power, goals and items around the board, and turns button presses into
 * actions on the battle. Presses pass through btnSelect, which refuses them while the board or
 * fight is busy; model changes come back as board, fight and session events that update the
 * widgets. The hammer and change items work in two steps: a press arms the button and sets the
 * layer's touch mode, and the item is spent when the board reports its use. Widgets are children
 * of the layer, held as plain pointers that stay null when creation failed, so users of them test
 * first. The Decided event closes the gate once.
 */
#include "battle/BattleHud.h"

#include "battle/BattleFight.h"
#include "battle/BattlePorts.h"
#include "battle/GateEnd.h"
#include "battle/MFGetSprite.h"
#include "battle/MFHeroSprite.h"
#include "battle/MFInsectSprite.h"
#include "battle/gameMainLayer.h"
#include "data/MFGateConf.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"

#include "engine/base/Log.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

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
// The tag serves three purposes: it picks the member in addButtons, identifies the child on the
// layer, and tells btnSelect which button was pressed.
constexpr ButtonSpec kButtons[] = {
    {BattleHud::kPause, "game_btn_pause", 52},    {BattleHud::kHammer, "game_btn_cuizi", 152},
    {BattleHud::kLife, "game_btn_life", 253},     {BattleHud::kSkillTile, "game_btn_lan", 355},
    {BattleHud::kChange, "game_btn_change", 457}, {BattleHud::kReshuffle, "game_btn_reflash", 560},
};
constexpr float kButtonY = 55;
// Tags of the tile animations during which presses are refused; an animation run under another tag
// would not hold the buttons back.
constexpr int kBoardTags[] = {battle::kTagDropIn, battle::kTagRemoval, battle::kTagSwap, battle::kTagFall};

// "× 100 / maximum" in 64 bits; 0 when there is no maximum.
float percentOf(int value, int maximum) {
    if (maximum <= 0) return 0;
    // The product is widened first because value * 100 passes the 32-bit limit from about 21.5
    // million on. The division drops the fraction: 45 of 120 gives 37, and 1 of 300 gives 0.
    return static_cast<float>(int64_t{value} * 100 / maximum);
}

std::string lifeText(int current, int maximum) {
    // Overkill can make the life negative; -5 of 300 is written as "0/300".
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

BattleHud::BattleHud(gameMainLayer& layer, battle::BattleSession& session)
    : m_layer(layer), m_session(session) {
    const engine::Size design = MFUtils::getDesignSize();
    // Cut to whole units before layout, so a design height of 1137.8 is used as 1137.
    m_designWidth = static_cast<float>(static_cast<int>(design.width));
    m_designHeight = static_cast<float>(static_cast<int>(design.height));
}

BattleHud::~BattleHud() {
    // A button still held by the touch dispatcher must not call back into a gone HUD.
    for (MFButton* button : {m_btnPause, m_btnCuizi, m_btnLife, m_btnLan, m_btnChange, m_btnReflash})
        if (button) button->setHandler({});
}

// ---- building ----

void BattleHud::addButtons() {
    for (const ButtonSpec& spec : kButtons) {
        MFButton* button = MFButton::create(spec.picture, kButtonPriority, 2);
        // A button that cannot be made is left out and its member stays null; the others are still
        // built.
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
        // The other five tags have their own cases, so the default can only be kReshuffle.
        default:
            m_btnReflash = button;
            break;
        }
    }
    // Runs after the loop, when the members it writes the counts to have been set.
    reflashDaojuNum();
}

void BattleHud::addBars() {
    const float top = (m_designHeight - 960) * 0.5f;
    m_barBg = MFUtils::create("game_bar_bg", 2);
    // An empty sprite takes the place of a missing background, because both life bars need it as
    // their parent.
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
        // Anchored at its right edge and placed at the background's full width, so the bar ends
        // flush with the right side.
        m_bossLifeBar->setAnchorPoint({1, 0.5f});
        m_bossLifeBar->setPercentage(100);
        m_bossLifeBar->setPosition(m_barBg->getContentSize().width, 22);
        m_barBg->addChild(m_bossLifeBar);
    }
}

void BattleHud::addGetSushi() {
    const std::vector<battle::GoalCounter>& goals = m_session.goals();
    const int count = static_cast<int>(goals.size());
    for (int i = 0; i < count; ++i) {
        // Inside the loop on purpose: a gate without goals keeps its title, and one with goals
        // gives the space to the counters.
        if (engine::Sprite* title = m_layer.fightTitle()) title->setVisible(false);
        MFGetSprite* counter = MFGetSprite::create(goals[i].kind);
        if (!counter) continue;
        counter->setTarget(goals[i].target);
        counter->setNum(goals[i].left);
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
    const battle::FightModel& fight = m_session.fight();
    // Replaces the "0/0" the labels are created with by the fight's current values, without
    // waiting for a first LifeChanged event.
    showHeroLife(fight.hero().life, fight.hero().maxLife);
    showBossLife(fight.boss().life, fight.boss().maxLife);
    engine::Sprite* gauge = MFUtils::create("game_power_bar", 2);
    // The bar is assigned inside the condition; if either the picture or the timer is missing,
    // m_powerBar stays null and showGauge does nothing.
    if (!gauge || !(m_powerBar = engine::ProgressTimer::create(gauge))) return;
    // A midpoint at the bottom and a change rate along y alone make the gauge fill upwards.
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
    // Life at or below zero empties the bar directly, so percentOf gets no negative value from
    // here.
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
    // The pause button is absent because it uses no item and has no count to show.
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
    // Covers states of the model first; the tile scan that follows catches animations still
    // running on screen after the model has moved on.
    if (m_session.fightOver() || m_layer.model().skillWaiting() || m_layer.model().inBaozou()) return true;
    for (int index = 0; index < battle::kCellCount; ++index) {
        MFHeroSprite* tile = m_layer.tileAt(index);
        // A cell may have no tile, which counts as being at rest.
        if (!tile) continue;
        for (int tag : kBoardTags)
            if (tile->getActionByTag(tag)) return true;
    }
    return false;
}

void BattleHud::disarm(MFButton* button) {
    // Returning early for an unarmed button matters: touch mode is shared, and resetting it here
    // would switch off the other item while that one is armed.
    if (!button || !button->isArmed()) return;
    button->setArmed(false);
    // Removes the glow that arm() added under the same tag, so arming again does not stack a
    // second one.
    button->removeChildByTag(kArmedTag);
    m_layer.setTouchMode(0);
}

void BattleHud::arm(MFButton* button, const char* picture, engine::Vec2 offset, int touchMode) {
    button->setArmed(true);
    // The glow is decoration: without its picture the button is still armed and touch mode still
    // set.
    if (engine::Sprite* glow = MFUtils::create(picture, 2)) {
        const engine::Size size = button->getContentSize();
        glow->setPosition(size.width / 2 + offset.x, size.height / 2 + offset.y);
        button->addChild(glow, 20, kArmedTag);
    }
    m_layer.setTouchMode(touchMode);
}

bool BattleHud::spend(int item, MFButton* button) {
    // The stock is read again at the moment of use, since an armed item may be spent long after
    // the press that checked it.
    const int count = MFUtils::getDaojuNum(item);
    if (count <= 0) {
        ENGINE_LOGW("battle: item %d used with none left; nothing spent", item);
        return false;
    }
    // The stored count is written before the button's number: with 3 left, both become 2. A null
    // button skips only the display.
    MFUtils::setDaojuNum(item, count - 1);
    if (button) button->setNum(count - 1);
    return true;
}

void BattleHud::openBox() {
    m_session.openBox();
}

void BattleHud::openShop() {
    // The session is told before the port is called, because GamePorts resumes the fight inside
    // that call when the shop cannot be made; the other order would leave the box open for the
    // session.
    openBox();
    battlePorts().openShop(ShopKind::Items);
}

void BattleHud::pressPause() {
    // Goes through btnSelect, so it is refused in the same states as a tap, and a pause button
    // that was never made is ignored as null.
    btnSelect(m_btnPause);
}

void BattleHud::btnSelect(engine::MenuItem* item) {
    if (!item || ignoresPresses()) return;
    m_layer.removeShan();
    const int tag = item->getTag();
    // The other item is disarmed before a new one is armed. Pressing the hammer while change is
    // armed sets touch mode 2 to 0 and then to 1; disarming afterwards would leave it at 0. The
    // pressed button is exempt, so a second press can be recognised as a cancel.
    if (tag != kHammer) disarm(m_btnCuizi);
    if (tag != kChange) disarm(m_btnChange);
    switch (tag) {
    case kPause:
        openBox();
        battlePorts().openPause();
        break;
    case kHammer:
        // A second press cancels at no cost, because arming spends nothing: the count falls when
        // HammerUsed arrives.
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
        // With none left the shop opens and the board stays as it is; otherwise the item is paid
        // for before the tiles are reshuffled.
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
    battle::FightModel& fight = m_session.fight();
    const battle::Fighter& hero = fight.hero();
    // Checked before the stock, so a hero at full life neither loses an item nor is sent to the
    // shop.
    if (hero.maxLife <= 0 || hero.life >= hero.maxLife) return;
    if (MFUtils::getDaojuNum(kLifeItem) <= 0) {
        openShop();
        return;
    }
    spend(kLifeItem, m_btnLife);
    // The bar and label show the new life; the fighters float what was gained.
    fight.regainLife(battle::kTargetHero, hero.maxLife / 2);
    // Plays the session's events now, so the gained life is shown with this press.
    m_layer.playSessionEvents();
}

// ---- board events ----

void BattleHud::onBoardEvent(const BoardEvent& event) {
    switch (event.type) {
    case BoardEventType::RemovalPass:
    case BoardEventType::Settled:
        showGauge(event.power);
        break;
    case BoardEventType::HammerUsed:
        // Charged on the board's report and not on the press, so an armed hammer that hits nothing
        // costs nothing.
        spend(kHammerItem, m_btnCuizi);
        disarm(m_btnCuizi);
        break;
    case BoardEventType::ChangeUsed:
        spend(kChangeItem, m_btnChange);
        disarm(m_btnChange);
        break;
    case BoardEventType::RampageStarted:
        // The fight stops the boss for the rampage and restarts it when it has fired.
        battlePorts().showRampageBanner();
        break;
    default:
        break;
    }
}

void BattleHud::onFightEvent(const battle::FightEvent& event) {
    if (event.type == battle::FightEventType::LifeChanged) {
        if (event.side == battle::kTargetHero)
            showHeroLife(event.life, event.maxLife);
        else
            showBossLife(event.life, event.maxLife);
    } else if (event.type == battle::FightEventType::FightEnded) {
        // Once the fight is over ignoresPresses refuses every button, so an armed item could no
        // longer be cancelled by hand; this also puts touch mode back to 0.
        disarm(m_btnCuizi);
        disarm(m_btnChange);
    }
}

void BattleHud::onSessionEvent(const battle::SessionEvent& event) {
    using battle::SessionEventType;
    switch (event.type) {
    case SessionEventType::GoalChanged:
        // The goal index comes from the model and is checked against the row, which may hold fewer
        // counters than there are goals.
        if (event.goal >= 0 && event.goal < static_cast<int>(m_getSprites.size()))
            m_getSprites[event.goal]->setNum(event.left);
        break;
    case SessionEventType::InsectPlaced:
        placeInsect(event);
        break;
    case SessionEventType::InsectCrawled:
        // An off-board target cell resolves to the insect's present position, so only its
        // direction can change.
        if (m_insect)
            m_insect->crawl(centreOf(event.from), centreOf(event.cell), event.seconds, event.direction);
        break;
    case SessionEventType::InsectHurt:
        if (m_insect) m_insect->showLife(event.percent);
        break;
    case SessionEventType::InsectDied:
        if (m_insect) m_insect->removeFromParent();
        // Cleared because removal can free the sprite; crawl and hurt events that come later then
        // find null and are skipped.
        m_insect = nullptr;
        break;
    case SessionEventType::Decided:
        endGate();
        break;
    }
}

// ---- insect ----

engine::Vec2 BattleHud::centreOf(int cell) const {
    // A walled-in insect turns on the spot; it never walks off the board.
    if (cell < 0 || cell >= battle::kCellCount) return m_insect ? m_insect->getPosition() : engine::Vec2{};
    return m_layer.positionOfItem(battle::rowOf(cell), battle::colOf(cell));
}

void BattleHud::placeInsect(const battle::SessionEvent& event) {
    m_insect = MFInsectSprite::create(m_layer.gateConf()->m_insertId);
    // If the sprite cannot be made, m_insect stays null and the insect's later events pass without
    // a picture.
    if (!m_insect) return;
    m_insect->setPosition(centreOf(event.cell));
    m_layer.addChild(m_insect, gameMainLayer::kZInsect);
}

// ---- end of the gate ----

void BattleHud::endGate() {
    if (m_ended) return;
    // Set before any of the work, so another Decided event, even one raised during these calls,
    // cannot finish the gate twice.
    m_ended = true;
    // Comes first because the result box, the save notice and the announcement all read what it
    // returns.
    const battle::GateResult result = battle::finishGate(*m_layer.gateConf(), m_session.endInput());
    battlePorts().showResult(result);
    if (!result.saved) MFUtils::showSaveFailed();
    battle::announceGateEnd(result);
    // A won gate ends here; the two calls below belong to a loss. The guide gets no gate and the
    // AfterLoss kind, which GamePorts puts on a shell layer and not in the battle layer.
    if (result.won()) return;
    MFUtils::showADDd();
    battlePorts().openGuide(nullptr, GuideKind::AfterLoss);
}
