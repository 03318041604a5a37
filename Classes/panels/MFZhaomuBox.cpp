/*
 * Shows the heroes still for hire and a lottery banner, and turns a press on either into a paid
 * reward. Both paths check the diamond balance first, then create the reveal and take the price
 * inside one store transaction, because creating the reveal is what grants the reward. Only after
 * that does the reveal go into an overlay layer, the rows are rebuilt if a hero was won, and the
 * data change is announced. Rows carry their hero's id as the button tag, which is all the hire
 * handler goes by.
 */
#include "panels/MFZhaomuBox.h"

#include "data/MFChoujianConf.h"
#include "data/MFChoujianConfList.h"
#include "data/MFHeroConf.h"
#include "data/MFHeroConfList.h"
#include "panels/MFPanelKit.h"
#include "panels/MFgetBox.h"
#include "shell/MFBoxKit.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"
#include "shell/Stars.h"
#include "shell/XYListView.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NotificationCenter.h"

#include <cstdint>
#include <cstdio>

namespace {

constexpr const char* kGateDataChange = "GATE_DATA_CHANGE";

// The exceptions are fractions of the usual 0.78: 0.78 x 0.7 = 0.546 for 1016 and 0.78 x 0.86 =
// 0.6708 for the three others.
float figureScale(int heroId) {
    if (heroId == 1016) return 0.546f;
    if (heroId == 1007 || heroId == 1008 || heroId == 1017) return 0.6708f;
    return 0.78f;
}

void noDiamonds() {
    MFUtils::showMsg(MFUtils::getStringBykey("f_no_zuanshi"), 2);
}

} // namespace

MFZhaomuBox* MFZhaomuBox::create(int kind) {
    return engine::makeAutoreleased<MFZhaomuBox>(kind);
}

bool MFZhaomuBox::init(int kind) {
    if (!engine::Layer::init()) return false;
    m_kind = kind;
    // The lottery's rolls come from this same generator, which is seeded anew at each opening of
    // the panel.
    engine::Random::instance().srand48(static_cast<long>(engine::Clock::instance().now()));
    MFBoxKit::makeModal(this, kTouchPriority);
    MFBoxKit::addDimmer(this);
    m_frame = MFBoxKit::addPanelOrBlank(this, "zhaomu_bg");
    MFBoxKit::addButton(m_frame, "btn_chacha", kCloseTag, {584, 750}, kButtonPriority, {}, 30, 5,
                        [this](engine::MenuItem* sender) { btnTouch(sender); });
    addLotteryBanner();
    m_list = XYListView::createWith(280, kListPriority, {558, 440}, nullptr);
    // Without a list the panel still opens with its banner; addList then returns at once.
    if (m_list) {
        m_list->setPosition(32, 74);
        m_frame->addChild(m_list);
    }
    addList();
    // The banner and the list hang on the frame by now, so they come in with it, while the dimmer
    // belongs to the layer itself.
    MFBoxKit::runEntrance(m_frame);
    MFPanelKit::showGuideOnce(
        MFUtils::getZhaomu(), [] { MFUtils::setZhaomu(true); }, GuideKind::Recruit);
    return true;
}

void MFZhaomuBox::addLotteryBanner() {
    engine::Sprite* banner = MFBoxKit::picture(MFUtils::fileToEn("zhaomu_choujiang"));
    banner->setPosition(m_frame->getContentSize().width, 606);
    m_frame->addChild(banner, 1);
    engine::Sprite* diamond = MFBoxKit::picture("main_zhuangshi");
    diamond->setPosition(420, 104);
    banner->addChild(diamond);
    // This text is separate from kDrawPrice, which is what suijizhaomu checks and payPrize takes;
    // change both together.
    MFPanelKit::addLeftLabel(banner, "100", 24, {453, 104}, 90); // on the ribbon's top edge
    if (MFButton* draw =
            MFBoxKit::addButton(banner, MFUtils::fileToEn("set_btn"), 0, {457, 45}, kButtonPriority, {}, 30,
                                5, [this](engine::MenuItem* sender) { suijizhaomu(sender); }))
        draw->addSp(MFUtils::fileToEn("font_choujiang"));
}

void MFZhaomuBox::addList() {
    if (!m_list) return;
    // Rows follow the order of kCandidates, so 1018 leads for as long as it is not owned. With
    // every candidate owned the list is reset to no rows.
    std::vector<engine::Node*> rows;
    for (int heroId : kCandidates) {
        if (MFUtils::getYongyouHero(heroId)) continue;
        if (engine::Node* row = makeRow(heroId)) rows.push_back(row);
    }
    m_list->resetarr(&rows);
}

