#pragma once
// CRenderEffectList
//
// The render effects an entity carries, at most one of each class: adding an effect of a class
// already held puts it in that entry and deletes the one it replaces (nothing else owns it);
// otherwise it takes the first empty entry or goes to the end. Removing empties an entry, so the
// indexes of the others stay.
//
// Contract: owns its effects; deletes them last to first when destroyed. Null entries are
// skipped by every look-up. Main thread only.

#include <cstdint>
#include <vector>

class CClassInfo;
class CRenderEffect;

class CRenderEffectList {
public:
    CRenderEffectList() = default;
    ~CRenderEffectList();
    CRenderEffectList(const CRenderEffectList&) = delete;
    CRenderEffectList& operator=(const CRenderEffectList&) = delete;

    void          Add(CRenderEffect* effect);  // a null effect is ignored
    // Empties the entry holding the effect (not deleted); its index, else the count.
    std::uint32_t Remove(const CRenderEffect* effect);
    // Removes and deletes an effect the list holds; nothing for one it does not.
    void          Delete(CRenderEffect* effect);
    void          DeleteAll();

    // A null class matches every effect.
    CRenderEffect* GetFirst(const CClassInfo* classInfo) const;
    CRenderEffect* GetLast(const CClassInfo* classInfo) const;
    // After (before) the reference; the first (last) match for a null reference, null for a
    // reference not held.
    CRenderEffect* GetNext(const CRenderEffect* after, const CClassInfo* classInfo) const;
    CRenderEffect* GetPrevious(const CRenderEffect* before, const CClassInfo* classInfo) const;

    std::uint32_t  GetCount() const { return static_cast<std::uint32_t>(m_Effects.size()); }
    CRenderEffect* GetAt(std::uint32_t index) const { return index < GetCount() ? m_Effects[index] : nullptr; }

private:
    // The first matching entry from `start` on, stepping by `step`; null when none.
    CRenderEffect* Find(std::int64_t start, std::int64_t step, const CClassInfo* classInfo) const;
    std::int64_t   IndexOf(const CRenderEffect* effect) const;  // -1 when not held

    std::vector<CRenderEffect*> m_Effects;
};
