#include "engine/runtime/ActionManager.h"

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    removeAllActions();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        ENGINE_LOGW("addAction ignored: %s", action ? "no target" : "no action");
        return;
    }
    Entry* entry = find(target);
    if (!entry) {
        m_entries.push_back(std::make_unique<Entry>(Entry{target, {}, paused}));
        entry = m_entries.back().get();
        m_index.emplace(target, entry);
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Entry& entry, std::size_t index) {
    Action* action = entry.actions[index];
    if (m_updating) {
        entry.actions[index] = nullptr;
        entry.hasHoles = m_needsPurge = true;
    } else {
        entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
    }
    action->stop();
    action->release();
    if (!m_updating && entry.actions.empty()) dropEntry(&entry);
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    Entry* entry = find(action->getTarget());
    if (!entry) return;
    auto& list = entry->actions;
    auto it = std::find(list.begin(), list.end(), action);
    if (it != list.end()) removeAt(*entry, static_cast<std::size_t>(it - list.begin()));
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    for (std::size_t i = 0; i < entry->actions.size(); ++i) {
        if (entry->actions[i] && entry->actions[i]->getTag() == tag) {
            removeAt(*entry, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    Entry* entry = find(target);
    if (!entry) return;
    // Out of the index at once, so a new node at the same address starts afresh.
    m_index.erase(target);
    std::vector<Action*> actions;
    actions.swap(entry->actions);
    dropEntry(entry);
    for (Action* a : actions) {
        if (!a) continue;
        a->stop();
        a->release();
    }
}

void ActionManager::removeAllActions() {
    while (!m_index.empty())
        removeAllActionsFromTarget(const_cast<Node*>(m_index.begin()->first));
}

void ActionManager::dropEntry(Entry* entry) {
    m_index.erase(entry->target);
    entry->target = nullptr;
    if (m_updating) {
        m_hasDropped = true; // freed after the update; the loop may still hold it
        return;
    }
    std::erase_if(m_entries, [&](const std::unique_ptr<Entry>& e) { return e.get() == entry; });
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (const Entry* entry = find(target))
        for (Action* a : entry->actions)
            if (a && a->getTag() == tag) return a;
    return nullptr;
}

std::size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
    const Entry* entry = find(target);
    if (!entry) return 0;
    return static_cast<std::size_t>(
        std::count_if(entry->actions.begin(), entry->actions.end(), [](Action* a) { return a != nullptr; }));
}

void ActionManager::pauseTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* entry = find(target)) entry->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    const Entry* entry = find(target);
    return entry && entry->paused;
}

void ActionManager::update(float dt) {
    m_updating = true;
    for (std::size_t i = 0, n = m_entries.size(); i < n; ++i) {
        Entry* entry = m_entries[i].get();
        if (!entry->target || entry->paused) continue;
        RefPtr<Node> keep(entry->target);
        // Actions added during this frame wait for the next one.
        for (std::size_t j = 0, count = entry->actions.size(); j < count && entry->target; ++j) {
            Action* action = entry->actions[j];
            if (!action) continue;
            RefPtr<Action> hold(action);
            action->step(dt);
            if (entry->target && j < entry->actions.size() && entry->actions[j] == action && action->isDone())
                removeAt(*entry, j);
        }
    }
    m_updating = false;
    purge();
}

void ActionManager::purge() {
    if (!m_needsPurge && !m_hasDropped) return;
    m_needsPurge = false;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        Entry* entry = m_entries[i].get();
        if (entry->target && entry->hasHoles) {
            std::erase(entry->actions, nullptr);
            entry->hasHoles = false;
        }
        if (entry->target && entry->actions.empty()) {
            m_index.erase(entry->target);
            entry->target = nullptr;
            m_hasDropped = true;
        }
    }
    if (m_hasDropped) {
        std::erase_if(m_entries, [](const std::unique_ptr<Entry>& e) { return !e->target; });
        m_hasDropped = false;
    }
}

} // namespace engine
