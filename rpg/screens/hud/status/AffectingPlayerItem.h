#pragma once
// CAffectingPlayerItem: one of the things that currently affect a character (a poison, a
// blessing, a timed spell), shown as a status icon with its description as a tool tip. The icon
// empties like a gauge with the remaining time; a remaining time of kNeverRunsOut never runs out.
//
// Contract: main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CAffectingPlayerItem : public CObject {
    DECLARE_CLASS_INFO(CAffectingPlayerItem)

public:
    static constexpr float kNeverRunsOut = 9999999.0f;

    ~CAffectingPlayerItem() override { DestroyOwnFields(); }

    const CStr&   GetDescriptionText() const { return m_Description; }
    std::uint32_t GetIcon() const { return m_nIcon; }
    float         GetTotalDuration() const { return m_fTotalDuration; }
    float         GetRemainingTime() const { return m_fRemainingTime; }
    // The full part of the icon, 0 to 1: remaining over total; full for an item without a total
    // (which the server takes away at its next count-down).
    float         GetFraction() const;

    void Set(std::uint32_t icon, const CStr& description)
    {
        m_nIcon = icon;
        m_Description = description;
    }
    // Lengthens the item to `seconds` when that outlasts its total or its remaining time.
    void Refresh(float seconds);
    // Counts down; false once the item has run out.
    bool CountDown(float seconds);
    // The remaining time as the client gets it, a multiple of 0.05 seconds.
    void RoundRemainingTimeForClient();

private:
    CStr          m_Description;            // "Description", the key
    std::uint32_t m_nIcon = 0;              // "Icon": frame list entry
    float         m_fTotalDuration = 0.0f;  // "Total Duration", seconds
    float         m_fRemainingTime = 0.0f;  // "Remaining Time", seconds
};
