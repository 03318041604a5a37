/*
 * Announces a decided gate. A loss shows its title and leaves by itself after 2.5 s; a win plays
 * an animation whose end calls showResult, which builds the panel, drops in the stars and, 0.7 s
 * later, has showAddInfo list the rewards. The steps are chained by timed actions, so the later
 * ones rely on members that init stored. Leaving goes through removeLayer, whichever button, key
 * or timer asks for it; playing again then starts a new battle.
 */
#include "overlays/MFResultBox.h"

#include "core/ScreenPorts.h"
#include "data/MFDaojuConf.h"
#include "data/MFDaojuConfList.h"
#include "data/MFGateConf.h"
#include "data/MFGateConfList.h"
#include "data/MFMissionConf.h"
#include "data/MFMissionConfList.h"
#include "platform/NWAudioManager.h"
#include "shell/FramesOrDelay.h"
#include "shell/MFBoxKit.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"

#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/scene/Backdrop.h"
#include "engine/scene/Sprite.h"
#include "engine/services/Animation.h"
#include "engine/services/SpriteFrameCache.h"

#include <algorithm>
#include <array>
#include <string>
#include <tuple>

namespace {

struct StarSlot {
    float x; // < 0: the panel's centre line
    float y;
    float scale;
    float delay;
};
// The delays light the stars from left to right, 0.35 s apart; the middle one is larger, and its
// negative x is replaced by the width passed to addStars.
constexpr std::array<StarSlot, 3> kStarSlots{
    {{218, 428, 0.95f, 0}, {-1, 434, 1.2f, 0.35f}, {384, 428, 0.95f, 0.7f}}};

// A node that stays hidden until `delay` has passed.
void showAfter(engine::Node* node, float delay) {
    node->setVisible(false);
    node->runAction(engine::Sequence::create({engine::DelayTime::create(delay), engine::Show::create()}));
}

} // namespace

MFResultBox* MFResultBox::create(int result, const MFGateConf* gate, int stars, int addStar, int bailey,
                                 int diamonds, int itemId, int itemCount) {
    return engine::makeAutoreleased<MFResultBox>(result, gate, stars, addStar, bailey, diamonds, itemId,
                                                 itemCount);
}

bool MFResultBox::init(int result, const MFGateConf* gate, int stars, int addStar, int bailey, int diamonds,
                       int itemId, int itemCount) {
    if (!engine::Layer::init()) return false;
    MFBoxKit::makeModal(this, kTouchPriority);
    // Back leaves for the map, as the close button does.
    setBackHandler([this] {
        engine::RefPtr<MFResultBox> keep(this);
        MFBoxKit::unloadSkillSheets();
        removeLayer();
        return true;
    });
    m_result = result;
    m_gateConf = gate;
    m_stars = stars;
    m_addStar = addStar;
    m_bailey = bailey;
    m_diamonds = diamonds;
    // The id is kept besides the pointer so that playing again can look the gate up afresh after
    // the battle is left; 0 stands for no gate.
    m_gateId = gate ? gate->m_ID : 0;
    if (!gate) ENGINE_LOGW("result box without a gate record");
    m_itemId = itemId;
    m_itemCount = itemCount;

    const bool won = m_result == kWon;
    if (won) {
        NWAudioManager::playEffect("music/music_win.mp3");
        NWAudioManager::playEffect("music/music_win.mp3");
    } else {
        NWAudioManager::playEffect("music/music_loss.mp3");
    }
    MFBoxKit::addDimmer(this);

    const float h = MFUtils::getDesignSize().height;
    // The title grows from a tenth of its size, above the animation holder.
    engine::Sprite* title = MFUtils::create(won ? MFUtils::fileToEn("game_win_title") : "game_loss_title", 2);
    if (title) {
        title->setScale(0.1f);
        title->setPosition(320, h / 2);
    }
    if (won) {
        // The frames live in the battle's sheet; loading it again is skipped.
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile("winAni.plist");
        engine::FiniteTimeAction* play = framesOrDelay("ani_win_", 1, 11, 0.1f);
        // Hands over to the panel only after the animation, which also gives the creator time to
        // call setNewMissionOpened before showResult reads the flag.
        const auto result = engine::CallFunc::create([this] { showResult(); });
        if (engine::Sprite* holder = MFUtils::create("onePoint", 2)) {
            holder->setScale(7.5f);
            holder->setPosition(320, h / 2 + 15);
            addChild(holder);
            holder->runAction(engine::Sequence::create({play, result, engine::RemoveSelf::create()}));
        } else {
            // Without the holder picture the layer runs the same steps itself, so the panel and
            // its buttons still come.
            runAction(engine::Sequence::create({play, result}));
        }
        if (title)
            title->runAction(
                engine::Sequence::create({engine::EaseElasticOut::create(engine::ScaleTo::create(0.2f, 1.0f)),
                                          engine::DelayTime::create(1.4f), engine::RemoveSelf::create()}));
    } else {
        // A loss has no panel and no buttons, so this call is the timed way out. Both paths take
        // 2.5 s: 0.5 growing plus 2 standing, or one plain delay.
        const auto back = engine::CallFunc::create([this] { removeLayer(); });
        if (title)
            title->runAction(engine::Sequence::create(
                {engine::ScaleTo::create(0.5f, 1.0f), engine::DelayTime::create(2), back}));
        else // without its title the loss still returns on time
            runAction(engine::Sequence::create({engine::DelayTime::create(2.5f), back}));
    }
    if (title) addChild(title);
    return true;
}

