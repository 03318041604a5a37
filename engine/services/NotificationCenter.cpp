/*
 * Keeps one list of handlers keyed by observer pointer and name, and calls the matching ones in
 * the order they were added. Removal only marks an entry; compact() erases the marked ones once no
 * post is running, so a handler may add, remove or post again.
 */
#include "engine/services/NotificationCenter.h"

#include <algorithm>

namespace engine {

NotificationCenter& NotificationCenter::instance() {
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(const void* observer, const std::string& name, Handler handler) {
    removeObserver(observer, name);
    m_entries.push_back({observer, name, std::move(handler)});
}

void NotificationCenter::removeObserver(const void* observer, const std::string& name) {
    for (auto& e : m_entries)
        if (e.observer == observer && e.name == name) e.removed = true;
    compact();
}

void NotificationCenter::removeAllObservers(const void* observer) {
    for (auto& e : m_entries)
        if (e.observer == observer) e.removed = true;
    compact();
}

void NotificationCenter::post(const std::string& name) {
    // Entries added during the post are not called; removed ones are skipped.
    ++m_posting;
    std::size_t count = m_entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (m_entries[i].removed || m_entries[i].name != name) continue;
        // The copy also survives a handler that adds observers, since push_back may reallocate the
        // vector.
        Handler handler = m_entries[i].handler; // the handler may remove its own entry
        handler();
    }
    --m_posting;
    compact();
}

std::size_t NotificationCenter::observerCount(const std::string& name) const {
    return std::count_if(m_entries.begin(), m_entries.end(),
                         [&](const Entry& e) { return !e.removed && e.name == name; });
}

void NotificationCenter::compact() {
    // Posts can nest, so this is a count: erasing now would shift entries under an outer loop's
    // index.
    if (m_posting > 0) return;
    std::erase_if(m_entries, [](const Entry& e) { return e.removed; });
}

} // namespace engine
