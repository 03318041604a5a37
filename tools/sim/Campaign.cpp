#include "Campaign.h"

#include "Hero.h"

#include "battle/GateEnd.h"
#include "data/MFAwardConf.h"
#include "data/MFAwardConfList.h"
#include "data/MFChoujianConf.h"
#include "data/MFGateConf.h"
#include "data/MFHeroConf.h"
#include "data/MFHeroConfList.h"
#include "data/MFUpConf.h"
#include "panels/MFJHUPBox.h"
#include "panels/MFZhaomuBox.h"
#include "panels/MFgetBox.h"
#include "shell/MFUtils.h"

#include "engine/base/Random.h"
#include "engine/services/KeyValueStore.h"

#include <algorithm>
#include <cstdio>

namespace sim {

namespace {

struct Spent {
    int upgrades = 0;
    int recruits = 0;
    int draws = 0;
};

// Strength of a hero as he stands: attack times life at his saved level.
double strength(int heroId) {
    const MFHeroConf* hero = MFHeroConfList::getInstance()->getHeroConfByID(heroId);
    if (!hero) return 0;
    const int level = MFUtils::getHeroLv(heroId);
    return static_cast<double>(hero->attackAtLevel(level)) * hero->lifeAtLevel(level);
}

// The strongest owned hero fights.
void fightWithTheStrongest() {
    int best = MFUtils::getFightHero();
    for (int id : MFUtils::getYongyouHero())
        if (strength(id) > strength(best)) best = id;
    MFUtils::setFightHero(best);
}

// Hires the best candidate he can pay for, of at least `minQuality`; the reward grant is the
// reveal's own.
bool recruit(int minQuality, Spent& spent) {
    const MFHeroConf* best = nullptr;
    for (int id : MFZhaomuBox::kCandidates) {
        const MFHeroConf* hero = MFHeroConfList::getInstance()->getHeroConfByID(id);
        if (!hero || MFUtils::getYongyouHero(id) || hero->m_pinzhi < minQuality) continue;
        if (hero->m_zhaomuValue > MFUtils::getZhuangshi() || hero->m_zhaomuValue < 0) continue;
        if (!best || hero->m_pinzhi > best->m_pinzhi) best = hero;
    }
    if (!best) return false;
    if (!engine::KeyValueStore::instance().transaction([&] {
            MFgetBox::grant(best->m_ID, 1, 0);
            MFUtils::addZhuangshi(-best->m_zhaomuValue);
        }))
        return false;
    ++spent.recruits;
    fightWithTheStrongest();
    return true;
}

// One lottery draw as the recruit panel makes it.
bool draw(Spent& spent) {
    if (MFUtils::getZhuangshi() < MFZhaomuBox::kDrawPrice) return false;
    engine::Random& random = engine::Random::instance();
    const std::vector<const MFChoujianConf*> heroes = MFZhaomuBox::pool(MFChoujianConf::kHeroPool);
    const bool item = random.lrand48() % 100 > MFZhaomuBox::kHeroChance || heroes.empty();
    const MFChoujianConf* prize = MFZhaomuBox::chooseByWeight(
        item ? MFZhaomuBox::pool(MFChoujianConf::kItemPool) : heroes, random.lrand48());
    if (!prize || !MFgetBox::canGrant(prize->m_awardConfId, prize->m_awardNum)) return false;
    if (!engine::KeyValueStore::instance().transaction([&] {
            MFgetBox::grant(prize->m_awardConfId, prize->m_awardNum, 0);
            MFUtils::addZhuangshi(-MFZhaomuBox::kDrawPrice);
        }))
        return false;
    ++spent.draws;
    fightWithTheStrongest();
    return true;
}

// Levels of the fighting hero, at most `most`, for bailey only or for either currency.
int buyLevels(int most, bool baileyOnly, Spent& spent) {
    const int hero = MFUtils::getFightHero();
    int bought = 0;
    while (bought < most) {
        const MFUpConf* band = MFJHUPBox::nextBand(hero);
        if (!band || (baileyOnly && band->m_coastType != 2)) break;
        const int held = band->m_coastType == 1 ? MFUtils::getZhuangshi() : MFUtils::getBeili();
        if (held < band->m_coastNum || !MFJHUPBox::takeStep(hero, MFJHUPBox::kUpgrade)) break;
        ++bought;
    }
    spent.upgrades += bought;
    return bought;
}

void evolveIfAffordable(Spent& spent) {
    const int hero = MFUtils::getFightHero();
    const int price = MFJHUPBox::evolutionPrice(MFUtils::getHeroPinzhi(hero));
    // Only once the level is at its cap: before that a level step is the cheaper strength.
    if (price <= 0 || MFJHUPBox::nextBand(hero) || MFUtils::getZhuangshi() < price) return;
    if (MFJHUPBox::takeStep(hero, MFJHUPBox::kEvolution)) ++spent.upgrades;
}

void claimStarAwards() {
    const int stars = MFUtils::getTotalStar();
    for (const auto& award : MFAwardConfList::getInstance()->all())
        if (!MFUtils::getLingqvById(award->m_ID) && award->m_requilyStar <= stars &&
            MFgetBox::canGrant(award->m_awardType, award->m_awardNum))
            MFgetBox::grant(award->m_awardType, award->m_awardNum, award->m_ID);
    fightWithTheStrongest();
}

// What the profile spends before a gate.
void spendBetweenGates(const std::string& profile, Spent& spent) {
    if (profile != "greedy") return;
    while (recruit(1, spent)) {
    }
    evolveIfAffordable(spent);
    buyLevels(1000, false, spent);
    draw(spent); // what is left over goes on one draw
}

// What the profile spends after a lost attempt.
void spendAfterLoss(const std::string& profile, Spent& spent) {
    if (profile == "upgrade-when-it-helps") {
        recruit(3, spent);
        evolveIfAffordable(spent);
        buyLevels(3, false, spent);
    } else if (profile == "saver") {
        recruit(3, spent);
        buyLevels(2, true, spent);
    } else if (profile == "greedy") {
        spendBetweenGates(profile, spent);
    }
}

} // namespace

CampaignRun runCampaign(const std::vector<const MFGateConf*>& gates, const CampaignSettings& settings) {
    CampaignRun run;
    Spent spent;
    for (const MFGateConf* gate : gates) {
        claimStarAwards();
        spendBetweenGates(settings.profile, spent);
        const int hero = MFUtils::getFightHero();
        CampaignRow stop{.gate = gate->m_ID,
                         .hero = hero,
                         .quality = MFUtils::getHeroPinzhi(hero),
                         .level = MFUtils::getHeroLv(hero),
                         .bailey = MFUtils::getBeili(),
                         .diamonds = MFUtils::getZhuangshi()};
        // His chances at this gate as he arrives.
        std::vector<Job> jobs;
        const battle::FightSetup fighters = fightersOf(*gate);
        for (int i = 0; i < settings.plays; ++i)
            jobs.push_back({gate, fighters, settings.play, settings.seed + static_cast<uint64_t>(i)});
        std::vector<PlayResult> plays = runJobs(jobs, settings.workers, false);
        const GateFigures figures = summarise(gate->m_ID, stop.level, plays);
        run.gates.push_back({figures, feasibilityOf(*gate, fighters.hero.attack), gate});
        run.levels.insert(run.levels.end(), plays.size(), stop.level);
        run.plays.insert(run.plays.end(), plays.begin(), plays.end());
        // Then he plays it himself, on seeds of his own.
        for (int attempt = 0; attempt < kMostAttempts && !stop.cleared; ++attempt) {
            ++stop.attempts;
            const uint64_t seed = settings.seed * 7919 + static_cast<uint64_t>(gate->m_ID) * 131 +
                                  static_cast<uint64_t>(attempt) + 1'000'000;
            PlaySettings mine = settings.play;
            mine.potions = MFUtils::getDaojuNum(6001);
            const PlayResult play = playGate(*gate, fightersOf(*gate), mine, seed);
            if (play.potions) MFUtils::addDaojuNum(6001, -play.potions);
            if (play.won) {
                engine::Random::instance().fixSeed(seed); // the reward's own draw
                const battle::GateResult result = battle::finishGate(
                    *gate, {.heroWon = true, .heroLife = play.heroLife, .heroMaxLife = play.heroMaxLife});
                engine::Random::instance().unfixSeed();
                stop.cleared = result.won();
                stop.stars = result.stars;
                stop.baileyEarned = result.bailey;
                stop.diamondsEarned = result.diamonds;
                break;
            }
            spendAfterLoss(settings.profile, spent);
        }
        stop.upgrades = spent.upgrades;
        stop.recruits = spent.recruits;
        stop.draws = spent.draws;
        run.stops.push_back(stop);
        if (settings.progress)
            std::fprintf(stderr, "\rcampaign: gate %d, level %d, %d attempts   ", gate->m_ID, stop.level,
                         stop.attempts);
    }
    if (settings.progress) std::fputc('\n', stderr);
    return run;
}

} // namespace sim
