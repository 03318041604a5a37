/*
 * Plays a hero's skill as movement, pictures and sounds on the battle layer; it changes no life
 * values. `play` runs the hero's own sequence, which calls `heroPlaySkill` at the moment of the
 * strike. That starts the effects of the hero's group and, for many groups, a delayed `delayBomb`
 * for the blast. Effects, shots and timers are nodes of the layer that remove themselves when
 * done. The hero, the boss and the layer are held by reference, and this object must outlive the
 * running actions, since their callbacks use it.
 */
#include "battle/HeroSkills.h"

#include "battle/MFHero.h"
#include "battle/fight/SkillTimings.h"
#include "platform/NWAudioManager.h"
#include "shell/FramesOrDelay.h"
#include "shell/MFChuangshu.h"
#include "shell/MFUtils.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Animate.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "engine/services/SpriteFrameCache.h"

using battle::SkillMove;
using battle::SkillSequence;

namespace {

constexpr const char* kBoxing = "music/attack_Boxing.mp3";
constexpr const char* kCisha = "music/music_attack_cisha.mp3";
constexpr const char* kDaotan = "music/music_skill_1007_daotan.mp3";
constexpr const char* kFire = "music/music_skill_1007_fire.mp3";
constexpr const char* kBomb1008 = "music/music_1008_bomb.mp3";

engine::Sprite* holder() {
    // Falls back to an empty sprite, so callers can use the result without a null check.
    if (engine::Sprite* point = MFUtils::create("onePoint", 2)) return point;
    return engine::Sprite::create();
}

void sound(const char* file, int times = 1) {
    // The repeats start together, with no gap between them; `soundHolders` is the one that spaces
    // sounds out.
    for (int i = 0; i < times; ++i)
        NWAudioManager::playEffect(file);
}

} // namespace

HeroSkills::HeroSkills(engine::Node& layer, MFHero& hero, MFHero& boss)
    : m_layer(layer), m_hero(hero), m_boss(boss) {}

std::vector<std::string> HeroSkills::sheetsOf(int heroId) {
    // These three go to every hero, as effects named after 1002 and 1007 are shared: groups 1003,
    // 1006 and 1009 use "skill_1002_bomb_", and 1016 uses "skill_1007_jiguang_". A hero without a
    // case below gets just these.
    std::vector<std::string> sheets{"skill_1002.plist", "skill_1007.plist", "skill_1008.plist"};
    switch (heroId) {
    case 1001:
    case 1010:
        // Both sheets, because the effects of group 1010 include the two "skill_1001_" ones.
        sheets.insert(sheets.end(), {"skill_1001.plist", "skill_1010.plist"});
        break;
    case 1003:
    case 1012:
        sheets.push_back("skill_1003.plist");
        break;
    case 1004:
    case 1013:
        sheets.insert(sheets.end(), {"skill_1004.plist", "skill_1004_dian.plist"});
        break;
    case 1009:
        sheets.push_back("skill_1009.plist");
        break;
    case 1016:
        sheets.push_back("skill_1016.plist");
        break;
    case 1018:
        sheets.insert(sheets.end(), {"skill_1018_1.plist", "skill_1018_2.plist"});
        break;
    default:
        break;
    }
    return sheets;
}

void HeroSkills::loadSheets(int heroId) {
    for (const std::string& sheet : sheetsOf(heroId))
        engine::SpriteFrameCache::instance().addSpriteFramesWithFile(sheet);
}

float HeroSkills::heroHeight() const {
    // The scaled height, as the figure stands on the layer.
    return m_hero.getContentSize().height * m_hero.getScaleY();
}

engine::Vec2 HeroSkills::heroCentre() const {
    const engine::Vec2 p = m_hero.getPosition();
    // Half the height is added because the figure's position is taken to be at its feet.
    return {p.x, p.y + heroHeight() / 2};
}

engine::Vec2 HeroSkills::bossCentre() const {
    const engine::Vec2 p = m_boss.getPosition();
    return {p.x, p.y + m_boss.getContentSize().height * m_boss.getScaleY() / 2};
}

// ---- the sequence on the hero ----

