#pragma once
// Steps every running action once per frame, per target in the order the targets got
// their first action. Actions may be added, stopped and their targets removed from inside
// an action's step: a stopped action gets no further step, an added one starts stepping on
// the next frame. The manager retains its actions; targets are retained only while stepped.
// Main thread only.
#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

class ActionManager {
  public:
    ActionManager();
    ~ActionManager();

    // Starts `action` on `target`. A target seen for the first time starts paused if asked.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    // The first running action with the tag, or null.
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t numberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

  private:
    struct Entry {
        Node* target;                 // null once dropped
        std::vector<Action*> actions; // retained; null where stopped during a step
        bool paused;
        bool hasHoles = false;
    };
    Entry* find(const Node* target);
    const Entry* find(const Node* target) const;
    void removeAt(Entry& entry, std::size_t index);
    void releaseAction(Action* action);
    void dropEntry(Entry& entry);
    void compactIfSparse();
    void purge();

    // In order of first action, side by side so an update walks them without chasing pointers.
    // Dropped entries stay as gaps until enough pile up to be worth closing.
    std::vector<Entry> m_entries;
    std::unordered_map<const Node*, std::size_t> m_index; // the target's place in m_entries
    std::size_t m_dropped = 0;
    // Actions stopped during an update, released once it is over; so no step needs a hold.
    std::vector<Action*> m_releaseAfterUpdate;
    bool m_updating = false;
    bool m_needsPurge = false; // something finished or was removed during the update
};

} // namespace engine
