#pragma once
// A vertical list of equal-height entries in a clipped, draggable window. Entries fly in
// from the right when the list is rebuilt (kind 1) or are placed at once (kind 2); entries
// far outside the window are hidden so they cost nothing to draw. Main thread only.
#include "engine/scene/Layer.h"

#include <vector>

class XYCLayer;
class XYScrollView;

class XYListView : public engine::LayerColor {
  public:
    static constexpr int kContainerTag = 101;
    enum AcType { kFlyIn = 1, kPlace = 2 };

    // `entries` may be null (an empty list).
    static XYListView* createWith(float height, int priority, const engine::Size& size,
                                  const std::vector<engine::Node*>* entries);
    using engine::LayerColor::init;
    bool init(float height, int priority, const engine::Size& size,
              const std::vector<engine::Node*>* entries);

    // Replaces the content; null changes nothing.
    void resetarr(const std::vector<engine::Node*>* entries);
    void setAcType(int kind) { m_acType = kind; }
    void setHasSound(bool on) { m_hasSound = on; }
    XYScrollView* getScoll() const { return m_scroll; }
    XYCLayer* getContainer() const { return m_container; }
    // How long entry `index` takes to fly in.
    static float flyInDuration(int index);

    void onEnter() override;
    void onExit() override;

  private:
    void rebuild();
    void updateVisibility(float dt = 0);

    std::vector<engine::RefPtr<engine::Node>> m_entries;
    XYCLayer* m_container = nullptr; // inside the scroll view
    float m_height = 0;
    engine::Size m_viewSize;
    int m_priority = 0;
    XYScrollView* m_scroll = nullptr; // a child
    bool m_hasSound = true;
    int m_acType = kFlyIn;
};