void HeroSkills::play(bool ultimate) {
    const int id = m_hero.getHeroId();
    const SkillSequence sequence = battle::skillSequenceOf(id, ultimate);
    // Leaves before `beginAttack`, so a hero without an animated sequence owes no `endAttack`.
    if (!sequence.animated()) return;
    loadSheets(id); // loaded after the battle's first frame, unless a skill comes sooner
    // Kept in a member because the effects, blasts and sounds that start later read it; it holds
    // until the next `play`.
    m_ultimate = ultimate;
    m_hero.beginAttack();
    m_hero.setTag(id);
    const engine::Vec2 s = m_hero.getPosition(), b = m_boss.getPosition();
    // The last point lies `leapEndGap` to the left of the boss: with the boss at x 500 and a gap
    // of 80, the leap ends at x 420. The first two points lift the path above both figures.
    const engine::BezierConfig leap{
        {s.x + 50, s.y + 100}, {b.x - 100, b.y + 70}, {b.x - sequence.leapEndGap, b.y}};
    // One shared step: each move places it where the hero strikes, so the effects start at that
    // point of the sequence and not when `play` is called.
    engine::FiniteTimeAction* effect = engine::CallFunc::create([this] { heroPlaySkill(); });
    engine::FiniteTimeAction* pause = engine::DelayTime::create(sequence.pause);
    // Last in each list of steps, so the hero counts as attacking until he is back in place and
    // opaque.
    engine::FiniteTimeAction* end =
        engine::CallFuncN::create([](engine::Node* node) { static_cast<MFHero*>(node)->endAttack(); });
    const auto opacity = static_cast<uint8_t>(sequence.opacity);
    std::vector<engine::FiniteTimeAction*> steps;
    switch (sequence.move) {
    case SkillMove::Stay:
        steps = {effect, pause, end};
        break;
    case SkillMove::Leap:
        // The hero fades to the sequence's opacity while leaping, and returns to the position
        // saved in `s` while fading back to 255. Without that second fade he would stay
        // translucent after the skill.
        steps = {engine::Spawn::create({engine::BezierTo::create(SkillSequence::kLeapTime, leap),
                                        engine::FadeTo::create(0.1f, opacity)}),
                 effect, pause,
                 engine::Spawn::create({engine::MoveTo::create(0.1f, s),
                                        engine::FadeTo::create(SkillSequence::kBackTime, 255)}),
                 end};
        break;
    case SkillMove::LongLeap:
        // The same path as the plain leap, but with no fading and its own time for the way back.
        steps = {engine::BezierTo::create(SkillSequence::kLeapTime, leap), effect, pause,
                 engine::MoveTo::create(SkillSequence::kLongBackTime, s), end};
        break;
    case SkillMove::Vanish:
        // The smoke starts at once, together with the fade-out. The effects then begin while the
        // hero is invisible, and the fade-in follows directly: this move does not use the
        // sequence's pause.
        vanish();
        steps = {engine::FadeTo::create(SkillSequence::kVanishOut, 0), effect,
                 engine::FadeTo::create(SkillSequence::kVanishIn, 255), end};
        break;
    case SkillMove::None:
        return;
    }
    m_hero.runAction(engine::Sequence::create(steps));
}

void HeroSkills::vanish() {
    const engine::Vec2 h = m_hero.getPosition();
    // The smoke hides the hero: it goes above the fighters and the other effects.
    effect("skill_room_", 0, 6, 0.1f, {h.x, h.y + heroHeight() / 2}, 4, 1018, 0, kZVanish);
}

// ---- effects by hero ----

