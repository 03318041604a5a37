#include "Campaign.h"

#include "Hero.h"

#include "battle/BattleHud.h"
#include "battle/GateEnd.h"
#include "data/MFAwardConf.h"
#include "data/MFAwardConfList.h"
#include "data/MFChoujianConf.h"
#include "data/MFGateConf.h"
#include "data/MFGateConfList.h"
#include "data/MFHeroConf.h"
#include "data/MFHeroConfList.h"
#include "data/MFUpConf.h"
#include "panels/MFJHUPBox.h"
#include "panels/MFZhaomuBox.h"
#include "panels/MFgetBox.h"
#include "shell/MFUtils.h"
#include "state/MFUserData.h"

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

// Strength of a hero at `level`: attack times life.
double strengthAt(const MFHeroConf& hero, int level) {
    return static_cast<double>(hero.attackAtLevel(level)) * hero.lifeAtLevel(level);
}

// Strength of a hero as he stands: attack times life at his saved level.
double strength(int heroId) {
    const MFHeroConf* hero = MFHeroConfList::getInstance()->getHeroConfByID(heroId);
    if (!hero) return 0;
    return strengthAt(*hero, MFUtils::getHeroLv(heroId));
}

// The hero the player raises: the owned hero who would be strongest at his fighter's level (the
// fighter among equals). A recruit joins at level 1, as the game grants him, and fights once
// the levels bought for him make him the strongest.
int trainee() {
    const int fighter = MFUtils::getFightHero();
    const int level = MFUtils::getHeroLv(fighter);
    int best = fighter;
    double bestStrength = 0;
    for (int id : MFUtils::getYongyouHero()) {
        const MFHeroConf* hero = MFHeroConfList::getInstance()->getHeroConfByID(id);
        const double at = hero ? strengthAt(*hero, level) : 0;
        if (at > bestStrength || (at == bestStrength && id == fighter)) best = id, bestStrength = at;
    }
    return best;
}

// The strongest owned hero fights.
void fightWithTheStrongest() {
    int best = MFUtils::getFightHero();
    for (int id : MFUtils::getYongyouHero())
        if (strength(id) > strength(best)) best = id;
    MFUtils::setFightHero(best);
}

