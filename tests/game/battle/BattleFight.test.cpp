/*
 * Plays whole battles through the main layer and checks that what the fight model decides matches
 * what the player sees and hears: figures, shadows, life labels, floating numbers and sounds. A
 * test sets the gate and the hero first, then calls open(), then lets frames pass. Blows come
 * either from moves on the board or from calls on the model followed by playSessionEvents(), which
 * lets the layer act out the result. Timing is counted in frames of 1/60 s, so many numbers sit
 * just before and just after a moment that matters. Tests that open several battles purge the
 * director between them.
 */
#include "game/battle/BattleSupport.h"

#include "battle/BattleFight.h"
#include "battle/BattleHud.h"
#include "battle/MFHero.h"
#include "battle/fight/SkillTimings.h"
#include "shell/MFButton.h"
#include "shell/MFLabelTTF.h"
#include "shell/MFUtils.h"
#include "shell/NBLayerStack.h"

#include "engine/render/DrawList.h"
#include "engine/runtime/Director.h"
#include "engine/scene/LabelAtlas.h"
#include "engine/services/ImageLoader.h"
#include "engine/services/NotificationCenter.h"
#include "engine/services/SpriteFrameCache.h"

#include <algorithm>

using namespace battletest;

namespace {

// kLineBoard with a skill tile at the bottom right (its last cell).
const std::string kSkillBoard = kLineBoard.substr(0, kLineBoard.find_last_not_of("\n")) + "S\n";

// fight() and model() go through `layer` on each call, so they follow it when a test opens another
// battle. References taken from them belong to one battle and must not be used after a purge.
class BattleFightTest : public BattleTest {
  protected:
    // The guide stays up until the test posts "GAME_CONTINUE", as if the player had tapped it
    // (the recording double opens nothing).

    BattleFight& fight() { return layer->fight(); }
    const battle::FightModel& model() { return layer->fight().model(); }
    // Half of the height beyond 960: 0 on a 640 x 960 design, 88.89 on one 1137.78 high. The
    // figures' resting height is measured from it.
    float top() const { return (director.winSize().height - 960) * 0.5f; }