void MFResultBox::showResult() {
    if (m_newMissionOpened && m_gateConf) {
        // The mission after the gate's own is the one just opened: a gate of mission 3 announces
        // mission 4. Without a record for it the message is left out.
        const MFMissionConf* mission =
            MFMissionConfList::getInstance()->getMissionConfByID(m_gateConf->m_belongMissionId + 1);
        if (mission) MFUtils::showMsg((MFUtils::isEnglish() ? "Unlocked: " : "解锁") + mission->m_name, 3);
    }

    m_panel = MFBoxKit::addPanel(this, "game_result_bg");
    if (!m_panel) {
        // No panel means no buttons: go back rather than hold the player here.
        removeLayer();
        return;
    }
    const engine::Size size = m_panel->getContentSize();
    const float w = size.width;
    for (const auto& [name, y] :
         {std::pair{"game_result_small_bg", size.height / 2}, std::pair{"result_star_bg", 395.f}})
        if (engine::Sprite* plate = MFUtils::create(name, 2)) {
            plate->setPosition(w, y);
            m_panel->addChild(plate);
        }
    // The still panel and its plates are one picture under the stars and lines that come in.
    m_panel->addChild(engine::Backdrop::create(engine::Backdrop::Motion::Shown), 1);

    const auto handler = [this](engine::MenuItem* sender) { btnTouch(sender); };
    MFBoxKit::addButton(m_panel, "btn_chacha", kTagClose, {583, 425}, kButtonPriority, {}, 28, 7, handler);
    MFBoxKit::addButton(m_panel, "btn_bg", kTagSure, {440, 55}, kButtonPriority,
                        MFUtils::getStringBykey("f_sure"), 28, 7, handler);
    MFBoxKit::addButton(m_panel, "btn_bg", kTagAgain, {159, 55}, kButtonPriority,
                        MFUtils::isEnglish() ? "Again" : "再一次", 28, 7, handler);
    addStars(w);
    // The rewards start as the third star begins to drop, at 0.7 s.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.7f), engine::CallFunc::create([this] { showAddInfo(); })}));
}

void MFResultBox::addStars(float w) {
    // The three empty stars go in first, at depth 40, so the lit ones at 41 cover them.
    for (const StarSlot& slot : kStarSlots)
        if (engine::Sprite* back = MFUtils::create("star_bg", 2)) {
            back->setPosition(slot.x < 0 ? w : slot.x, slot.y);
            back->setScale(slot.scale);
            m_panel->addChild(back, 40);
        }
    // Keeps the index inside kStarSlots: 5 lights three stars and -1 lights none.
    const int lit = std::clamp(m_stars, 0, 3);
    for (int i = 0; i < lit; ++i) {
        const StarSlot& slot = kStarSlots[size_t(i)];
        engine::Sprite* star = MFUtils::create("star_big", 2);
        if (!star) continue;
        // Starts at 8 times its size and shrinks to the slot's scale in 0.1 s, so it seems to fall
        // onto the panel; it stays hidden while it waits its turn.
        star->setScale(8.0f);
        star->setVisible(false);
        star->setPosition(slot.x < 0 ? w : slot.x, slot.y);
        m_panel->addChild(star, 41);
        star->runAction(engine::Sequence::create(
            {engine::DelayTime::create(slot.delay), engine::Show::create(),
             engine::ScaleTo::create(0.1f, slot.scale),
             engine::CallFuncN::create([this](engine::Node* n) { showStarPar(n); })}));
    }
}