engine::Node* MFZhaomuBox::makeRow(int heroId) {
    const MFHeroConf* hero = MFHeroConfList::getInstance()->getHeroConfByID(heroId);
    if (!hero) {
        ENGINE_LOGW("recruit candidate %d has no hero record; no row", heroId);
        return nullptr;
    }
    const bool english = MFUtils::isEnglish();
    engine::Node* row = engine::Node::create();
    engine::Sprite* plate = MFBoxKit::picture("zhaomu_item_bg");
    plate->setAnchorPoint({0, 0});
    plate->setPosition(4, 10);
    row->addChild(plate);

    char text[256];
    // A hero not yet owned is shown at level 1, with the cap, attack and life of its record; the
    // hero sheet reads the saved level and quality instead.
    std::snprintf(text, sizeof text, "%s  Lv:1/%d", hero->m_name.c_str(),
                  MFHeroConf::levelCap(hero->m_pinzhi));
    // Dark ink on the cream plate, every line from the same left edge; rooms end at the plate's
    // edge, the diamond and the hire button.
    MFPanelKit::addLeftLabel(plate, text, 30, {182, 227}, 356, MFPanelKit::Ground::Cream);
    const float size = english ? 24 : 30;
    // This line ends at 182 + 205 = 387, short of the diamond at x 417; the two below end at 377,
    // short of the button at x 460.
    std::snprintf(text, sizeof text, english ? "Attack:%d" : "攻击:%d", hero->m_firstAttack);
    MFPanelKit::addLeftLabel(plate, text, size, {182, 151}, 205, MFPanelKit::Ground::Cream);
    std::snprintf(text, sizeof text, english ? "Life:%d" : "生命:%d", hero->m_firstLife);
    MFPanelKit::addLeftLabel(plate, text, size, {182, 99}, 195, MFPanelKit::Ground::Cream);
    std::snprintf(text, sizeof text, english ? "Skill: %s" : "技能: %s", hero->m_skill2Name.c_str());
    MFPanelKit::addLeftLabel(plate, text, size, {182, 48}, 195, MFPanelKit::Ground::Cream);

    // The hero's id travels as the button's tag, and zhaomu reads it back from there.
    if (MFButton* hire =
            MFBoxKit::addButton(plate, MFUtils::fileToEn("set_btn"), heroId, {460, 101}, kRowButtonPriority,
                                {}, 30, 5, [this](engine::MenuItem* sender) { zhaomu(sender); }))
        hire->addSp(english ? "font_goumai_en" : "font_zhaomu");
    // A missing picture costs the row only its figure; the text and the button stay.
    if (engine::Sprite* figure = MFPanelKit::heroFigure(heroId, figureScale(heroId))) {
        figure->setPosition(102, 17);
        plate->addChild(figure);
    }
    engine::Sprite* diamond = MFBoxKit::picture("main_zhuangshi");
    diamond->setPosition(417, 161);
    plate->addChild(diamond);
    std::snprintf(text, sizeof text, "%d", hero->m_zhaomuValue);
    MFPanelKit::addLeftLabel(plate, text, 27, {445, 161}, 95, MFPanelKit::Ground::Cream);
    if (Stars* stars = Stars::create(hero->m_pinzhi, Stars::kLeft, "select_star", 1, 1)) {
        stars->setPosition(217, 192);
        plate->addChild(stars, 10);
    }
    return row;
}

void MFZhaomuBox::zhaomu(engine::MenuItem* sender) {
    // Read before the rows (and the firing button with them) are rebuilt.
    const int heroId = sender->getTag();
    const MFHeroConf* hero = MFHeroConfList::getInstance()->getHeroConfByID(heroId);
    // addList filters the same way, but ownership is asked again here because it may have changed
    // since the row was built.
    if (!hero || MFUtils::getYongyouHero(heroId)) {
        ENGINE_LOGW("hero %d cannot be recruited (no record, or owned already)", heroId);
        return;
    }
    const int price = hero->m_zhaomuValue;
    // A negative price would pass the balance check below and then add diamonds: at -50 the charge
    // becomes addZhuangshi(50).
    if (price < 0) {
        ENGINE_LOGW("hero %d has a negative price %d; not recruited", heroId, price);
        return;
    }
    // A balance equal to the price is enough.
    if (MFUtils::getZhuangshi() < price) {
        noDiamonds();
        return;
    }
    MFgetBox* reveal = nullptr;
    // MFgetBox::create grants the hero in a transaction of its own, run inside this one, so that
    // hero and price are saved as one batch. The price is taken only if a reveal came back.
    if (!engine::KeyValueStore::instance().transaction([&] {
            reveal = MFgetBox::create(heroId, 1, 0);
            if (reveal) MFUtils::addZhuangshi(-price);
        })) {
        MFUtils::showSaveFailed();
        return;
    }
    // No reveal means nothing was granted and nothing charged, so the rows can stay as they are.
    if (!reveal) return;
    NBSeventhLayer::getInstance()->addChild(reveal);
    // The hero counts as owned now, so the rebuild drops its row.
    addList();
    engine::NotificationCenter::instance().post(kGateDataChange);
}

