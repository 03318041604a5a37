#pragma once
// A horizontal strip of equal-width entries in a clipped, draggable window, starting at its
// left end. Main thread only.
#include "engine/scene/Layer.h"

#include <vector>

class XYCLayer;
class XYScrollView;

class XYHListView : public engine::LayerColor {
  public:
    // `entries` may be null (an empty strip).
    static XYHListView* createWith(int width, int priority, const engine::Size& size,
                                   const std::vector<engine::Node*>* entries);
    using engine::LayerColor::init;
    bool init(int width, int priority, const engine::Size& size, const std::vector<engine::Node*>* entries);

    // Replaces the content; null changes nothing.
    void resetarr(const std::vector<engine::Node*>* entries);
    XYScrollView* getScoll() const { return m_scroll; }
    XYCLayer* getContainer() const { return m_container.get(); }

  private:
    void rebuild();

    std::vector<engine::RefPtr<engine::Node>> m_entries;
    engine::RefPtr<XYCLayer> m_container; // reused across resets
    int m_priority = 0;
    int m_width = 0;
    engine::Size m_viewSize;
    XYScrollView* m_scroll = nullptr; // a child
};
