#pragma once
// The reward reveal: grants one reward (diamonds, bailey, power, a hero or an item), then
// celebrates it over everything until the next touch. The recruit panel, the lottery and the
// star-award claim all pay out through it. Main thread only.
#include "engine/scene/Layer.h"

#include <string>

namespace engine {
class Sprite;
}

class MFgetBox : public engine::Layer {
  public:
    static constexpr int kTouchPriority = -600;
    static constexpr int kDiamonds = 1;
    static constexpr int kBailey = 2;
    static constexpr int kPower = 3;

    // Grants `count` of reward `code` and, when `awardId` is not 0, marks that star award
    // claimed. Null, with nothing written, for a reward it cannot grant or show. The caller
    // adds the reveal to an overlay layer.
    static MFgetBox* create(int code, int count, int awardId);
    using engine::Layer::init;
    bool init(int code, int count, int awardId);

    // Whether `code` names a grantable reward: 1 to 3, or a hero or an item with a record,
    // with a count that is not negative.
    static bool canGrant(int code, int count);
    // The award claim (when `awardId` is not 0) and the grant, in one store batch, with no
    // reveal; false when the store rolled it back. The reveal and the balancing simulator's
    // campaign grant this way.
    static bool grant(int code, int count, int awardId);

    // The first touch anywhere closes the reveal; the reward was granted when it opened.
    bool onTouchBegan(const engine::Touch&) override;

    int getCode() const { return m_code; }
    int getCount() const { return m_count; }
    int getAwardId() const { return m_awardId; }

  private:
    engine::Sprite* makeRewardPicture() const;
    std::string rewardText() const;
    void addBurst(float halfHeight);
    void showHero(engine::Sprite* figure, float halfHeight);
    void showGoods(engine::Sprite* goods, float halfHeight);

    int m_code = 0;
    int m_count = 0;
    int m_awardId = 0;
};