void HeroSkills::heroPlaySkill() {
    const int id = m_hero.getHeroId();
    const engine::Vec2 h = m_hero.getPosition(), hc = heroCentre(), bc = bossCentre();
    // Where projectiles leave the hero: 70 to the right of his position, at half his height.
    const engine::Vec2 front{h.x + 70, hc.y};
    // Hero 1000 fires 50 shots as an ultimate and one otherwise. Hero 1009 gets here only without
    // the ultimate, so he fires one; his ultimate goes on to the switch.
    if (id == 1000 || (id == 1009 && !m_ultimate)) {
        fireShots(m_ultimate ? 50 : 1);
        return;
    }
    // Heroes of one group share their effects, so the cases below are group numbers and not hero
    // IDs.
    const int group = battle::skillGroupOf(id);
    switch (group) {
    case 1001:
        playSkillSound(1001);
        effect("skill_1001_shijie_", 0, 8, 0.1f, bc, 1.5f, 1001);
        effect("skill_1001_wange_", 0, 8, 0.1f, bc, 1.5f, 1001, 0.1f);
        break;
    case 1010:
        playSkillSound(1010);
        effect("skill_1010_fannao_", 0, 4, 0.05f, bc, 1.6f, 1010);
        effect("skill_1010_jizhong_", 0, 6, 0.1f, bc, 1.4f, 1010, 0.2f);
        effect("skill_1001_shijie_", 0, 8, 0.1f, bc, 1.5f, 1001);
        effect("skill_1001_wange_", 0, 8, 0.1f, bc, 1.5f, 1001, 0.1f);
        break;
    case 1002: {
        playSkillSound(1002);
        engine::Sprite* kick = picture("tui_1002.png", front, 1, 1002);
        // The kick flies and grows for 0.2 s, then fades for 0.2 s. The two effects after it wait
        // 0.1 s and 0.3 s, so they overlap its end.
        kick->runAction(engine::Sequence::create(
            {engine::Spawn::create({engine::MoveTo::create(0.2f, bc), engine::ScaleTo::create(0.2f, 1.6f)}),
             engine::FadeOut::create(0.2f), engine::RemoveSelf::create()}));
        effect("skill_1002_fengjiao_", 1, 8, 0.1f, bc, 1.4f, 1002, 0.1f);
        effect("skill_1002_taocan_", 0, 6, 0.1f, bc, 1.3f, 1002, 0.3f);
        break;
    }
    case 1003:
        playSkillSound(1003);
        fly("skill_1003_huoniao_", 0, 11, 0.05f, hc, bc, 0.5f, 1.2f, 1003);
        // Three bullets leave 0.1 s apart and spread to 25 below, level with and 25 above the
        // boss's centre.
        for (int i = 0; i < 3; ++i)
            fly("skill_1003_zidan_", 0, 2, 0.1f, front, {bc.x, bc.y + float(i - 1) * 25}, 0.3f, 1.2f, 1003,
                0.1f * float(i));
        // Timed to the last bullet, which leaves at 0.2 s and flies for 0.3 s.
        later(0.5f, [this] { delayBomb(1003); });
        break;
    case 1004:
        effect("skill_1004_yun_", 0, 18, 0.1f, {bc.x, bc.y + 140}, 1.2f, 1004);
        fly("skill_1004_qiu_", 0, 6, 0.1f, front, bc, 0.6f, 1.2f, 1004);
        // The delay equals the flight time of the ball above; change them together.
        later(0.6f, [this] { delayBomb(1004); });
        break;
    case 1005:
        sound("music/skill_1005_shen.mp3");
        picture("skill_1005_shou_1.png", {front.x, front.y + 20}, 1, 1005)
            ->runAction(
                engine::Sequence::create({engine::DelayTime::create(0.6f), engine::FadeOut::create(0.2f),
                                          engine::RemoveSelf::create()}));
        for (int i = 0; i < 3; ++i) {
            engine::Sprite* hand = picture("skill_1005_shou.png", front, 1, 1005);
            // Hidden until its turn, or the three hands would be seen waiting in front of the
            // hero.
            hand->setVisible(false);
            hand->runAction(
                engine::Sequence::create({engine::DelayTime::create(0.2f * float(i)), engine::Show::create(),
                                          engine::MoveTo::create(0.3f, {bc.x, bc.y + float(i - 1) * 30}),
                                          engine::RemoveSelf::create()}));
        }
        // The hands leave at 0, 0.2 and 0.4 s and fly for 0.3 s, so the blast begins as the second
        // one arrives.
        later(0.5f, [this] { delayBomb(1005); });
        break;
    case 1006:
        effect("s_ktmSlsaEF", 1, 6, 0.05f, bc, 1.5f, 1006);
        later(0.3f, [this] { delayBomb(1006); });
        break;
    case 1007:
        effect("skill_1007_penhuo_", 0, 6, 0.05f, front, 1, 1007);
        for (int i = 0; i < 3; ++i)
            fly("skill_1007_daodan_", 0, 4, 0.05f, front, {bc.x, bc.y + float(i - 1) * 30}, 0.35f, 1, 1007,
                0.1f * float(i));
        // Starts before the first missile has finished its flight of 0.35 s, so blast and missiles
        // overlap.
        later(0.3f, [this] { delayBomb(1007); });
        break;
    case 1008:
        sound("music/music_1008_yanwei.mp3");
        effect("skill_1008_huanquan_", 0, 9, 0.1f, bc, 1.4f, 1008);
        fly("skill_1008_yanwei_", 0, 8, 0.1f, front, bc, 0.5f, 1, 1008);
        later(0.4f, [this] { delayBomb(1008); });
        break;
    case 1009:
        effect("skill_1009_huoquan_", 0, 9, 0.12f, bc, 1.4f, 1009);
        // Called without a delay, as the blast of this group sets its own waits.
        delayBomb(1009);
        break;
    case 1016: {
        sound("music/skill_1016_jiguang.mp3");
        engine::Sprite* laser = effect("skill_1007_jiguang_", 5, 20, 0.07f, front, 1, 1016);
        // Anchored at the middle of its left edge, so the beam reaches from the hero towards the
        // boss and is not centred on the hero.
        laser->setAnchorPoint({0, 0.5f});
        effect("skill_1007_penhuo_", 0, 6, 0.05f, front, 1, 1016);
        later(0.5f, [this] { delayBomb(1016); });
        break;
    }
    case 1018:
        effect("skill_1548_", 2, 6, 0.1f, bc, 1.5f, 1018);
        effect("skill_1002_taocan_", 0, 6, 0.1f, bc, 1.3f, 1018, 0.1f);
        later(0.3f, [this] { delayBomb(1018); });
        break;
    default:
        break;
    }
}

