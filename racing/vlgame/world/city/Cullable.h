#pragma once
// The least form of the city's cull lists: a vlCullList is a list of drawable objects that the
// city's render passes draw; a vlCullable is one such object. The city keeps its cull lists
// ordered by ascending sort key (a new list goes after the last of equal key) and draws, in each
// pass, every enabled list whose pass flags hold the pass.
//
// Ownership: a list borrows its objects and the city borrows its lists; an object detaches
// itself when destroyed and a list removes itself from the city when destroyed, so neither is
// left dangling. Objects with no owning list are never drawn. Main thread only.

#include "racing/zel/src/math/Vector.h"

#include <cstdint>

class vlCullList;

class vlCullable {
public:
    vlCullable() = default;
    vlCullable(const vlCullable&) = delete;
    vlCullable& operator=(const vlCullable&) = delete;
    virtual ~vlCullable();

    virtual void           Draw(int pass) = 0;
    virtual const Vector3& GetPosition() const = 0;
    virtual const Vector3& GetCenter() const = 0;
    virtual float          GetRadius() const = 0;

    // Attaches the object to its owning list, or detaches it, only when the state changes and
    // only when it has an owning list.
    void SetActive(bool active);
    bool IsActive() const { return m_active; }

    void        SetOwner(vlCullList* owner) { m_owner = owner; }
    vlCullList* Owner() const { return m_owner; }

protected:
    // Forgets the list links without touching a list (an object being set up again).
    void ClearLinks() { m_prev = m_next = nullptr; }

private:
    friend class vlCullList;
    bool        m_active = false;
    vlCullList* m_owner = nullptr;
    vlCullable* m_prev = nullptr;
    vlCullable* m_next = nullptr;
};

class vlCullList {
public:
    // Constructed enabled with no objects and inserted into the current city's lists.
    vlCullList(int sortKey, std::uint32_t passFlags, float range);
    vlCullList(const vlCullList&) = delete;
    vlCullList& operator=(const vlCullList&) = delete;
    virtual ~vlCullList();

    // The node objects attach to by name; the least form has none.
    virtual vlCullList* FindNode(const char* name);
    virtual void        BeginPass(int pass);
    virtual void        EndPass(int pass);
    // Calls the pass operation of every attached object, in attachment order.
    virtual void        DrawAttached(int pass);

    void Attach(vlCullable& object);
    void Detach(vlCullable& object);
    int  AttachedCount() const { return m_count; }

    int           SortKey() const { return m_sortKey; }
    std::uint32_t PassFlags() const { return m_passFlags; }
    // The next of the city's lists, in drawing order.
    const vlCullList* Next() const { return m_nextList; }
    float         Range() const { return m_range; }
    bool          enabled = true;

private:
    friend class vlCityLevel;
    int           m_sortKey;
    std::uint32_t m_passFlags;
    float         m_range;
    vlCullable*   m_first = nullptr;
    vlCullable*   m_last = nullptr;
    int           m_count = 0;
    vlCullList*   m_nextList = nullptr;   // the city's order
};
