/*
 * Stacks nodes from the top down in a container that a vertical scroll view moves. Each non-null
 * resetarr takes over the entries, may play the list sound and has rebuild make a new container,
 * place or fly in the entries and scroll to the top. From then on a timer hides entries by their
 * distance from the window; it is stopped while the list is off the stage.
 */
#include "shell/XYListView.h"

#include "platform/NWAudioManager.h"
#include "shell/XYCLayer.h"
#include "shell/XYScrollView.h"

#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace {
constexpr const char* kVisibilityKey = "XYListView.visibility";
}

XYListView* XYListView::createWith(float height, int priority, const engine::Size& size,
                                   const std::vector<engine::Node*>* entries) {
    return engine::makeAutoreleased<XYListView>(height, priority, size, entries);
}

bool XYListView::init(float height, int priority, const engine::Size& size,
                      const std::vector<engine::Node*>* entries) {
    if (!engine::LayerColor::init({0, 0, 0, 0}, size.width, size.height)) return false;
    m_height = height;
    m_priority = priority;
    m_viewSize = size;
    m_scroll = XYScrollView::create(priority, size, nullptr);
    m_scroll->setDirection(engine::ScrollDirection::Vertical);
    addChild(m_scroll);
    // The sound and fly-in settings still have their defaults here, so a non-empty first list is
    // heard and flies in. To choose otherwise, create the list with null entries, call the setters
    // and then resetarr. Until that call getContainer returns null.
    resetarr(entries);
    return true;
}

float XYListView::flyInDuration(int index) {
    // Entry 0 takes 0.1 s, entry 1 takes 0.2 s, and from entry 3 on each takes 0.4 s, so the lower
    // entries arrive later but a long list does not drag.
    return std::min(0.1f + 0.1f * index, 0.4f);
}

void XYListView::resetarr(const std::vector<engine::Node*>* entries) {
    if (!entries) return;
    m_entries.assign(entries->begin(), entries->end());
    std::erase(m_entries, nullptr);
    if (!m_entries.empty() && m_acType != kPlace && m_hasSound) {
        // Twice at once: the list sound is meant to be loud.
        NWAudioManager::playEffect("music/music_list.mp3");
        NWAudioManager::playEffect("music/music_list.mp3");
    }
    rebuild();
}

void XYListView::rebuild() {
    m_container = XYCLayer::create(m_priority);
    m_container->setTag(kContainerTag);
    m_scroll->setContainer(m_container); // drops the old container

    // The extra 32 stays free below the last entry: ten entries of height 100 make 1032, the first
    // at y 932 and the last at y 32.
    const float total = m_entries.size() * m_height + 32;
    const engine::Size content =
        total < m_viewSize.height ? m_viewSize : engine::Size{m_viewSize.width, total};
    m_scroll->setContentSize(content);

    // Positions count down from this height, so the content size has to be set before it is read.
    // A short list uses the full window height and therefore still hangs from the top.
    const float top = m_container->getContentSize().height;
    for (size_t i = 0; i < m_entries.size(); ++i) {
        engine::Node* entry = m_entries[i].get();
        // A reused entry may still sit under an earlier container, and it must leave that parent
        // before it is added to the new one.
        if (entry->getParent()) entry->removeFromParentAndCleanup(true);
        entry->setAnchorPoint({0, 0});
        const engine::Vec2 target{0, top - (i + 1) * m_height};
        if (m_acType == kFlyIn) {
            entry->setPosition(m_viewSize.width - 100, target.y);
            entry->runAction(engine::MoveTo::create(flyInDuration(int(i)), target));
        } else {
            entry->setPosition(target);
        }
        m_container->addChild(entry);
    }
    m_scroll->setContentOffset(m_scroll->minContainerOffset(), false);
    updateVisibility();
    // Replacing the timer keeps one per list however often it is rebuilt.
    schedule(kVisibilityKey, [this](float dt) { updateVisibility(dt); });
}

void XYListView::updateVisibility(float) {
    const float offset = m_scroll->getContentOffset().y;
    const float reach = 2 * m_viewSize.height;
    for (auto& entry : m_entries) {
        // Adding the scroll offset turns the entry's y into window coordinates. With a window 800
        // high, entries from -1600 to 1600 stay visible. The fly-in changes only x, so it does not
        // affect this test.
        const float y = entry->getPositionY() + offset;
        entry->setVisible(y >= -reach && y <= reach);
    }
}

void XYListView::onEnter() {
    engine::LayerColor::onEnter();
    schedule(kVisibilityKey, [this](float dt) { updateVisibility(dt); });
}

void XYListView::onExit() {
    // Off the stage the list needs no pass, and a held timer must not keep it alive.
    unschedule(kVisibilityKey);
    engine::LayerColor::onExit();
}
