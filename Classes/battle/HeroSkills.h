#pragma once
// The look and sound of the hero's skills and ultimates: the sequence on the hero figure
// (stay, leap, long leap or vanish) and each hero's effects, frame animations and sound cues,
// all added to the battle layer so that leaving the battle takes them along. The blow itself
// is the fight model's; nothing here changes a life. Main thread only.
#include "engine/base/Math.h"

#include <functional>
#include <string>
#include <vector>

class MFHero;
namespace engine {
class FiniteTimeAction;
class Node;
class Sprite;
} // namespace engine

class HeroSkills {
  public:
    static constexpr int kZEffect = 300;
    static constexpr int kZVanish = 450;
    static constexpr int kZShot = 800;

    // Effects go to `layer`, which must outlive this object's callbacks (it owns it).
    HeroSkills(engine::Node& layer, MFHero& hero, MFHero& boss);

    // The skill sheets `heroId` needs, and their loading into the sprite-frame cache.
    static std::vector<std::string> sheetsOf(int heroId);
    static void loadSheets(int heroId);

    // playSkillAndHurt's sequence and effects for the hero figure's own ID; nothing for a
    // hero without a sequence.
    void play(bool ultimate);
    // Calls of playSkillSound so far (every third one of hero 1000's shots is heard).
    int soundCalls() const { return m_soundCalls; }

  private:
    void heroPlaySkill();
    void delayBomb(int group);
    void playSkillSound(int tag);
    void playSkill1000Bomb(engine::Node* shot);
    void fireShots(int count);
    void vanish();

    // A frame effect on a one-point holder: hidden for `wait`, then the frames, then gone.
    engine::Sprite* effect(const char* prefix, int first, int count, float delay, engine::Vec2 at,
                           float scale, int tag, float wait = 0, int z = kZEffect);
    // A single sheet frame (or an empty sprite without it) at `at`, tagged, on the layer.
    engine::Sprite* picture(const char* frame, engine::Vec2 at, float scale, int tag, int z = kZEffect);
    // A flight from `from` to `to` in `time` while the frames play, then gone.
    void fly(const char* prefix, int first, int count, float delay, engine::Vec2 from, engine::Vec2 to,
             float time, float scale, int tag, float wait = 0);
    void later(float delay, std::function<void()> call);
    // A counted sound cue: `times` plays at once after `delay`.
    void soundHolder(const char* file, float delay, int times = 1);
    void soundHolders(const char* file, int count, float gap);

    engine::Vec2 heroCentre() const;
    engine::Vec2 bossCentre() const;
    float heroHeight() const;

    engine::Node& m_layer;
    MFHero& m_hero;
    MFHero& m_boss;
    bool m_ultimate = false; // stays until the next skill: the follow-ups read it
    int m_soundCalls = 0;
};
