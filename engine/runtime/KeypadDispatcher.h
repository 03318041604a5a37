#pragma once
// Hands the back key (Escape, Android back) to handlers, newest first; a handler that
// returns true has dealt with it and the rest are skipped. Handlers added or removed during
// a dispatch take effect from the next key. The owner is retained while its callback runs.
// Main thread only.
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class Ref;

using KeypadHandlerId = uint64_t;

class KeypadDispatcher {
  public:
    // `owner` is not retained; remove the handler before the owner goes.
    KeypadHandlerId addBackHandler(Ref* owner, std::function<bool()> onBack);
    void removeHandler(KeypadHandlerId id);
    void removeHandler(const Ref* owner);
    bool hasHandler(const Ref* owner) const;
    // True when some handler dealt with the key.
    bool dispatchBack();

  private:
    struct Handler {
        KeypadHandlerId id;
        Ref* owner;
        std::function<bool()> onBack;
        bool removed = false;
    };
    void purge();
    std::vector<Handler> m_handlers; // oldest first
    uint64_t m_nextId = 1;
    int m_dispatchDepth = 0;
};

} // namespace engine