    // The life label standing at x (122 the hero's, 507 the boss's).
    MFLabelTTF* label(float x) const {
        // The position is compared exactly, so a label moved by even a fraction is not found and
        // the caller gets null.
        for (engine::Node* child : layer->getChildren())
            if (auto* text = dynamic_cast<MFLabelTTF*>(child); text && text->getPositionX() == x) return text;
        return nullptr;
    }
    // The model's life may fall below zero while the label stops at 0: a life of -16 out of 20
    // reads "0/20".
    std::string lifeText(const battle::Fighter& f) const {
        return std::to_string(std::max(f.life, 0)) + "/" + std::to_string(f.maxLife);
    }
    // Looks at direct children of the layer only, and takes each LabelAtlas among them for a
    // floating number. Another LabelAtlas put straight on the layer would be counted too.
    int floatingNumbers() const {
        return static_cast<int>(
            std::count_if(layer->getChildren().begin(), layer->getChildren().end(),
                          [](engine::Node* n) { return dynamic_cast<engine::LabelAtlas*>(n); }));
    }
    // Effect nodes of the hero's skills still on the layer (tagged with a hero group).
    int skillEffects() const {
        return static_cast<int>(
            std::count_if(layer->getChildren().begin(), layer->getChildren().end(), [](engine::Node* n) {
                // The figures are children of the same layer, so an MFHero is left out even if its
                // tag falls in the range.
                return n->getTag() >= 1000 && n->getTag() <= 1019 && !dynamic_cast<MFHero*>(n);
            }));
    }
    // At rest means more than standing in place: turned upright, fully opaque, done attacking and
    // with the shadow back. The ASSERT leaves only this helper, so the calling test goes on after
    // it fails.
    void expectAtRest(MFHero* figure, float x) {
        EXPECT_NEAR(figure->getPositionX(), x, 0.01f);
        EXPECT_NEAR(figure->getPositionY(), top() + 725, 0.01f);
        EXPECT_EQ(figure->getRotation(), 0);
        EXPECT_EQ(figure->getOpacity(), 255);
        EXPECT_FALSE(figure->isAttacking());
        ASSERT_NE(figure->getShadow(), nullptr);
        EXPECT_TRUE(figure->getShadow()->isVisible());
    }
    // Sets the hero as owned and as the one to fight. It has to come before open(), because the
    // figure and its values are made for the hero chosen by then.
    void fightAs(int heroId) {
        MFUtils::setyongyouHero(heroId);
        MFUtils::setFightHero(heroId);
    }
};

TEST_F(BattleFightTest, FightersTakeTheirPlacesWithFullLives) {
    open(kLineBoard);
    MFHero* hero = fight().hero();
    MFHero* boss = fight().boss();
    ASSERT_NE(hero, nullptr);
    ASSERT_NE(boss, nullptr);
    EXPECT_EQ(hero->getParent(), layer);
    EXPECT_EQ(hero->getZOrder(), gameMainLayer::kZFighters);
    EXPECT_EQ(boss->getZOrder(), gameMainLayer::kZFighters);
    EXPECT_EQ(hero->getAnchorPoint(), engine::Vec2(0.5f, 0));
    EXPECT_EQ(hero->getHeroId(), MFUtils::getFightHero());
    EXPECT_EQ(boss->getHeroId(), 1020);
    expectAtRest(hero, 122);
    expectAtRest(boss, 520);
    EXPECT_GT(hero->numberOfRunningActions(), 0u) << "breathing";
    EXPECT_EQ(model().boss().life, 100000);
    ASSERT_NE(label(122), nullptr);
    // The boss's label is centred on 507 although the boss stands at 520, so the two numbers are
    // not interchangeable.
    ASSERT_NE(label(507), nullptr);
    EXPECT_EQ(label(122)->getString(), lifeText(model().hero()));
    EXPECT_EQ(label(507)->getString(), "100000/100000");
}

// The batch of the frame's draw list that holds every corner of `figure`'s shadow where the shadow
// of a figure standing on its bottom centre falls: centred on the figure's place, scaled with it.
// -1 when no batch does.
int shadowBatch(const MFHero& figure) {
    const engine::Sprite& shadow = *figure.getShadow();
    // Half sizes, taken with the figure's current scale: a breathing or enlarged figure must have
    // a shadow of the same proportion, or no corner will match.
    const float w = shadow.getContentSize().width * figure.getScaleX() / 2;
    const float h = shadow.getContentSize().height * figure.getScaleY() / 2;
    const engine::Vec2 at = figure.getPosition();
    const engine::DrawList& list = engine::Director::instance().drawList();
    // Gives the vertex behind a position in the index order. A list of quads alone has six indices
    // for four vertices, so they are computed: position 8 lies in quad 8 / 6 = 1, whose vertices
    // start at 4, and is its corner kQuadCorners[2]. Other lists store their indices.
    const auto vertex = [&](std::size_t at) {
        return list.quadsOnly() ? at / 6 * 4 + engine::kQuadCorners[at % 6] : list.indices()[at];
    };
    for (std::size_t b = 0; b < list.batches().size(); ++b) {
        const engine::DrawBatch& batch = list.batches()[b];
        int corners = 0;
        for (const engine::Vec2 corner :
             {engine::Vec2{at.x - w, at.y - h}, engine::Vec2{at.x + w, at.y - h},
              engine::Vec2{at.x - w, at.y + h}, engine::Vec2{at.x + w, at.y + h}}) {
            // Searches only this batch's index range. The break makes a corner count once, even
            // though the two triangles of a quad share vertices; otherwise repeated hits on one
            // corner could stand in for a missing one.
            for (std::size_t i = batch.firstIndex; i < batch.firstIndex + batch.indexCount; ++i) {
                const engine::Vertex& v = list.vertices()[vertex(i)];
                if (std::abs(v.x - corner.x) < 0.01f && std::abs(v.y - corner.y) < 0.01f) {
                    ++corners;
                    break;
                }
            }
        }
        if (corners == 4) return static_cast<int>(b);
    }
    return -1;
}

// The batch that draws `figure`'s own picture.
int figureBatch(const MFHero& figure) {
    // Finds the first batch with the figure's texture. When both figures share a sheet, both calls
    // give the same index, which is why callers accept a difference of 0 as well as 1.
    const auto& batches = engine::Director::instance().drawList().batches();
    const auto found = std::find_if(batches.begin(), batches.end(), [&](const engine::DrawBatch& b) {
        return b.texture == figure.getTexture();
    });
    return found == batches.end() ? -1 : static_cast<int>(found - batches.begin());
}

// Both shadows are drawn before both figures, so the two figures are two draws in a row, and each
// shadow still goes where its figure goes: moved, breathing, hidden while it strikes.
TEST_F(BattleFightTest, ShadowsFollowTheirFiguresAndAreDrawnBeforeBoth) {
    open(kLineBoard);
    frames(30); // breathing: the figures' scale is not the one they were made with
    MFHero& hero = *fight().hero();
    MFHero& boss = *fight().boss();
    // Makes sure breathing has really changed the scale; at the base scale a shadow that ignores
    // the figure's scale would pass unnoticed.
    ASSERT_NE(hero.getScaleX(), hero.getBaseScale());
    const int heroAt = figureBatch(hero), bossAt = figureBatch(boss);
    ASSERT_GE(heroAt, 0);
    EXPECT_TRUE(bossAt == heroAt || bossAt == heroAt + 1) << "something is drawn between the two figures";
    for (const MFHero* figure : {&hero, &boss}) {
        const int shadow = shadowBatch(*figure);
        EXPECT_GE(shadow, 0) << figure->getHeroId() << "'s shadow is not under it";
        EXPECT_LT(shadow, heroAt) << figure->getHeroId() << "'s shadow is drawn over a figure";
    }

    // Where the hero's leap ends, over the boss's shadow.
    hero.stopAllActions();
    hero.setPosition(boss.getPositionX() - 150, boss.getPositionY());
    frames(1);
    EXPECT_LE(figureBatch(boss) - figureBatch(hero), 1);
    EXPECT_LT(shadowBatch(boss), figureBatch(hero)) << "the boss's shadow is drawn over the hero";

    boss.stopAllActions();
    boss.setPosition(400, boss.getPositionY() + 20);
    boss.setScale(1.25f);
    frames(1);
    // shadowBatch() works out the corners from the new place and scale, so a shadow left at the
    // old pose or size gives -1 here.
    EXPECT_GE(shadowBatch(boss), 0) << "the shadow stayed behind";
    boss.setVisible(false);
    frames(1);
    EXPECT_EQ(shadowBatch(boss), -1) << "a hidden figure's shadow shows";
    boss.setVisible(true);
    boss.beginAttack();
    frames(1);
    EXPECT_EQ(shadowBatch(boss), -1) << "the shadow shows during the strike";
    EXPECT_GE(shadowBatch(hero), 0);
}

// The two figures are one draw from one texture that shows each picture as its own file did, edge
// repeated around it; when the battle goes, the pictures are their files again.
TEST_F(BattleFightTest, BothFiguresDrawFromOneSheetThatShowsTheirOwnPictures) {
    open(kLineBoard);
    frames(2);
    MFHero& hero = *fight().hero();
    MFHero& boss = *fight().boss();
    ASSERT_EQ(hero.getTexture(), boss.getTexture());
    const auto& batches = director.drawList().batches();
    // One shared texture is not enough: anything drawn between the figures would still split them
    // into two batches.
    EXPECT_EQ(std::count_if(batches.begin(), batches.end(),
                            [&](const engine::DrawBatch& b) { return b.texture == hero.getTexture(); }),
              1);

    const engine::Texture2D& sheet = *hero.getTexture();
    const std::vector<uint8_t>& pixels = sheet.pixels();
    ASSERT_EQ(pixels.size(), size_t(sheet.pixelsWide()) * sheet.pixelsHigh() * 4);
    for (const MFHero* figure : {&hero, &boss}) {
        SCOPED_TRACE(figure->getHeroId());
        const std::optional<engine::Image> own = engine::loadImage(MFHero::pictureOf(figure->getHeroId()));
        ASSERT_TRUE(own);
        // The picture's place within the sheet, in pixels. Its size must equal the file's, or the
        // comparison below would pair up the wrong pixels.
        const engine::Rect rect = figure->getSpriteFrame()->rectInPixels();
        ASSERT_EQ(rect.size, engine::Size(float(own->width), float(own->height)));
        int wrong = 0;
        // One pixel around the picture too: what sampling at its edge reads.
        for (int y = -1; y <= own->height; ++y) {
            for (int x = -1; x <= own->width; ++x) {
                const int sx = int(rect.minX()) + x, sy = int(rect.minY()) + y;
                // Since the loops run one pixel beyond each side, this also demands that the sheet
                // has room for that border: a picture flush with the sheet's edge fails.
                ASSERT_TRUE(sx >= 0 && sy >= 0 && sx < sheet.pixelsWide() && sy < sheet.pixelsHigh());
                const uint8_t* got = &pixels[(size_t(sy) * sheet.pixelsWide() + sx) * 4];
                // Clamping repeats the edge: x = -1 is compared with column 0, and x = width with
                // column width - 1. Inside the picture the clamp changes nothing.
                const uint8_t* want = &own->pixels[(size_t(std::clamp(y, 0, own->height - 1)) * own->width +
                                                    std::clamp(x, 0, own->width - 1)) *
                                                   4];
                // Mismatches are counted, so a wrong picture gives one failure with a number
                // instead of one for each pixel.
                wrong += !std::equal(got, got + 4, want);
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    // Kept for its address alone: it is compared after the purge and never read through.
    const engine::Texture2D* shared = hero.getTexture();
    director.purge();
    engine::SpriteFrame* own = engine::SpriteFrameCache::instance().pictureFrame(MFHero::pictureOf(1020));
    ASSERT_NE(own, nullptr);
    EXPECT_NE(own->texture(), shared);
}

TEST_F(BattleFightTest, SomeFightersFaceTheOtherWay) {
    struct Case {
        int hero, boss;
        bool heroFlipped, bossFlipped;
    };
    // The first two rows cover both figures unturned and both turned; the others turn the boss
    // while the hero stays. Hero and boss are set before open(), and the purge ends each battle
    // before the next row.
    for (const Case c :
         {Case{1000, 1020, false, false}, Case{1007, 1022, true, true}, Case{1001, 1015, false, true},
          Case{1002, 1019, false, true}, Case{1003, 1018, false, true}}) {
        SCOPED_TRACE(c.boss);
        fightAs(c.hero);
        gate.m_bossId = c.boss;
        open(kLineBoard);
        EXPECT_EQ(fight().hero()->isFlipX(), c.heroFlipped);
        EXPECT_EQ(fight().boss()->isFlipX(), c.bossFlipped);
        director.purge();
    }
}

// A player's move: the line goes, the hero leaps, the boss loses three times the hero's attack.
TEST_F(BattleFightTest, LineOfThreeMakesTheHeroStrikeTheBoss) {
    open(kLineBoard);
    frames(2);
    const int attack = model().hero().attack;
    ASSERT_GT(attack, 0);
    drag(0, 3, 0, 2);
    int waited = 0;
    // The swap and the clearing of the line take some frames before the leap, so the test waits
    // for it, for at most 120 frames, and the timing below counts from the leap itself.
    while (!fight().hero()->isAttacking() && waited++ < 120)
        frames(1);
    ASSERT_TRUE(fight().hero()->isAttacking()) << "the hero never leapt";
    EXPECT_FALSE(fight().hero()->getShadow()->isVisible());
    // The leap alone costs no life. The blow lands within the next 19 frames and takes three times
    // the attack at once: with an attack of 12 the boss would stand at 99964.
    EXPECT_EQ(model().boss().life, 100000);
    frames(19);
    EXPECT_EQ(model().boss().life, 100000 - 3 * attack);
    EXPECT_EQ(label(507)->getString(), lifeText(model().boss()));
    EXPECT_EQ(floatingNumbers(), 1);
    EXPECT_NE(fight().boss()->getActionByTag(MFHero::kTagHurt), nullptr) << "the boss shudders";
    // Either of the two hit sounds may play, so their counts are added: exactly one sound for the
    // strike, whichever it was.
    EXPECT_EQ(effectCount("music/attack_Boxing.mp3") + effectCount("music/music_attack_cisha.mp3"), 1u);
    ASSERT_TRUE(settle());
    frames(60);
    expectAtRest(fight().hero(), 122);
    expectAtRest(fight().boss(), 520);
    EXPECT_EQ(floatingNumbers(), 0) << "the number floated away";
}

TEST_F(BattleFightTest, BossStrikesTwoSecondsAfterContinueAndEveryTwoSeconds) {
    open(kLineBoard);
    // 200 frames are 3.3 s, longer than the boss's 2 s wait, so a timer already running would
    // show.
    frames(200);
    EXPECT_EQ(model().hero().life, model().hero().maxLife) << "no boss before GAME_CONTINUE";
    engine::NotificationCenter::instance().post("GAME_CONTINUE");
    // 118 frames are 1.97 s, just short of the strike, and four more make 2.03 s, just past it.
    frames(118);
    EXPECT_FALSE(fight().boss()->isAttacking());
    frames(4);
    EXPECT_TRUE(fight().boss()->isAttacking());
    frames(18);
    const int lost = model().hero().maxLife - model().hero().life;
    // One blow varies a little, from 30 to 32, so a range is checked rather than one value.
    EXPECT_GE(lost, 30);
    EXPECT_LE(lost, 32);
    EXPECT_EQ(label(122)->getString(), lifeText(model().hero()));
    // Now 260 frames, or 4.3 s, after the continue: the second strike, due at 4 s, has landed too.
    // The 30 frames that follow let the boss get back well before the third at 6 s.
    frames(120);
    EXPECT_GE(model().hero().maxLife - model().hero().life, 60);
    frames(30);
    expectAtRest(fight().boss(), 520);
}

TEST_F(BattleFightTest, ContinueAfterTheFightChangesNothing) {
    // A life this small ends the fight with one line. The boss's timer is started before the move,
    // so the victory has to stop a running timer.
    gate.m_bossLife = 20;
    open(kLineBoard);
    frames(2);
    engine::NotificationCenter::instance().post("GAME_CONTINUE");
    drag(0, 3, 0, 2);
    frames(60);
    ASSERT_TRUE(model().isOver());
    EXPECT_TRUE(model().heroWon());
    EXPECT_FALSE(model().bossTimerRunning());
    EXPECT_EQ(label(507)->getString(), "0/20");
    EXPECT_FALSE(layer->isIdle()) << "the board takes no more moves";
    const int heroLife = model().hero().life;
    const size_t sounds =
        effectCount("music/attack_Boxing.mp3") + effectCount("music/music_attack_cisha.mp3");
    engine::NotificationCenter::instance().post("GAME_CONTINUE");
    engine::NotificationCenter::instance().post("GAME_CONTINUE");
    // 10 s would be time for several strikes if either of the late posts had started the timer
    // again.
    frames(600);
    EXPECT_EQ(model().hero().life, heroLife);
    EXPECT_EQ(effectCount("music/attack_Boxing.mp3") + effectCount("music/music_attack_cisha.mp3"), sounds);
}

TEST_F(BattleFightTest, SkillTileShowsTheBannerAndFiresTheUltimate) {
    open(kSkillBoard);
    frames(2);
    const int attack = model().hero().attack, times = model().skill2AttackTimes();
    ASSERT_GT(times, 0);
    tap(0, 6);
    EXPECT_EQ(boxes.skillBanners, std::vector<int>{MFUtils::getFightHero()});
    // 45 frames are 0.75 s, so the tile must still be there; the five after them bring the total
    // to 0.83 s, past the 0.8 s wait.
    frames(45);
    EXPECT_NE(layer->tileAt(indexOf(0, 6)), nullptr) << "the tile waits 0.8 s";
    EXPECT_FALSE(fight().hero()->isAttacking());
    frames(5);
    EXPECT_TRUE(fight().hero()->isAttacking()) << "the ultimate runs";
    const battle::SkillSequence ultimate = battle::skillSequenceOf(MFUtils::getFightHero(), true);
    // The moment of impact depends on the hero, so it is read from the sequence, in seconds, and
    // turned into frames with three to spare.
    frames(static_cast<int>(ultimate.impactAt() * 60) + 3);
    EXPECT_EQ(model().boss().life, 100000 - times * attack) << "no ordinary strike, only the ultimate";
    ASSERT_TRUE(settle());
    frames(240);
    expectAtRest(fight().hero(), 122);
    // Checked again once the board has settled, to show that nothing after the ultimate dealt
    // further damage.
    EXPECT_EQ(model().boss().life, 100000 - times * attack);
}

// Every hero the content can field plays both of its skills through the layer: the blow lands
// once, the hero comes back to rest and every effect is gone again.
TEST_F(BattleFightTest, EveryHerosSkillsPlayAndLandOnce) {
    for (int heroId = 1000; heroId <= 1019; ++heroId) {
        for (const bool ultimate : {false, true}) {
            SCOPED_TRACE(testing::Message() << "hero " << heroId << " ultimate " << ultimate);
            fightAs(heroId);
            open(kLineBoard);
            frames(2);
            ASSERT_EQ(fight().hero()->getHeroId(), heroId);
            const int attack = model().hero().attack;
            // Without a sequence the ultimate strikes the hero's own number of times.
            const bool animated = battle::skillSequenceOf(heroId, ultimate).animated();
            // The 5 passed below is the number of attacks the blow is worth: with an attack of 12
            // it costs the boss 60. Only an ultimate without an animation uses the model's own
            // count in its place.
            const int damage = (ultimate && !animated ? model().skill2AttackTimes() : 5) * attack;
            fight().model().playSkillAndHurt(ultimate, 5);
            layer->playSessionEvents();
            // Four seconds cover the skill from start to end, so a second blow, a hero left astray
            // or an effect never removed would show in the checks.
            frames(240);
            EXPECT_EQ(model().boss().life, 100000 - damage);
            expectAtRest(fight().hero(), 122);
            EXPECT_EQ(skillEffects(), 0);
            director.purge();
        }
    }
}

TEST_F(BattleFightTest, SkillSheetsWaitForTheFirstFrameOrTheFirstSkill) {
    auto& cache = engine::SpriteFrameCache::instance();
    for (const bool skillFirst : {false, true}) {
        SCOPED_TRACE(skillFirst ? "a skill before any frame" : "the first frame");
        // The cache can still hold the sheet from an earlier battle or from the first round, and
        // then nothing below would prove when it was loaded.
        cache.removeSpriteFramesFromFile("skill_1003.plist");
        fightAs(1003);
        // Built step by step instead of with open(), because the state before the first frame has
        // to be looked at.
        layer = gameMainLayer::create(&gate, nullptr);
        ASSERT_NE(layer, nullptr);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        director.runWithScene(scene);
        EXPECT_FALSE(cache.isLoaded("skill_1003.plist")) << "the opening frame does not wait for it";
        if (skillFirst) {
            fight().model().playSkillAndHurt(false, 5);
            layer->playSessionEvents();
            // A skill cannot wait for a later frame: its sheet has to be there as soon as its
            // events are played.
            EXPECT_TRUE(cache.isLoaded("skill_1003.plist"));
        }
        // Steps of zero length draw frames without moving time on, so the loading is tied to the
        // number of frames and not to a delay.
        director.step(0);
        EXPECT_EQ(cache.isLoaded("skill_1003.plist"), skillFirst) << "the first frame drawn without it";
        director.step(0);
        EXPECT_TRUE(cache.isLoaded("skill_1003.plist")) << "loaded right after the first frame";
        director.purge();
    }
}

TEST_F(BattleFightTest, SkillSoundsByHero) {
    struct Case {
        int hero;
        bool ultimate;
        const char* sound;
        size_t times;
    };
    // A skill with more than one sound has a row for each: the ultimate of 1009 plays one sound
    // twice and another four times.
    for (const Case c :
         {Case{1000, false, "music/attack_Boxing.mp3", 1}, Case{1000, true, "music/attack_Boxing.mp3", 16},
          Case{1001, true, "music/music_attack_cisha.mp3", 6},
          Case{1001, false, "music/music_skill_1001.mp3", 1},
          Case{1002, false, "music/music_skill_1002.mp3", 4}, Case{1004, true, "music/music_1004_ray.mp3", 3},
          Case{1004, false, "music/music_1004_feng.mp3", 3},
          Case{1007, false, "music/music_skill_1007_fire.mp3", 4},
          Case{1009, true, "music/music_skill_1009_bisha.mp3", 2},
          Case{1009, true, "music/attack_Boxing.mp3", 4},
          Case{1016, false, "music/skill_1016_jiguang.mp3", 1}}) {
        SCOPED_TRACE(testing::Message() << "hero " << c.hero << " ultimate " << c.ultimate << " " << c.sound);
        fightAs(c.hero);
        open(kLineBoard);
        frames(2);
        // The count goes on from round to round, and so only the difference belongs to this skill.
        const size_t before = effectCount(c.sound);
        fight().model().playSkillAndHurt(c.ultimate, 5);
        layer->playSessionEvents();
        frames(240);
        EXPECT_EQ(effectCount(c.sound) - before, c.times);
        director.purge();
    }
}

// Two hits in quick succession leave the boss exactly where it stood.
TEST_F(BattleFightTest, ShudderAfterShudderEndsInPlace) {
    open(kLineBoard);
    fight().model().playHurtAndLife(battle::kTargetBoss, -5);
    layer->playSessionEvents();
    frames(6);
    // Confirms that the second hit arrives while the boss is off its place. If that shudder took
    // the current position as its home, the boss would end beside 520.
    EXPECT_NE(fight().boss()->getPositionX(), 520);
    fight().model().playHurtAndLife(battle::kTargetBoss, -5);
    layer->playSessionEvents();
    frames(30);
    expectAtRest(fight().boss(), 520);
}

// A strike that starts while the hero still shudders sets off from, and returns to, its place.
TEST_F(BattleFightTest, StrikeDuringAShudderReturnsToTheRestPlace) {
    open(kLineBoard);
    frames(2);
    fight().model().playHurtAndLife(battle::kTargetHero, -1);
    layer->playSessionEvents();
    frames(6);
    // The hero must be displaced when the strike begins, or the test would prove nothing about the
    // place it returns to.
    EXPECT_NE(fight().hero()->getPositionX(), 122);
    fight().model().heroPlayAttack(1);
    layer->playSessionEvents();
    EXPECT_TRUE(fight().hero()->isAttacking());
    frames(60);
    expectAtRest(fight().hero(), 122);
}

// A boss without a picture still fights: the numbers and the end are the same.
TEST_F(BattleFightTest, BossWithoutPictureStillFights) {
    gate.m_bossId = 5555;
    gate.m_bossLife = 10;
    open(kLineBoard);
    frames(2);
    // No picture exists for this id, so the figure has no texture. The fight must not depend on
    // one: a line of three still takes the 10 life.
    EXPECT_EQ(fight().boss()->getTexture(), nullptr);
    drag(0, 3, 0, 2);
    frames(90);
    EXPECT_TRUE(model().isOver());
    EXPECT_TRUE(model().heroWon());
}

TEST_F(BattleFightTest, LifeItemHealsTheHeroAndFloatsTheGain) {
    MFUtils::setDaojuNum(BattleHud::kLifeItem, 1);
    open(kLineBoard);
    frames(2);
    const int maxLife = model().hero().maxLife;
    // Takes 70 percent so that the healing of one half fits below the maximum: of 320 the hero
    // loses 224 and keeps 96, and 160 more make 256. With a smaller loss the upper limit could
    // hide part of the gain.
    fight().model().playHurtAndLife(battle::kTargetHero, -(maxLife * 7 / 10));
    layer->playSessionEvents();
    // Lets the number and the shudder of this hit pass, since the checks below expect one floating
    // number and no hurt action.
    frames(60);
    const int life = model().hero().life;
    const engine::Vec2 at = layer->hud().button(BattleHud::kLife)->getPosition();
    touch(engine::TouchPhase::Began, at);
    touch(engine::TouchPhase::Ended, at);
    // No frame runs between the touch and these checks: life, label, number and item count change
    // within the touch itself.
    EXPECT_EQ(model().hero().life, life + maxLife / 2);
    EXPECT_EQ(label(122)->getString(), lifeText(model().hero()));
    EXPECT_EQ(floatingNumbers(), 1);
    EXPECT_EQ(fight().hero()->getActionByTag(MFHero::kTagHurt), nullptr) << "healing does not hurt";
    EXPECT_EQ(MFUtils::getDaojuNum(BattleHud::kLifeItem), 0);
}

// Pause stops the boss until the box posts "GAME_CONTINUE"; the boss strikes 2 s after it.
TEST_F(BattleFightTest, PauseHoldsTheBossUntilContinue) {
    open(kLineBoard);
    frames(2);
    engine::NotificationCenter::instance().post("GAME_CONTINUE");
    // Pauses halfway through the 2 s wait. The strike below still comes a full 2 s after the
    // continue, so the second already waited is not carried over.
    frames(60);
    const engine::Vec2 at = layer->hud().button(BattleHud::kPause)->getPosition();
    touch(engine::TouchPhase::Began, at);
    touch(engine::TouchPhase::Ended, at);
    EXPECT_FALSE(model().bossTimerRunning());
    EXPECT_TRUE(model().boxOpen());
    // 10 s with the box open, far longer than the boss's wait, must leave the hero's life full.
    frames(600);
    EXPECT_EQ(model().hero().life, model().hero().maxLife);
    engine::NotificationCenter::instance().post("GAME_CONTINUE");
    frames(118);
    EXPECT_FALSE(fight().boss()->isAttacking());
    frames(4);
    EXPECT_TRUE(fight().boss()->isAttacking());
}

} // namespace
