#pragma once
// SWindowId, CWindowTable and CWindowRef: checked references to windows that another owner may
// destroy.
//
// Every window takes a slot in the one table when it is made and gives it back as its base
// destructor starts (its own destructor bodies have run by then); the slot's generation moves on,
// so an id that anyone kept resolves to null from that moment, whatever window takes the slot
// next. The toolkit's rule: a window keeps a raw pointer only to its parent and to its own
// children; every other window it reaches in a later frame (a repeat target, the hover-text
// window, a pop-up and its owner, a handler's target, a header, a group partner) is held as an
// id and resolved at each use. Ids are never written to files or packets.
//
// A slot whose generation would wrap is retired rather than reused, so a stale id never aliases
// a later window. Slots are added only when windows are made, never per frame.
// Main thread only.

#include <cstdint>
#include <vector>

class CJWindow;

struct SWindowId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no window
};

class CWindowTable {
public:
    static CWindowTable& GetInstance();

    // A slot for a new window.
    SWindowId Add(CJWindow* window);
    // Frees the window's slot: its id resolves to null from now on. An id that is not live is
    // ignored.
    void      Remove(SWindowId id);
    // The window, or null once it is gone (or for an id that never named one).
    CJWindow* Resolve(SWindowId id) const
    {
        if (id.index >= m_slots.size()) return nullptr;
        const SSlot& slot = m_slots[id.index];
        return slot.generation == id.generation ? slot.window : nullptr;
    }

private:
    struct SSlot {
        CJWindow*     window = nullptr;  // borrowed; null while the slot is free
        std::uint32_t generation = 0;
    };

    std::vector<SSlot>         m_slots;
    std::vector<std::uint32_t> m_free;  // indices of free slots
};

// A window id that resolves to its own window type. Window is a CJWindow class (complete
// wherever Get is used); the id came from a Window, so a live slot holds one.
template <typename Window>
class CWindowRef {
public:
    CWindowRef() = default;
    explicit CWindowRef(Window* window) { Set(window); }

    void Set(Window* window)
    {
        m_id = window ? window->GetId() : SWindowId{};
    }
    void      Reset() { m_id = SWindowId{}; }
    Window*   Get() const { return static_cast<Window*>(CWindowTable::GetInstance().Resolve(m_id)); }
    SWindowId GetId() const { return m_id; }

private:
    SWindowId m_id;
};
