#pragma once
// The fighting hero's sheet with the change, upgrade and evolve buttons; it follows every data
// change and celebrates each level or quality gained. Main thread only.
#include "engine/scene/Layer.h"

namespace engine {
class MenuItem;
class Sprite;
} // namespace engine

class MFHeroInfoBox : public engine::Layer {
  public:
    static constexpr int kTouchPriority = -500;
    static constexpr int kCloseTag = 1;
    static constexpr int kChangeTag = 2;
    static constexpr int kUpgradeTag = 3;
    static constexpr int kEvolveTag = 4;

    static MFHeroInfoBox* create();
    bool init() override;
    ~MFHeroInfoBox() override;

    // Rebuilds the four text lines.
    void reflashInfo();
    // The level-up celebration.
    void heroShengji();
    // The evolution celebration.
    void heroJinHua();
    void btnTouch(engine::MenuItem* sender);

    bool onTouchBegan(const engine::Touch&) override { return true; }

    int getHeroId() const { return m_heroId; }
    engine::Node* getTextContainer() const { return m_texts; }

  private:
    void celebrate(const char* light, const char* caption);
    void showMaxMessage(const char* english, const char* chinese) const;

    int m_heroId = 0;
    engine::Node* m_texts = nullptr;    // on the frame
    engine::Sprite* m_figure = nullptr; // on the frame; null without a picture
    engine::Sprite* m_frame = nullptr;  // a child
};