void HeroSkills::delayBomb(int group) {
    // Read again here, since the boss may have moved since the skill began. The steps delayed
    // further below read it once more for the same reason.
    const engine::Vec2 bc = bossCentre();
    switch (group) {
    case 1003:
        if (m_ultimate) {
            sound(kDaotan);
            effect("skill_1007_bomb_", 0, 6, 0.1f, bc, 1.5f, 1003);
        } else {
            effect("skill_1002_bomb_", 0, 5, 0.1f, bc, 1.5f, 1003);
        }
        break;
    case 1004:
        if (m_ultimate) {
            // Three strikes 0.3 s apart, at 30 to the left of the boss's centre, on it and 30 to
            // the right, each with its own sound.
            for (int i = 0; i < 3; ++i)
                later(0.3f * float(i), [this, i] {
                    playSkillSound(1004);
                    const engine::Vec2 c = bossCentre();
                    effect("skill_1004_dian_", 0, 7, 0.1f, {c.x + float(i - 1) * 30, c.y + 60}, 1, 1004);
                });
        } else {
            sound("music/music_1004_feng.mp3", 3);
            effect("skill_1004_feng_", 0, 7, 0.1f, bc, 1.5f, 1004);
        }
        break;
    case 1005:
        if (m_ultimate) {
            sound(kBoxing, 2);
            playSkillSound(1005);
            effect("s_chuijimSsaEFA", 1, 8, 0.1f, bc, 1.4f, 1005);
        } else {
            // Five hands 0.1 s apart climb the boss in a zigzag: the first at 20 left and 40 below
            // his centre, the second at 20 right and 20 below, the last at 20 left and 40 above.
            for (int i = 0; i < 5; ++i)
                later(0.1f * float(i), [this, i] {
                    playSkillSound(1005);
                    const engine::Vec2 c = bossCentre();
                    picture("skill_1005_shou.png", {c.x + float(i % 2 ? 20 : -20), c.y + float(i - 2) * 20},
                            1.2f, 1005)
                        ->runAction(engine::Sequence::create(
                            {engine::ScaleTo::create(0.1f, 0.8f), engine::RemoveSelf::create()}));
                });
        }
        break;
    case 1006:
        if (m_ultimate) {
            sound(kFire, 3);
            effect("skill_1002_bomb_", 0, 5, 0.1f, bc, 1.6f, 1006);
        } else {
            sound(kBoxing);
            effect("s_chuijimSsaEFA", 1, 8, 0.1f, bc, 1.4f, 1006);
        }
        break;
    case 1007:
        playSkillSound(1007);
        if (m_ultimate)
            effect("skill_1007_bomb_", 0, 6, 0.1f, bc, 1.5f, 1007);
        else
            effect("skill_1007_huoyan_", 0, 9, 0.1f, bc, 1.3f, 1007);
        break;
    case 1008:
        // Without the ultimate, this group ends with the effects it has already started. The same
        // holds for 1016 and 1018 below.
        if (!m_ultimate) break;
        for (int i = 0; i < 2; ++i)
            later(0.3f * float(i), [this] {
                playSkillSound(1008);
                effect("skill_1008_huanquan_", 0, 9, 0.1f, bossCentre(), 1.8f, 1008);
            });
        break;
    case 1009:
        // The punches below sound at 0, 0.2, 0.4 and 0.6 s, the blast appears at 0.7 s and the
        // closing sound comes at 0.8 s.
        later(0.7f, [this] { effect("skill_1002_bomb_", 0, 5, 0.1f, bossCentre(), 1.8f, 1009); });
        for (int i = 0; i < 4; ++i)
            soundHolder(kBoxing, 0.2f * float(i));
        soundHolder("music/music_skill_1009_bisha.mp3", 0.8f, 2);
        break;
    case 1016:
        if (!m_ultimate) break;
        sound(kDaotan, 2);
        effect("skill_1007_bomb_", 0, 6, 0.1f, bc, 1.5f, 1016);
        break;
    case 1018:
        if (!m_ultimate) break;
        playSkillSound(1018);
        effect("skill_1018_ray_", 2, 4, 0.1f, {bc.x, bc.y + 60}, 1, 1018);
        break;
    default:
        break;
    }
}

