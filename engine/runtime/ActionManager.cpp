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

ActionManager::Entry* ActionManager::find(const Node* target) {
    auto it = m_index.find(target);
    return it == m_index.end() ? nullptr : &m_entries[it->second];
}

const ActionManager::Entry* ActionManager::find(const Node* target) const {
    return const_cast<ActionManager*>(this)->find(target);
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        ENGINE_LOGW("addAction ignored: %s", action ? "no target" : "no action");
        return;
    }
    Entry* entry = find(target);
    if (!entry) {
        m_index.emplace(target, m_entries.size());
        entry = &m_entries.emplace_back(Entry{target, {}, paused});
    }
    action->retain();
    entry->actions.push_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeAt(Entry& entry, std::size_t index) {
    // The books are settled before the action's own stop code runs.
    Action* action = entry.actions[index];
    if (m_updating) {
        entry.actions[index] = nullptr;
        entry.hasHoles = m_needsPurge = true;
    } else {
        entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
        if (entry.actions.empty()) dropEntry(entry);
    }
    action->stop();
    releaseAction(action);
    compactIfSparse();
}

void ActionManager::releaseAction(Action* action) {
    // During an update the action may be the one stepping: it lives until the update is over.
    if (m_updating)
        m_releaseAfterUpdate.push_back(action);
    else
        action->release();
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
    std::vector<Action*> actions;
    actions.swap(entry->actions);
    dropEntry(*entry);
    for (Action* a : actions) {
        if (!a) continue;
        a->stop();
        releaseAction(a);
    }
    compactIfSparse();
}

void ActionManager::removeAllActions() {
    while (!m_index.empty())
        removeAllActionsFromTarget(const_cast<Node*>(m_index.begin()->first));
}

void ActionManager::dropEntry(Entry& entry) {
    m_index.erase(entry.target);
    entry.target = nullptr;
    entry.actions = {};
    ++m_dropped;
}

void ActionManager::compactIfSparse() {
    // Not while updating: the loop stands on the entries. Closing the gaps once they are half
    // of the list keeps dropping an entry cheap however many there are.
    if (m_updating || m_dropped <= 16 || m_dropped * 2 <= m_entries.size()) return;
    std::erase_if(m_entries, [](const Entry& e) { return !e.target; });
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        m_index[m_entries[i].target] = i;
    m_dropped = 0;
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
    // Entries added during this frame wait for the next one. A step may add entries and so move
    // them all: each is looked up again by its place after every step.
    for (std::size_t i = 0, n = m_entries.size(); i < n; ++i) {
        if (!m_entries[i].target || m_entries[i].paused) continue;
        RefPtr<Node> keep(m_entries[i].target);
        // Actions added during this frame wait for the next one.
        for (std::size_t j = 0, count = m_entries[i].actions.size(); j < count && m_entries[i].target; ++j) {
            Action* action = m_entries[i].actions[j];
            if (!action) continue;
            action->step(dt);
            Entry& entry = m_entries[i];
            if (entry.target && j < entry.actions.size() && entry.actions[j] == action && action->isDone())
                removeAt(entry, j);
        }
    }
    m_updating = false;
    purge();
    std::vector<Action*> released;
    released.swap(m_releaseAfterUpdate);
    for (Action* a : released)
        a->release();
    // Keeps the storage for the next frame unless a release queued more meanwhile.
    if (m_releaseAfterUpdate.empty()) {
        released.clear();
        m_releaseAfterUpdate.swap(released);
    }
}

void ActionManager::purge() {
    if (m_needsPurge) {
        m_needsPurge = false;
        for (Entry& entry : m_entries) {
            if (!entry.target) continue;
            if (entry.hasHoles) {
                std::erase(entry.actions, nullptr);
                entry.hasHoles = false;
            }
            if (entry.actions.empty()) dropEntry(entry);
        }
    }
    compactIfSparse();
}

} // namespace engine
