#pragma once
// uiRef: a counted pointer field of the UI library. Storing a pointer takes a reference on the
// new object and then drops the one on the old; the drop goes through the object's ReleaseRef,
// so elements get their self-teardown check (payloads simply release). Main thread only.

#include <utility>

template <class T>
class uiRef {
public:
    uiRef() = default;
    uiRef(T* p) : m_p(p) { if (m_p) m_p->AddRef(); }  // NOLINT: implicit on purpose, as a field assignment
    uiRef(const uiRef& other) : uiRef(other.m_p) {}
    uiRef(uiRef&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    ~uiRef() { Reset(); }

    uiRef& operator=(T* p)
    {
        if (p)
            p->AddRef();
        T* old = std::exchange(m_p, p);
        if (old)
            old->ReleaseRef();
        return *this;
    }
    uiRef& operator=(const uiRef& other) { return *this = other.m_p; }
    uiRef& operator=(uiRef&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(m_p, std::exchange(other.m_p, nullptr));
            if (old)
                old->ReleaseRef();
        }
        return *this;
    }

    void Reset()
    {
        if (T* old = std::exchange(m_p, nullptr))
            old->ReleaseRef();
    }
    T*       Get() const { return m_p; }
    T*       operator->() const { return m_p; }
    T&       operator*() const { return *m_p; }
    explicit operator bool() const { return m_p != nullptr; }

private:
    T* m_p = nullptr;
};
