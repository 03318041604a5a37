/*
 * Confirms and pays for one hero step, a level or a quality. init refuses a step that can't be
 * taken before it builds anything, then shows the price and its currency. The confirm button calls
 * takeStep, which works out the price afresh from the hero's current state, checks the money and
 * writes the gain and the payment in one batch. Only a saved step closes the box and posts the
 * notifications; a refused one leaves it open. takeStep is static and needs no box.
 */
#include "panels/MFJHUPBox.h"

#include "data/MFHeroConf.h"
#include "data/MFHeroConfList.h"
#include "data/MFUpConf.h"
#include "panels/MFPanelKit.h"
#include "shell/MFBoxKit.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/services/KeyValueStore.h"
#include "engine/services/NotificationCenter.h"

#include <cstdio>
#include <functional>

namespace {
// The step's writes in one saved batch; a batch the store rolled back is told, not shown as done.
bool saved(const std::function<void()>& writes) {
    if (engine::KeyValueStore::instance().transaction(writes)) return true;
    MFUtils::showSaveFailed();
    return false;
}
} // namespace

MFJHUPBox* MFJHUPBox::create(int heroId, int kind) {
    return engine::makeAutoreleased<MFJHUPBox>(heroId, kind);
}

// The lookup uses the level being bought, not the one held: a hero at level 9 is priced by the
// band for level 10. Callers must expect null, at the cap or when the lookup finds no band.
const MFUpConf* MFJHUPBox::nextBand(int heroId) {
    const int level = MFUtils::getHeroLv(heroId);
    if (level >= MFHeroConf::levelCap(MFUtils::getHeroPinzhi(heroId))) return nullptr;
    return MFUtils::getUpConfByLv(level + 1);
}

// Qualities 1 to 4 cost 100, 200, 300 and 400. Any other value gives 0, which callers read as
// "cannot evolve", not as free.
int MFJHUPBox::evolutionPrice(int quality) {
    return quality >= 1 && quality < kHighestQuality ? 100 * quality : 0;
}

bool MFJHUPBox::init(int heroId, int kind) {
    if (!engine::Layer::init()) return false;
    if (!MFHeroConfList::getInstance()->getHeroConfByID(heroId)) {
        ENGINE_LOGW("hero %d has no record; no step box", heroId);
        return false;
    }
    // The band stays null for an evolution, whose price comes from the quality alone.
    const MFUpConf* band = kind == kUpgrade ? nextBand(heroId) : nullptr;
    if (kind == kUpgrade && !band) {
        ENGINE_LOGW("hero %d at level %d has no next level to buy", heroId, MFUtils::getHeroLv(heroId));
        return false;
    }
    if (kind == kEvolution && evolutionPrice(MFUtils::getHeroPinzhi(heroId)) == 0) {
        ENGINE_LOGW("hero %d cannot evolve from quality %d", heroId, MFUtils::getHeroPinzhi(heroId));
        return false;
    }
    if (kind != kUpgrade && kind != kEvolution) {
        ENGINE_LOGW("unknown hero step %d", kind);
        return false;
    }
    m_heroId = heroId;
    m_kind = kind;
    MFBoxKit::makeModal(this, kTouchPriority);
    MFBoxKit::addDimmer(this);
    engine::Sprite* frame = MFBoxKit::addPanelOrBlank(this, "detail_bg");
    auto handler = [this](engine::MenuItem* sender) { btnTouch(sender); };
    MFBoxKit::addButton(frame, "btn_chacha", kCloseTag, {525, 292}, kButtonPriority, {}, 30, 5, handler);
    if (MFButton* confirm =
            MFBoxKit::addButton(frame, "btn_bg", kConfirmTag, {267, 49}, kButtonPriority, {}, 30, 5, handler))
        confirm->addSp(MFUtils::fileToEn("font_queding"));
    // The kind is tested first, so the null band of an evolution is never read. Evolution is paid
    // in diamonds; an upgrade's currency comes from its band.
    const bool diamonds = kind == kEvolution || band->m_coastType == 1;
    engine::Sprite* icon = MFBoxKit::picture(diamonds ? "main_zhuangshi" : "main_beili");
    icon->setPosition(383, 160);
    frame->addChild(icon);
    if (MFLabelTTF* assist =
            MFLabelTTF::create(MFUtils::getStringBykey("f_assist"), 33, engine::Color3B::white())) {
        assist->setPosition(267, 273);
        frame->addChild(assist);
    }
    // The line reads m_heroId and m_kind, so both must be set by now. For an upgrade it also reads
    // the band without a check, relying on the refusal above.
    addPriceLine(frame);
    MFBoxKit::runEntrance(frame);
    return true;
}

