#pragma once
// The small confirmation box of a hero step: the price of one level (upgrade) or one quality
// (evolution), and the confirm button that pays it and takes the step. Main thread only.
#include "engine/scene/Layer.h"

namespace engine {
class MenuItem;
class Sprite;
} // namespace engine

class MFUpConf;

class MFJHUPBox : public engine::Layer {
  public:
    static constexpr int kTouchPriority = -600;
    static constexpr int kButtonPriority = -628;
    static constexpr int kUpgrade = 1;
    static constexpr int kEvolution = 2;
    static constexpr int kCloseTag = 1;
    static constexpr int kConfirmTag = 2;
    static constexpr int kHighestQuality = 5;

    // Null (logged) when the step cannot be taken: a level at its cap or without a price band,
    // the highest quality, an unknown hero or step kind.
    static MFJHUPBox* create(int heroId, int kind);
    using engine::Layer::init;
    bool init(int heroId, int kind);

    // The price band of the hero's next level, when the level is below its cap.
    static const MFUpConf* nextBand(int heroId);
    // Diamonds for raising `quality` by one (100 per quality), 0 when it cannot rise.
    static int evolutionPrice(int quality);

    // Pays for one step of `kind` and takes it in one store batch; false (and a message) when
    // refused. The confirm button and the balancing simulator's spenders take steps this way.
    static bool takeStep(int heroId, int kind);

    void btnTouch(engine::MenuItem* sender);
    bool onTouchBegan(const engine::Touch&) override { return true; }

    int getHeroId() const { return m_heroId; }
    int getKind() const { return m_kind; }

  private:
    void addPriceLine(engine::Sprite* frame);

    int m_heroId = 0;
    int m_kind = 0;
};
