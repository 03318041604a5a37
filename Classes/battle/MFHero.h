#pragma once
// A fighter's figure above the board: the picture "hero/hero_%d.png" of a hero or boss ID with
// its shadow (drawn by FighterShadows, under both figures), breathing while it stands, shuddering
// when hurt. The fight's numbers live in the fight model; the figure only shows them. Main thread
// only.
#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"

#include <string>

class MFHero : public engine::Sprite {
  public:
    static constexpr int kTagHurt = 7701; // the hurt shudder

    // The figure of `heroId` scaled by `scale`; a missing picture leaves an empty figure that
    // still fights.
    static MFHero* create(int heroId, float scale);
    using engine::Sprite::init;
    bool init(int heroId, float scale);

    // The picture file of a hero or boss ID.
    static std::string pictureOf(int heroId);

    int getHeroId() const { return m_heroId; }
    float getBaseScale() const { return m_baseScale; }
    engine::Sprite* getShadow() const { return m_shadow.get(); }
    bool isAttacking() const { return m_attacking; }

    // The hit shudder (0.2 s, 18 swings of up to 30); a shudder still running ends first, so the
    // figure always shakes around its place.
    void playHurt();
    // Stops everything, shows the shadow and breathes around the scale given at creation.
    void playStand();
    // A strike or skill begins: the shudder ends at rest, the shadow hides.
    void beginAttack();
    // myAttackActionEndCallback: the strike is over, the shadow shows again.
    void endAttack();

  private:
    int m_heroId = 0;
    float m_baseScale = 1;
    bool m_attacking = false;
    // Placed in the figure's space, but not its child: see FighterShadows.
    engine::RefPtr<engine::Sprite> m_shadow;
};
