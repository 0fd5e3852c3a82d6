#pragma once
// vlUiIconTable: the part of an icon view that holds its own display types and icon records in
// fixed tables and drives the base's fade machine from them: re-selecting on Reset, the exit fade,
// the cross-fade when the selection moves and the per-frame fade update. A view derives from it
// with its display-type and record types (each derived from the base's) and the table sizes.
//
// Contract: main thread only. The tables are the view's; a record's display type is an index below
// the display-type count (the view's AddIcon checks it). Icon index -1 means none.

#include <algorithm>
#include <cstdint>

#include "racing/uikit/icons/IconBase.h"
#include "racing/zel/src/ui/Clock.h"

template <class Type, class Record, int MaxTypes, int MaxIcons>
class vlUiIconTable : public vlUiIconBase {
public:
    static constexpr int kMaxDisplayTypes = MaxTypes;
    static constexpr int kMaxIcons = MaxIcons;
    using DisplayType = Type;
    using IconRecord = Record;

    using vlUiIconBase::vlUiIconBase;

    void DoRendering() override
    {
        if (IsEnabled() && m_visible)
            UpdateFades(TypeOf(m_previousIcon), TypeOf(m_currentIcon));
    }

    // Clears the fades and selects the icon of the flow's current selection, after the start delay.
    void Reset() override
    {
        vlUiIconBase::Reset();
        if (!m_flow)
            return;
        const vlUiFlowControl::Path& path = m_flow->GetCurrentPath();
        if (path.depth < 0 || path.depth >= path.count || !path.groups[path.depth])
            return;
        vlUiFlowControl::SelectionGroup* group = path.groups[path.depth].Get();
        const auto*                      entry = group->GetEntry(path.selected[path.depth]);
        SetCurrentIcon(group, entry ? entry->item.Get() : nullptr, true);
    }

    // Both icons fade out over their display types' exit durations, from where they stand now.
    void BeginExit() override
    {
        const float now = uiNow();
        m_fadeState = kExiting;
        if (const Type* previous = TypeOf(m_previousIcon))
            m_fadeOutReference = now - (1.0f - m_previousOpacity) * previous->ExitFadeOutDuration;
        if (const Type* current = TypeOf(m_currentIcon))
            m_exitReference = now - (1.0f - m_currentOpacity) * current->ExitFadeOutDuration;
        m_currentOpacity = 0.0f;
    }

    void SetCurrentIcon(vlUiFlowControl::SelectionGroup* group, vlUiFlowControl::Item* item, bool startDelay) override
    {
        const int index = FindIcon(m_icons, m_iconCount, group, item);
        if (index != m_currentIcon)
            SwitchIcon(index, startDelay);
    }

    int           GetIconCount() const { return m_iconCount; }
    const Record& GetIcon(int index) const { return m_icons[index]; }
    const Type&   GetDisplayType(int index) const { return m_types[index]; }

protected:
    // Null for no icon, and for an icon whose display type (which a tune file may set) was not added:
    // such an icon is not shown.
    const Type* TypeOf(int icon) const
    {
        const int type = icon >= 0 ? m_icons[icon].displayType : -1;
        return type >= 0 && type < m_typeCount ? &m_types[type] : nullptr;
    }

    // Orders the icons by group id and key, as FindIcon expects.
    void SortIcons()
    {
        std::sort(m_icons, m_icons + m_iconCount, [](const Record& a, const Record& b) {
            return a.groupId != b.groupId ? a.groupId < b.groupId : a.key < b.key;
        });
    }

    // Makes `index` (another icon than the current one) current, its fade-in after the start
    // delay when `startDelay`. True when the icon shown so far became the one fading out: an icon
    // already fading out and at least as visible as the current one keeps fading out instead.
    bool SwitchIcon(int index, bool startDelay)
    {
        const float now = uiNow();
        const bool  replaced = m_previousIcon < 0 || m_previousOpacity < m_currentOpacity;
        if (replaced) {
            m_previousIcon = m_currentIcon;
            if (const Type* previous = TypeOf(m_previousIcon))
                m_fadeOutReference = now - (1.0f - m_currentOpacity) * previous->FadeOutDuration;
        }
        m_currentIcon = index;
        if (const Type* current = TypeOf(index))
            m_selectTime = now + (startDelay ? current->StartFadeInDelay : 0.0f);
        return replaced;
    }

    Type         m_types[MaxTypes];
    std::int32_t m_typeCount = 0;
    Record       m_icons[MaxIcons];
    std::int32_t m_iconCount = 0;
};
