#pragma once
// Holds the references that create() hands out until the end of the frame.
#include <vector>

namespace engine {

class Ref;

class AutoreleasePool {
  public:
    // The pool of the main thread. Main thread only.
    static AutoreleasePool& current();

    void add(Ref* object) { m_objects.push_back(object); }
    // Releases every held reference; objects added while draining wait for the next drain.
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const { return m_objects.size(); }

  private:
    std::vector<Ref*> m_objects;
};

} // namespace engine
