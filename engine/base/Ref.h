#pragma once
// Intrusive reference counting shared by every engine object.
// create() functions hand out autoreleased objects: the pool drops its
// reference at the end of the frame unless someone retained the object.
#include <cstdint>
#include <utility>

namespace engine {

class Ref {
  public:
    Ref() = default;
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++m_refCount; }
    // Drops one reference; deletes the object when it was the last.
    void release();
    // Hands one reference to the current autorelease pool. Main thread only.
    Ref* autorelease();
    uint32_t referenceCount() const { return m_refCount; }

  private:
    uint32_t m_refCount = 1;
};

// Owning smart pointer for Ref objects: retains on copy, releases on reset.
template <class T> class RefPtr {
  public:
    RefPtr() = default;
    RefPtr(std::nullptr_t) {}
    RefPtr(T* p) : m_ptr(p) {
        if (m_ptr) m_ptr->retain();
    }
    RefPtr(const RefPtr& o) : RefPtr(o.m_ptr) {}
    RefPtr(RefPtr&& o) noexcept : m_ptr(std::exchange(o.m_ptr, nullptr)) {}
    template <class U> RefPtr(const RefPtr<U>& o) : RefPtr(o.get()) {}
    ~RefPtr() { reset(); }

    RefPtr& operator=(const RefPtr& o) {
        RefPtr(o).swap(*this);
        return *this;
    }
    RefPtr& operator=(RefPtr&& o) noexcept {
        RefPtr(std::move(o)).swap(*this);
        return *this;
    }
    RefPtr& operator=(T* p) {
        RefPtr(p).swap(*this);
        return *this;
    }

    void reset() {
        if (m_ptr) std::exchange(m_ptr, nullptr)->release();
    }
    void swap(RefPtr& o) noexcept { std::swap(m_ptr, o.m_ptr); }
    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr != nullptr; }
    bool operator==(const RefPtr& o) const { return m_ptr == o.m_ptr; }
    bool operator==(const T* p) const { return m_ptr == p; }

  private:
    T* m_ptr = nullptr;
};

// Builds an object the way every create() does: construct, init, autorelease;
// a failed init deletes it and yields null.
template <class T, class... Args> T* makeAutoreleased(Args&&... args) {
    T* obj = new T();
    if (!obj->init(std::forward<Args>(args)...)) {
        obj->release();
        return nullptr;
    }
    obj->autorelease();
    return obj;
}

} // namespace engine
