#pragma once
// The hero chooser: a strip of every owned hero; a touch shows that hero's sheet and the
// confirm button makes it the fighting hero. Main thread only.
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

#include <vector>

namespace engine {
class MenuItem;
class Sprite;
} // namespace engine

class MFSelectButton;
class XYHListView;

class MFHeroChangeBox : public engine::Layer {
  public:
    static constexpr int kTouchPriority = -500;
    static constexpr int kIconPriority = -508;
    static constexpr int kStripPriority = -510;
    static constexpr int kCloseTag = 1;
    static constexpr int kConfirmTag = 3;

    // `heroId` is the hero whose sheet shows first.
    static MFHeroChangeBox* create(int heroId);
    using engine::Layer::init;
    bool init(int heroId);

    // Builds the strip of owned heroes.
    void addList();
    // The icon handler: the icon's tag is a hero ID.
    void selectHero(engine::MenuItem* sender);
    // Shows the sheet of `heroId`.
    void refalsh(int heroId);
    void btnTouch(engine::MenuItem* sender);

    bool onTouchBegan(const engine::Touch&) override { return true; }

    int getShownHero() const { return m_shownHero; }
    const std::vector<engine::RefPtr<MFSelectButton>>& getIcons() const { return m_icons; }
    engine::Node* getSheet() const { return m_sheet; }

  private:
    int m_shownHero = 0;
    engine::Sprite* m_frame = nullptr; // a child
    engine::Node* m_sheet = nullptr;   // on the frame
    XYHListView* m_strip = nullptr;    // on the frame
    std::vector<engine::RefPtr<MFSelectButton>> m_icons;
};