// The pointers are borrowed from the prize list, which keeps ownership, so the result must not
// outlive that list's records.
std::vector<const MFChoujianConf*> MFZhaomuBox::pool(int awardType) {
    std::vector<const MFChoujianConf*> prizes;
    for (const auto& prize : MFChoujianConfList::getInstance()->all()) {
        if (prize->m_awardType != awardType) continue;
        if (awardType == MFChoujianConf::kHeroPool && MFUtils::getYongyouHero(prize->m_awardConfId)) continue;
        prizes.push_back(prize.get());
    }
    return prizes;
}

// Lays the weights end to end and finds the stretch that holds d. With weights 5, 0 and 15 the sum
// is 20; r = 47 gives d = 7, which lies past the first range (0 to 4) and inside the third (5 to
// 19), so the third prize wins.
const MFChoujianConf* MFZhaomuBox::chooseByWeight(const std::vector<const MFChoujianConf*>& pool, long r) {
    auto weight = [](const MFChoujianConf* prize) -> int64_t {
        return prize->m_quanzhong > 0 ? prize->m_quanzhong : 0;
    };
    // Summed in 64 bits, so that many large weights cannot overflow an int.
    int64_t sum = 0;
    for (const MFChoujianConf* prize : pool)
        sum += weight(prize);
    if (sum <= 0) return nullptr;
    const int64_t d = static_cast<int64_t>(static_cast<uint64_t>(r) % static_cast<uint64_t>(sum));
    int64_t start = 0;
    for (const MFChoujianConf* prize : pool) {
        // A prize of weight 0 has an empty range: d is never below start at this point, so the
        // test fails and the next prize is tried.
        if (d < start + weight(prize)) return prize;
        start += weight(prize);
    }
    return nullptr;
}

// The balance is not looked at here; suijizhaomu checks it before either pool is drawn from.
bool MFZhaomuBox::payPrize(const MFChoujianConf* prize, engine::Node* layer) {
    if (!prize) {
        ENGINE_LOGW("the lottery pool has no prize to draw; nothing charged");
        return false;
    }
    // The prize goes in first, so a diamond prize is there before the price is taken.
    MFgetBox* reveal = nullptr;
    if (!engine::KeyValueStore::instance().transaction([&] {
            // With 100 diamonds and a prize of 50 more, the balance goes to 150 and then to 50.
            reveal = MFgetBox::create(prize->m_awardConfId, prize->m_awardNum, 0);
            if (reveal) MFUtils::addZhuangshi(-kDrawPrice);
        })) {
        MFUtils::showSaveFailed();
        return false;
    }
    if (!reveal) return false;
    layer->addChild(reveal);
    return true;
}

bool MFZhaomuBox::chouDaoju() {
    // A fresh roll picks the item; the one that chose between the pools is not reused.
    const long r = engine::Random::instance().lrand48();
    return payPrize(chooseByWeight(pool(MFChoujianConf::kItemPool), r), NBSeventhHalfLayer::getInstance());
}

void MFZhaomuBox::suijizhaomu(engine::MenuItem*) {
    if (MFUtils::getZhuangshi() < kDrawPrice) {
        noDiamonds();
        return;
    }
    bool paid = false;
    // Gathered before the roll, so that a player who owns every hero in the pool goes to the items
    // whatever the roll says.
    const std::vector<const MFChoujianConf*> heroes = pool(MFChoujianConf::kHeroPool);
    // The remainder runs from 0 to 99: 0 to 34 keep the hero pool, 35 chances in 100, and 35 to 99
    // go to the items. Heroes that are present but all of weight 0 do not fall back to items;
    // payPrize gets null and charges nothing.
    if (engine::Random::instance().lrand48() % 100 > kHeroChance || heroes.empty()) {
        paid = chouDaoju();
    } else {
        const long r = engine::Random::instance().lrand48();
        paid = payPrize(chooseByWeight(heroes, r), NBSeventhLayer::getInstance());
        // Only a won hero changes which rows belong in the list, so the item branch does without
        // the rebuild.
        if (paid) addList();
    }
    if (paid) engine::NotificationCenter::instance().post(kGateDataChange);
}

void MFZhaomuBox::btnTouch(engine::MenuItem* sender) {
    if (sender->getTag() == kCloseTag) removeFromParentAndCleanup(true);
}