void HeroSkills::fireShots(int count) {
    const bool ultimate = m_ultimate;
    const engine::Vec2 h = m_hero.getPosition(), hc = heroCentre(), b = m_boss.getPosition();
    auto& random = engine::Random::looks(); // the shots' paths only
    const float body = heroHeight();
    for (int i = 0; i < count; ++i) {
        // Shots leave 0.02 s apart, so the last of 50 starts at 0.98 s.
        const float wait = 0.02f * float(i);
        // Every second shot gets a flash at the hero, which makes 25 for a volley of 50.
        if (i % 2 == 0) effect("skill_1000_start_", 0, 6, 0.1f, {h.x + 60, hc.y + 10}, 1.13f, 1000, wait);
        engine::Sprite* shot = picture("skill_1000_1.png", {}, ultimate ? 0.45f : 0.85f, 1000, kZShot);
        // Anchored at the middle of its bottom edge and turned by 90 degrees, the upright picture
        // lies flat with its base at the node's position. Its scaled height thus becomes its
        // length to the right, which the target and the blast both count on.
        shot->setAnchorPoint({0.5f, 0});
        shot->setRotation(90);
        shot->setVisible(false);
        const long range = static_cast<long>(body * 0.4f);
        // Spreads an ultimate's shots over the upper body: a height of 200 gives a range of 80 and
        // an offset of 0 to 79. The test avoids a remainder by zero for a figure less than 2.5
        // high.
        const float upper = range > 0 ? float(random.lrand48() % range) : 0;
        const engine::Vec2 from =
            ultimate ? engine::Vec2{h.x + 100, h.y + body * 0.5f + upper} : engine::Vec2{h.x + 30, hc.y};
        shot->setPosition(from);
        const float length = shot->getContentSize().height * shot->getScaleY();
        // The length is subtracted because the node is the base of the shot and its tip should
        // hit. With the boss at x 500, a random 30 and a length of 60, the base stops at 420 and
        // the tip at 480.
        const float toX = b.x - 50 + float(random.lrand48() % 100) - length;
        // The blast must come before the removal, as it reads the position and size of the shot.
        shot->runAction(engine::Sequence::create({
            engine::DelayTime::create(wait),
            engine::Show::create(),
            engine::MoveTo::create(ultimate ? 0.3f : 0.15f, {toX, from.y}),
            engine::CallFuncN::create([this](engine::Node* node) { playSkill1000Bomb(node); }),
            engine::CallFunc::create([this] { playSkillSound(1000); }),
            engine::RemoveSelf::create(),
        }));
    }
}

void HeroSkills::playSkill1000Bomb(engine::Node* shot) {
    const float length = shot->getContentSize().height * shot->getScaleY();
    // Matches the lying shot set up in `fireShots`: the base plus the scaled height is the tip.
    const engine::Vec2 tip{shot->getPositionX() + length, shot->getPositionY()};
    // The single shot of hero 1000 gets the large blast; the volley, and the shot of hero 1009,
    // get the small one.
    const bool bigBlast = m_hero.getHeroId() == 1000 && !m_ultimate;
    effect("skill_1000_bomb_", 0, 5, 0.1f, tip, bigBlast ? 2.6f : 0.87f, 1000);
}

// ---- sounds ----

