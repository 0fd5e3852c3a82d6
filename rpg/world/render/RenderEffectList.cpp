/*
 * Keeps owned effect pointers in a vector whose entries may be null. Remove leaves a hole, Add
 * fills holes before growing the vector, and the look-ups share Find, which walks in either
 * direction. GetNext and GetPrevious keep no cursor: they search for the reference effect's index
 * on each call.
 */
#include "rpg/world/render/RenderEffectList.h"

#include "rpg/models/effects/RenderEffect.h"

CRenderEffectList::~CRenderEffectList() { DeleteAll(); }

void CRenderEffectList::Add(CRenderEffect* effect)
{
    if (!effect) return;
    // The whole list is searched for the class before a hole is used, or a hole ahead of the old
    // effect would let in a second of its class. The match is on the exact class, while Find
    // accepts whatever IsKindOf does.
    for (CRenderEffect*& entry : m_Effects)
        if (entry && entry->GetClassInfo() == effect->GetClassInfo()) {
            // Adding an effect already held must not delete it.
            if (entry != effect) delete entry;
            entry = effect;
            return;
        }
    for (CRenderEffect*& entry : m_Effects)
        if (!entry) {
            entry = effect;
            return;
        }
    m_Effects.push_back(effect);
}

std::uint32_t CRenderEffectList::Remove(const CRenderEffect* effect)
{
    const std::int64_t index = effect ? IndexOf(effect) : -1;
    if (index < 0) return GetCount();
    m_Effects[static_cast<std::size_t>(index)] = nullptr;
    return static_cast<std::uint32_t>(index);
}

void CRenderEffectList::Delete(CRenderEffect* effect)
{
    // With three entries, a result of 0 to 2 means held and 3 means not held; Remove never changes
    // the count.
    if (effect && Remove(effect) < GetCount()) delete effect;
}

void CRenderEffectList::DeleteAll()
{
    while (!m_Effects.empty()) {
        CRenderEffect* last = m_Effects.back();
        m_Effects.pop_back();
        delete last;
    }
}

std::int64_t CRenderEffectList::IndexOf(const CRenderEffect* effect) const
{
    for (std::size_t i = 0; i < m_Effects.size(); ++i)
        if (m_Effects[i] == effect) return static_cast<std::int64_t>(i);
    return -1;
}

CRenderEffect* CRenderEffectList::Find(std::int64_t start, std::int64_t step, const CClassInfo* classInfo) const
{
    // The signed index lets a backward walk end at -1, which is also where GetLast starts on an
    // empty list.
    for (std::int64_t i = start; i >= 0 && i < static_cast<std::int64_t>(m_Effects.size()); i += step) {
        CRenderEffect* effect = m_Effects[static_cast<std::size_t>(i)];
        if (effect && (!classInfo || effect->IsKindOf(classInfo))) return effect;
    }
    return nullptr;
}

CRenderEffect* CRenderEffectList::GetFirst(const CClassInfo* classInfo) const { return Find(0, 1, classInfo); }

CRenderEffect* CRenderEffectList::GetLast(const CClassInfo* classInfo) const
{
    return Find(static_cast<std::int64_t>(m_Effects.size()) - 1, -1, classInfo);
}

CRenderEffect* CRenderEffectList::GetNext(const CRenderEffect* after, const CClassInfo* classInfo) const
{
    if (!after) return GetFirst(classInfo);
    const std::int64_t index = IndexOf(after);
    // An effect removed during a walk is no longer found, so the walk ends there.
    return index < 0 ? nullptr : Find(index + 1, 1, classInfo);
}

CRenderEffect* CRenderEffectList::GetPrevious(const CRenderEffect* before, const CClassInfo* classInfo) const
{
    if (!before) return GetLast(classInfo);
    const std::int64_t index = IndexOf(before);
    return index < 0 ? nullptr : Find(index - 1, -1, classInfo);
}
