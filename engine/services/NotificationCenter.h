#pragma once
// Named notifications without payload. Observers may add or remove observers
// (themselves included) while a notification is being posted. Main thread only.
#include <functional>
#include <string>
#include <vector>

namespace engine {

class NotificationCenter {
  public:
    static NotificationCenter& instance();

    using Handler = std::function<void()>;
    // One registration per (observer, name); adding it again replaces the handler.
    void addObserver(const void* observer, const std::string& name, Handler handler);
    void removeObserver(const void* observer, const std::string& name);
    void removeAllObservers(const void* observer);
    // Calls every observer registered for `name` when the post began, unless removed since.
    void post(const std::string& name);
    std::size_t observerCount(const std::string& name) const;

  private:
    struct Entry {
        const void* observer;
        std::string name;
        Handler handler;
        bool removed = false;
    };
    std::vector<Entry> m_entries;
    int m_posting = 0;
    void compact();
};

} // namespace engine