// Hires the best candidate he can pay for, of at least `minQuality` and a better quality than the
// hero he raises, who would be stronger than that hero at his level (he joins at level 1 and is levelled up
// from there); the reward grant is the reveal's own.
bool recruit(int minQuality, Spent& spent) {
    const MFHeroConf* best = nullptr;
    const int raised = trainee();
    const MFHeroConf* raisedConf = MFHeroConfList::getInstance()->getHeroConfByID(raised);
    const int level = MFUtils::getHeroLv(raised);
    for (int id : MFZhaomuBox::kCandidates) {
        const MFHeroConf* hero = MFHeroConfList::getInstance()->getHeroConfByID(id);
        // A better quality than the one he raises, not a twin of it who would start again at level 1.
        if (!hero || MFUtils::getYongyouHero(id) || hero->m_pinzhi < minQuality) continue;
        if (hero->m_pinzhi <= MFUtils::getHeroPinzhi(raised)) continue;
        if (hero->m_zhaomuValue > MFUtils::getZhuangshi() || hero->m_zhaomuValue < 0) continue;
        if (raisedConf && strengthAt(*hero, level) <= strengthAt(*raisedConf, level)) continue;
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

// Levels of `hero`, at most `most`, for bailey only or for either currency, keeping `keep` of
// what he holds.
int buyLevels(int hero, int most, bool baileyOnly, Spent& spent, int keep = 0) {
    int bought = 0;
    while (bought < most) {
        const MFUpConf* band = MFJHUPBox::nextBand(hero);
        if (!band || (baileyOnly && band->m_coastType != 2)) break;
        const int held = band->m_coastType == 1 ? MFUtils::getZhuangshi() : MFUtils::getBeili();
        if (held < band->m_coastNum + keep || !MFJHUPBox::takeStep(hero, MFJHUPBox::kUpgrade)) break;
        ++bought;
    }
    spent.upgrades += bought;
    fightWithTheStrongest();
    return bought;
}

bool evolveIfAffordable(int hero, Spent& spent) {
    const int price = MFJHUPBox::evolutionPrice(MFUtils::getHeroPinzhi(hero));
    // Only once the level is at its cap: before that a level step is the cheaper strength.
    if (price <= 0 || MFJHUPBox::nextBand(hero) || MFUtils::getZhuangshi() < price) return false;
    if (!MFJHUPBox::takeStep(hero, MFJHUPBox::kEvolution)) return false;
    ++spent.upgrades;
    return true;
}

void claimStarAwards() {
    const int stars = MFUtils::getTotalStar();
    for (const auto& award : MFAwardConfList::getInstance()->all())
        if (!MFUtils::getLingqvById(award->m_ID) && award->m_requilyStar <= stars &&
            MFgetBox::canGrant(award->m_awardType, award->m_awardNum))
            MFgetBox::grant(award->m_awardType, award->m_awardNum, award->m_ID);
    fightWithTheStrongest();
}

// What `hero`'s next level costs in bailey; 0 when bailey cannot pay it (he is capped, or his
// levels cost diamonds).
int baileyPerLevel(int hero) {
    const MFUpConf* band = MFJHUPBox::nextBand(hero);
    return band && band->m_coastType == 2 ? band->m_coastNum : 0;
}

// A careful player raises a recruit who is not yet his fighter with the bailey he can spare: up to
// his fighter's level, keeping what `keepLevels` of the fighter's next levels cost for the gates
// ahead; bailey his fighter cannot use (capped, or levels paid in diamonds) all goes to the recruit.
void raiseRecruit(int keepLevels, Spent& spent) {
    const int fighter = MFUtils::getFightHero();
    const int raised = trainee();
    if (raised == fighter) return;
    buyLevels(raised, MFUtils::getHeroLv(fighter) - MFUtils::getHeroLv(raised), true, spent,
              keepLevels * baileyPerLevel(fighter));
}

// A careful player keeps bailey for kHoardLevels of his fighter's next levels, for the fights he
// will lose; what he holds beyond that he spends on levels rather than sit on it.
void spendThePile(Spent& spent) {
    constexpr int kHoardLevels = 10;
    const int fighter = MFUtils::getFightHero();
    if (const int price = baileyPerLevel(fighter))
        buyLevels(fighter, 1000, true, spent, kHoardLevels * price);
}

// The careful player hires a better recruit of quality 3 up only while bailey alone can raise him
// to his fighter's level: past that, a recruit starting at level 1 takes the diamonds and bailey
// his fighter needs and does not catch up before the sea ends.
bool recruitWhileBaileyRaisesHim(Spent& spent) {
    for (int step = 2; step <= MFUtils::getHeroLv(MFUtils::getFightHero()); ++step) {
        const MFUpConf* band = MFUtils::getUpConfByLv(step);
        if (!band || band->m_coastType != 2) return false;
    }
    return recruit(3, spent);
}

// What the profile spends before a gate: the careful player hires a recruit as soon as he holds
// the diamonds (a crewman that much stronger is not left waiting for a lost fight), raises his
// recruit and spends his pile; the greedy one buys strength first for the hero he raises (an
// evolution once the level is capped, then every level), then a recruit of a better quality, and
// draws the lottery only with what two evolutions would not need.
void spendBetweenGates(const std::string& profile, Spent& spent) {
    if (profile == "upgrade-when-it-helps") {
        recruitWhileBaileyRaisesHim(spent);
        raiseRecruit(5, spent);
        spendThePile(spent);
        return;
    }
    if (profile != "greedy") return;
    evolveIfAffordable(trainee(), spent);
    buyLevels(trainee(), 1000, false, spent);
    recruit(MFUtils::getHeroPinzhi(trainee()) + 1, spent);
    const int reserve = 2 * MFJHUPBox::evolutionPrice(MFUtils::getHeroPinzhi(trainee()));
    if (MFUtils::getZhuangshi() >= MFZhaomuBox::kDrawPrice + reserve) draw(spent);
}

// What the profile spends after a lost attempt. The careful player sees no win rate, only the
// fight he lost: then an evolution once his level is capped, a better recruit he can pay for
// (while bailey alone raises him), all the bailey a recruit not yet fighting needs to take over (a
// recruit's first levels cost far less than his fighter's next ones), and kLevelsAfterLoss levels
// for the hero who fights.
void spendAfterLoss(const std::string& profile, Spent& spent) {
    if (profile == "upgrade-when-it-helps") {
        constexpr int kLevelsAfterLoss = 2;
        evolveIfAffordable(MFUtils::getFightHero(), spent);
        recruitWhileBaileyRaisesHim(spent);
        raiseRecruit(0, spent);
        buyLevels(MFUtils::getFightHero(), kLevelsAfterLoss, false, spent);
    } else if (profile == "saver") {
        recruit(3, spent);
        buyLevels(MFUtils::getFightHero(), 2, true, spent);
    } else if (profile == "greedy") {
        spendBetweenGates(profile, spent);
    }
}

// How he plays now: with the potions he holds when his profile uses them.
PlaySettings asHeStands(const CampaignSettings& settings) {
    PlaySettings mine = settings.play;
    if (mine.items == ItemPolicy::Potion) mine.potions = MFUtils::getDaojuNum(BattleHud::kLifeItem);
    return mine;
}

// The player's own time, his fights and his waits, on which the game's power tick runs as it
// would while he plays: one tick every ten seconds.
class PlayerTime {
  public:
    PlayerTime() { MFUserData::getInstance(); } // the start of the run, as the loading screen makes it
    void pass(double seconds) {
        m_seconds += seconds;
        for (m_untilTick -= seconds; m_untilTick <= 0; m_untilTick += MFUserData::kTickInterval)
            MFUserData::getInstance()->changeTime(0);
    }
    // Waits until a mission gate can be entered (power left); returns the seconds waited.
    double waitForPower() {
        // The tick refills an empty power, so a day is far beyond any wait the game can ask.
        constexpr double kLongestWait = 24 * 3600;
        double waited = 0;
        while (MFUtils::getAixing() <= 0 && waited < kLongestWait) {
            const double untilTick = m_untilTick; // to the next tick
            pass(untilTick);
            waited += untilTick;
        }
        if (MFUtils::getAixing() <= 0) std::fprintf(stderr, "campaign: no power after a day's wait\n");
        return waited;
    }
    double seconds() const { return m_seconds; }

  private:
    double m_seconds = 0;
    double m_untilTick = MFUserData::kTickInterval;
};

// One play of `gate` by the player himself, on a seed of his own: a mission gate waits for power
// to enter, and a win ends through the game's own gate end, which grants what a win of it grants
// (a replayed mission gate pays its rewards again; a sea gate pays only once).
struct Attempt {
    bool won = false;
    battle::GateResult result;
};
Attempt attempt(const MFGateConf& gate, const CampaignSettings& settings, uint64_t seed, PlayerTime& time,
                CampaignRow& stop) {
    if (gate.m_gateType != MFGateConf::kAdventureGate) stop.waited += time.waitForPower();
    const PlayResult play = playGate(gate, fightersOf(gate), asHeStands(settings), seed);
    time.pass(play.seconds);
    if (play.potions) MFUtils::addDaojuNum(BattleHud::kLifeItem, -play.potions);
    if (!play.won) return {};
    engine::Random::instance().fixSeed(seed); // the reward's own draw
    const battle::GateResult result = battle::finishGate(
        gate, {.heroWon = true, .heroLife = play.heroLife, .heroMaxLife = play.heroMaxLife});
    engine::Random::instance().unfixSeed();
    return {result.won(), result};
}

// What the fighter's next step costs and in which currency: a level, else the evolution at his
// cap; nothing once he has neither.
struct Step {
    bool diamonds = false;
    int price = 0;
};
Step nextStep(int hero) {
    if (const MFUpConf* band = MFJHUPBox::nextBand(hero)) return {band->m_coastType == 1, band->m_coastNum};
    return {true, MFJHUPBox::evolutionPrice(MFUtils::getHeroPinzhi(hero))};
}

int held(const Step& step) {
    return step.diamonds ? MFUtils::getZhuangshi() : MFUtils::getBeili();
}

// The mission gate he has won that pays most of what he is short of; null before any win.
const MFGateConf* bestPayingWonGate(const Step& step) {
    const MFGateConf* best = nullptr;
    const auto pay = [&](const MFGateConf& gate) {
        return step.diamonds ? gate.m_addZhuanshi : gate.m_addBeili;
    };
    for (const auto& [id, gate] : MFGateConfList::getInstance()->all())
        if (gate->m_gateType != MFGateConf::kAdventureGate && MFUtils::getGateStar(id) > 0 &&
            (!best || pay(*gate) > pay(*best)))
            best = gate.get();
    return best;
}

// A player who lost and could buy nothing goes back to a gate he has won for the coin his
// fighter's next step needs, while he is within kMostReplays at this gate; returns whether he
// can pay that step now.
bool replayForCoin(const CampaignSettings& settings, PlayerTime& time, CampaignRow& stop) {
    const Step step = nextStep(MFUtils::getFightHero());
    const MFGateConf* gate = step.price > 0 ? bestPayingWonGate(step) : nullptr;
    if (!gate) return false;
    while (held(step) < step.price && stop.replays < kMostReplays) {
        const uint64_t seed = settings.seed * 7919 + static_cast<uint64_t>(stop.gate) * 131 +
                              static_cast<uint64_t>(stop.replays) + 2'000'000;
        ++stop.replays;
        attempt(*gate, settings, seed, time, stop);
    }
    return held(step) >= step.price;
}

} // namespace

CampaignRun runCampaign(const std::vector<const MFGateConf*>& gates, const CampaignSettings& settings) {
    CampaignRun run;
    Spent spent;
    PlayerTime time;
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
        const PlaySettings asHeArrives = asHeStands(settings);
        for (int i = 0; i < settings.plays; ++i)
            jobs.push_back({gate, fighters, asHeArrives, settings.seed + static_cast<uint64_t>(i)});
        std::vector<PlayResult> plays = runJobs(jobs, settings.workers, false);
        const GateFigures figures = summarise(gate->m_ID, stop.level, plays);
        run.gates.push_back({figures, feasibilityOf(*gate, fighters.hero.attack), gate});
        run.levels.insert(run.levels.end(), plays.size(), stop.level);
        run.plays.insert(run.plays.end(), plays.begin(), plays.end());
        // Then he plays it himself, on seeds of his own.
        for (int attempted = 0; attempted < kMostAttempts && !stop.cleared; ++attempted) {
            ++stop.attempts;
            const uint64_t seed = settings.seed * 7919 + static_cast<uint64_t>(gate->m_ID) * 131 +
                                  static_cast<uint64_t>(attempted) + 1'000'000;
            const Attempt mine = attempt(*gate, settings, seed, time, stop);
            if (mine.won) {
                stop.cleared = true;
                stop.stars = mine.result.stars;
                stop.baileyEarned = mine.result.bailey;
                stop.diamondsEarned = mine.result.diamonds;
                break;
            }
            const Spent before = spent;
            spendAfterLoss(settings.profile, spent);
            const bool boughtNothing = spent.upgrades == before.upgrades &&
                                       spent.recruits == before.recruits && spent.draws == before.draws;
            // Stuck: he earns the coin elsewhere, then spends it as after the loss.
            if (boughtNothing && settings.profile != "player" && replayForCoin(settings, time, stop))
                spendAfterLoss(settings.profile, spent);
        }
        stop.upgrades = spent.upgrades;
        stop.recruits = spent.recruits;
        stop.draws = spent.draws;
        stop.power = MFUtils::getAixing();
        stop.potions = MFUtils::getDaojuNum(BattleHud::kLifeItem);
        stop.playedSeconds = time.seconds();
        run.stops.push_back(stop);
        if (settings.progress)
            std::fprintf(stderr, "\rcampaign: gate %d, level %d, %d attempts, %d replays   ", gate->m_ID,
                         stop.level, stop.attempts, stop.replays);
    }
    if (settings.progress) std::fputc('\n', stderr);
    return run;
}

} // namespace sim
