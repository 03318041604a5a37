/*
 * Lays nodes side by side in one container that a horizontal scroll view moves. Both createWith
 * and later resets go through resetarr, which keeps its own references to the entries and then has
 * rebuild lay out the strip again and return it to its left end.
 */
#include "shell/XYHListView.h"

#include "shell/XYCLayer.h"
#include "shell/XYScrollView.h"

XYHListView* XYHListView::createWith(int width, int priority, const engine::Size& size,
                                     const std::vector<engine::Node*>* entries) {
    return engine::makeAutoreleased<XYHListView>(width, priority, size, entries);
}

bool XYHListView::init(int width, int priority, const engine::Size& size,
                       const std::vector<engine::Node*>* entries) {
    if (!engine::LayerColor::init({0, 0, 0, 0}, size.width, size.height)) return false;
    m_width = width;
    m_priority = priority;
    m_viewSize = size;
    m_container = XYCLayer::create(priority);
    m_scroll = XYScrollView::create(priority, size, nullptr);
    m_scroll->setDirection(engine::ScrollDirection::Horizontal);
    addChild(m_scroll);
    resetarr(entries);
    return true;
}

void XYHListView::resetarr(const std::vector<engine::Node*>* entries) {
    if (!entries) return;
    // The new entries are referenced before rebuild empties the container, so a node that was
    // already in the strip survives its removal.
    m_entries.assign(entries->begin(), entries->end());
    std::erase(m_entries, nullptr);
    rebuild();
}

void XYHListView::rebuild() {
    m_container->removeAllChildrenWithCleanup(true);
    const float count = float(m_entries.size());
    const float total = count * m_width;
    m_scroll->setContainer(m_container.get());
    if (total < m_viewSize.width) {
        m_scroll->setContentSize(m_viewSize);
    } else {
        m_scroll->setContentSize({total, m_viewSize.height});
        // The extra 16 covers the 10 by which the entries are shifted right: eight entries of
        // width 100 end at 810 inside a container of 816.
        m_container->setContentSize({count * m_width + 16, m_viewSize.height});
    }
    for (size_t i = 0; i < m_entries.size(); ++i) {
        engine::Node* entry = m_entries[i].get();
        if (entry->getParent()) entry->removeFromParentAndCleanup(true);
        entry->setAnchorPoint({0, 0});
        entry->setPosition(float(m_width) * i + 10, 0);
        m_container->addChild(entry);
    }
    m_scroll->setContentOffset({0, 0}, false);
}