void MFJHUPBox::addPriceLine(engine::Sprite* frame) {
    const bool english = MFUtils::isEnglish();
    char text[128];
    if (m_kind == kEvolution)
        std::snprintf(text, sizeof text, english ? "Evolving costs %d" : "此次进化需要%d",
                      evolutionPrice(MFUtils::getHeroPinzhi(m_heroId)));
    else
        std::snprintf(text, sizeof text, english ? "Levelling up costs %d" : "此次升级需要%d",
                      nextBand(m_heroId)->m_coastNum);
    MFLabelTTF* line = MFLabelTTF::create(text, english ? 21 : 30, engine::Color3B::white());
    if (!line) return;
    // Anchored at its right end, the text grows leftwards from x 363, so a longer price doesn't
    // run into the currency icon at x 383.
    line->setAnchorPoint({1, 0.5f});
    line->setPosition(363, 160);
    frame->addChild(line);
}

bool MFJHUPBox::takeStep(int heroId, int kind) {
    if (kind == kEvolution) {
        const int quality = MFUtils::getHeroPinzhi(heroId);
        const int price = evolutionPrice(quality);
        // A zero price ends the step here; going on would raise the quality past the top for
        // nothing.
        if (price == 0) return false;
        if (MFUtils::getZhuangshi() < price) {
            MFUtils::showMsg(MFUtils::getStringBykey("f_no_zuanshi"), 2);
            return false;
        }
        // Quality and price were both read before the batch, so raising the quality doesn't alter
        // the charge: from quality 2 the hero goes to 3 and 200 diamonds are taken.
        return saved([&] {
            MFUtils::setHeroPinzhi(heroId, quality + 1);
            MFUtils::addZhuangshi(-price);
        });
    }
    // The band is read again: the level may have moved since the box opened.
    const MFUpConf* band = nextBand(heroId);
    if (!band) {
        ENGINE_LOGW("hero %d has no next level to buy", heroId);
        return false;
    }
    const int price = band->m_coastNum;
    const bool diamonds = band->m_coastType == 1;
    // Only price kinds 1 and 2 have a purse to charge. A negative price must stop here, because it
    // would pass the money check and the subtraction would then add money.
    if ((!diamonds && band->m_coastType != 2) || price < 0) {
        ENGINE_LOGW("upgrade band of level %d has price kind %d, price %d; no step", band->m_lvMin,
                    band->m_coastType, price);
        return false;
    }
    // Holding exactly the price is enough: with a price of 300, 300 buys the level and 299 is
    // refused.
    if ((diamonds ? MFUtils::getZhuangshi() : MFUtils::getBeili()) < price) {
        if (diamonds)
            MFUtils::showMsg(MFUtils::getStringBykey("f_no_zuanshi"), 2);
        else
            MFUtils::showMsg(MFUtils::getStringBykey("f_no_beili"), 1);
        return false;
    }
    const int level = MFUtils::getHeroLv(heroId);
    return saved([&] {
        MFUtils::setHeroLv(heroId, level + 1);
        if (diamonds)
            MFUtils::addZhuangshi(-price);
        else
            MFUtils::addBeili(-price);
    });
}

void MFJHUPBox::btnTouch(engine::MenuItem* sender) {
    const int tag = sender->getTag();
    if (tag == kCloseTag) {
        removeFromParentAndCleanup(true);
        return;
    }
    // A refused or unsaved step returns here with the box still open, so the player can try again
    // or close it.
    if (tag != kConfirmTag || !takeStep(m_heroId, m_kind)) return;
    // Removing the box may free it; only the copied kind is used afterwards.
    const char* step = m_kind == kEvolution ? "HERO_JINHUA" : "HERO_UP";
    removeFromParentAndCleanup(true);
    // The general change goes out first, so the hero's sheet already shows the new values when the
    // step's own notification starts the celebration.
    engine::NotificationCenter::instance().post("GATE_DATA_CHANGE");
    engine::NotificationCenter::instance().post(step);
}