void MFResultBox::showStarPar(engine::Node* star) {
    if (!star) return;
    if (engine::Sprite* burst = MFUtils::createParAndType("par_star_bomb.plist", 1)) {
        // As a child of the star the burst takes on the star's scale too: 0.3 on the middle star
        // shows as 0.36.
        burst->setScale(0.3f);
        burst->setPosition(star->getContentSize().width / 2, star->getContentSize().height / 2);
        star->addChild(burst, 2);
        burst->runAction(
            engine::Sequence::create({engine::DelayTime::create(1), engine::RemoveSelf::create()}));
    }
    // Eight at once sound louder than one.
    for (int i = 0; i < 8; ++i)
        NWAudioManager::playEffect("music/music_star_drop.mp3");
}

void MFResultBox::showAddInfo() {
    if (!m_panel) return;
    NWAudioManager::playEffect("music/music_huanhu.mp3");
    const bool hasItem = m_itemId != 0;

    // One line a reward the win brought, top down in the slots 60 apart; a reward of nothing
    // (a sea gate gives no stars) shows no "Get 0" line.
    struct Reward {
        std::string picture;
        float scale;
        std::string amount;
        bool given;
    };
    // Stars read as "x3", the other rewards as plain numbers. A negative amount is dropped in the
    // same way as zero.
    std::vector<Reward> rewards{{"select_star", 1.2f, "x" + std::to_string(m_addStar), m_addStar > 0},
                                {"main_beili", 1, std::to_string(m_bailey), m_bailey > 0},
                                {"main_zhuangshi", 1, std::to_string(m_diamonds), m_diamonds > 0}};
    // An item id of 0 means no item; an unknown id still gets its text and amount, with an empty
    // picture name that is skipped below.
    if (hasItem) {
        const MFDaojuConf* item = MFDaojuConfList::getInstance()->getDaojuConfByID(m_itemId);
        if (!item) ENGINE_LOGW("awarded item %d has no record; its line shows no picture", m_itemId);
        rewards.push_back({item ? item->m_imgName : "", 0.55f, std::to_string(m_itemCount), m_itemCount > 0});
    }
    const std::string got = MFUtils::getStringBykey("f_get");
    int slot = 0;
    for (const Reward& reward : rewards) {
        if (!reward.given) continue;
        // slot advances only for rewards that are shown, so the lines close up. With no stars, 500
        // bailey, no diamonds and an item, bailey comes at y 305 after 0.2 s and the item at 245
        // after 0.4 s.
        const float y = 305 - 60.f * slot, delay = 0.2f * (slot + 1);
        ++slot;
        if (!reward.picture.empty())
            if (engine::Sprite* sprite = MFUtils::create(reward.picture, 2)) {
                sprite->setPosition(269, y);
                sprite->setScale(reward.scale);
                m_panel->addChild(sprite, 5);
                showAfter(sprite, delay);
            }
        for (const auto& [text, x, left] :
             {std::tuple{got, 197.f, false}, std::tuple{reward.amount, 300.f, true}}) {
            MFLabelTTF* label = MFLabelTTF::createOnCream(text, 30);
            if (!label) continue;
            // The amount is fixed by its left edge, so longer numbers grow to the right, away from
            // the picture at 269.
            if (left) label->setAnchorPoint({0, 0.5f});
            label->setPosition(x, y);
            m_panel->addChild(label, 40);
            showAfter(label, delay);
        }
    }
    MFUtils::showADDd();
}

void MFResultBox::btnTouch(engine::MenuItem* sender) {
    if (!sender) return;
    // Leaving clears the box layer and with it this box: keep it alive and copy first.
    engine::RefPtr<MFResultBox> keep(this);
    const int gateId = m_gateId;
    switch (sender->getTag()) {
    case kTagClose:
    case kTagSure:
        MFBoxKit::unloadSkillSheets();
        removeLayer();
        break;
    case kTagAgain: {
        const bool hasPower = MFUtils::getAixing() > 0;
        removeLayer();
        // The old battle is left before the new one is made, so leaving cannot take the new one
        // down. Without power no gate is looked up, and control goes on to the message below.
        const MFGateConf* gate = hasPower ? MFGateConfList::getCopyConfByID(gateId) : nullptr;
        if (engine::Node* battle = gate ? screenPorts().battle(gate) : nullptr) {
            // A new battle keeps the skill sheets loaded; this handler unloads them only when no
            // battle follows.
            NBFivethLayer::getInstance()->addChild(battle);
            break;
        }
        MFBoxKit::unloadSkillSheets();
        if (hasPower)
            ENGINE_LOGW("gate %d cannot be played again: no record", gateId);
        else
            MFUtils::showMsg(MFUtils::getStringBykey("f_no_power"), 1);
        break;
    }
    default:
        break;
    }
}

void MFResultBox::removeLayer() {
    // The reference is held here as well because the timers and showResult call in without one of
    // their own.
    engine::RefPtr<MFResultBox> keep(this);
    MFBoxKit::leaveBattle(m_newMissionOpened);
}