void HeroSkills::playSkillSound(int tag) {
    // Counts each call, whatever the tag, and is not reset here; the volley below uses it to thin
    // out its punches.
    ++m_soundCalls;
    // Comes before the switch, so for this hero the tag plays no part without the ultimate.
    if (m_hero.getHeroId() == 1000 && !m_ultimate) {
        sound(kBoxing);
        return;
    }
    const bool u = m_ultimate;
    switch (tag) {
    case 1000:
        // One shot in three is heard, so a volley of 50 gives 16 or 17 punches, depending on where
        // the count stood.
        if (m_soundCalls % 3 == 0) sound(kBoxing);
        break;
    case 1001:
        if (u)
            soundHolders(kCisha, 6, 0.2f);
        else
            soundHolder("music/music_skill_1001.mp3", 0);
        break;
    case 1002:
        if (u)
            soundHolder("music/music_skill_1002_2.mp3", 0);
        else
            soundHolders("music/music_skill_1002.mp3", 4, 0.2f);
        break;
    case 1003:
        soundHolder(u ? "music/music_1003_niaojiao.mp3" : kFire, 0);
        break;
    case 1004:
        if (u) sound("music/music_1004_ray.mp3");
        break;
    case 1005:
        sound(u ? kBomb1008 : kBoxing);
        break;
    case 1007:
        if (u)
            soundHolder(kDaotan, 0);
        else
            soundHolders(kFire, 4, 0.2f);
        break;
    case 1008:
        if (u) sound(kBomb1008);
        break;
    case 1010:
        if (u) sound(kCisha);
        break;
    default:
        break;
    }
}

void HeroSkills::soundHolder(const char* file, float delay, int times) {
    MFChuangshu* cue = MFChuangshu::create();
    if (!cue) return;
    // Sound and repeat count are set before `start`, and the cue joins the layer first, so a
    // delayed sound has a node to live on.
    cue->setSoundName(file);
    cue->setRepeatCount(times);
    m_layer.addChild(cue);
    cue->start(delay);
}

void HeroSkills::soundHolders(const char* file, int count, float gap) {
    // The first sound has no delay: four with a gap of 0.2 s come at 0, 0.2, 0.4 and 0.6 s.
    for (int i = 0; i < count; ++i)
        soundHolder(file, gap * float(i));
}

// ---- effect holders ----

engine::Sprite* HeroSkills::effect(const char* prefix, int first, int count, float delay, engine::Vec2 at,
                                   float scale, int tag, float wait, int z) {
    engine::Sprite* node = holder();
    node->setScale(scale);
    node->setPosition(at);
    m_layer.addChild(node, z, tag);
    std::vector<engine::FiniteTimeAction*> steps;
    // A waiting effect is already on the layer, so it is hidden until its delay is over.
    if (wait > 0) {
        node->setVisible(false);
        steps = {engine::DelayTime::create(wait), engine::Show::create()};
    }
    steps.push_back(framesOrDelay(prefix, first, count, delay));
    // Ends the node with its last frame. The returned pointer is therefore for immediate setup,
    // such as the anchor of the laser, and is not to be kept.
    steps.push_back(engine::RemoveSelf::create());
    node->runAction(engine::Sequence::create(steps));
    return node;
}

engine::Sprite* HeroSkills::picture(const char* frame, engine::Vec2 at, float scale, int tag, int z) {
    engine::Sprite* node = engine::Sprite::createWithSpriteFrameName(frame);
    // A missing frame gives an empty sprite, so callers can chain `runAction` directly. Unlike
    // `effect`, nothing here removes the node: the caller's actions must end with `RemoveSelf`.
    if (!node) node = engine::Sprite::create();
    node->setScale(scale);
    node->setPosition(at);
    m_layer.addChild(node, z, tag);
    return node;
}

void HeroSkills::fly(const char* prefix, int first, int count, float delay, engine::Vec2 from,
                     engine::Vec2 to, float time, float scale, int tag, float wait) {
    engine::Sprite* node = holder();
    node->setScale(scale);
    node->setPosition(from);
    node->setVisible(wait <= 0);
    m_layer.addChild(node, kZEffect, tag);
    // Flight and frames run side by side, and the step lasts as long as the longer of them: frames
    // that outlast the flight finish playing at `to` before the node goes.
    node->runAction(engine::Sequence::create({
        engine::DelayTime::create(wait),
        engine::Show::create(),
        engine::Spawn::create({engine::MoveTo::create(time, to), framesOrDelay(prefix, first, count, delay)}),
        engine::RemoveSelf::create(),
    }));
}

void HeroSkills::later(float delay, std::function<void()> call) {
    // An empty sprite carries the wait as an action, so the pending call lives on the layer like
    // the effects. The calls passed in use this object, which must still exist when they run.
    engine::Sprite* timer = engine::Sprite::create();
    m_layer.addChild(timer);
    timer->runAction(
        engine::Sequence::create({engine::DelayTime::create(delay), engine::CallFunc::create(std::move(call)),
                                  engine::RemoveSelf::create()}));
}
