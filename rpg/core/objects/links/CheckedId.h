#pragma once
// SCheckedId, CCheckedIdTable, CCheckedRef: checked references to objects that another owner may
// destroy (windows, map parts, the point lists of a map's path cache).
//
// Every object of a tracked family (CJWindow, CLayerPart, CPointList) takes a slot in its
// family's one table when it is made and gives it back when it ends; the slot's generation then
// moves on, so an id that anyone kept resolves to null from that moment, whatever object takes
// the slot next. A slot whose generation would wrap to zero is retired rather than reused, so a
// stale id never names a later object. The rule for holders: a raw pointer only to what one owns
// or to one's owner; any other object of a tracked family kept from one frame to the next is
// held as an id (or a CCheckedRef) and resolved at each use.
//
// Contract: slots are added only when objects are made, never per frame; generation 0 is never
// live, so a default id resolves to null; ids live in memory only, never in files or packets.
// The tables are never destroyed (objects held by other static objects may end after them).
// Main thread only.

#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

template <typename Family>
struct SCheckedId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;  // 0: no object
};

// The slots of one family, untyped.
class CCheckedIdSlots {
public:
    struct SId {
        std::uint32_t index, generation;
    };

    SId   Add(void* object);
    // An id that is not live is ignored.
    void  Remove(SId id);
    void* Resolve(SId id) const
    {
        if (id.index >= m_slots.size()) return nullptr;
        const SSlot& slot = m_slots[id.index];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // Whether the address is that of a live object of the family; never reads through it, so a
    // pointer kept past its object's end may be asked about.
    bool  Holds(const void* object) const { return object && m_live.count(object) != 0; }

private:
    struct SSlot {
        void*         object = nullptr;  // borrowed; null while the slot is free
        std::uint32_t generation = 0;
    };

    std::vector<SSlot>              m_slots;
    std::vector<std::uint32_t>      m_free;  // indices of free slots
    std::unordered_set<const void*> m_live;  // the objects of the live slots
};

template <typename Family>
class CCheckedIdTable {
public:
    static CCheckedIdTable& GetInstance()
    {
        static auto* table = new CCheckedIdTable;
        return *table;
    }

    SCheckedId<Family> Add(Family* object)
    {
        const CCheckedIdSlots::SId id = m_slots.Add(object);
        return SCheckedId<Family>{id.index, id.generation};
    }
    void    Remove(SCheckedId<Family> id) { m_slots.Remove({id.index, id.generation}); }
    // The object, or null once it is gone (or for an id that never named one).
    Family* Resolve(SCheckedId<Family> id) const
    {
        return static_cast<Family*>(m_slots.Resolve({id.index, id.generation}));
    }
    // Whether the address is a live object of the family (see CCheckedIdSlots::Holds).
    bool    Holds(const void* object) const { return m_slots.Holds(object); }

private:
    CCheckedIdSlots m_slots;
};

// A checked id that resolves to its object's own class T of the family (T is complete wherever
// Get or Set is used; the object answers GetCheckedId()).
template <typename T, typename Family>
class CCheckedRef {
public:
    CCheckedRef() = default;
    explicit CCheckedRef(T* object) { Set(object); }

    void Set(T* object) { m_id = object ? object->GetCheckedId() : SCheckedId<Family>{}; }
    void Reset() { m_id = SCheckedId<Family>{}; }
    // The object, or null once it is gone.
    T*   Get() const { return static_cast<T*>(CCheckedIdTable<Family>::GetInstance().Resolve(m_id)); }

private:
    SCheckedId<Family> m_id;
};

// Objects that carry a checked id, and the family whose table resolves it.
template <typename T>
concept HasCheckedId = requires(const T& object) { object.GetCheckedId(); };

template <typename Id>
struct SCheckedIdFamily;
template <typename Family>
struct SCheckedIdFamily<SCheckedId<Family>> {
    using Type = Family;
};

// How a handler or callback holds its target: by checked id when the target has one (it then
// resolves to null once the target is gone), else by a pointer the target must outlive.
template <typename T, bool = HasCheckedId<T>>
class CTargetRef {
public:
    explicit CTargetRef(T* target) : m_pTarget(target) {}
    T* Get() const { return m_pTarget; }

private:
    T* m_pTarget;  // borrowed: must outlive the holder
};

template <typename T>
class CTargetRef<T, true> {
public:
    explicit CTargetRef(T* target) : m_target(target) {}
    T* Get() const { return m_target.Get(); }

private:
    CCheckedRef<T, typename SCheckedIdFamily<decltype(std::declval<const T&>().GetCheckedId())>::Type> m_target;
};
