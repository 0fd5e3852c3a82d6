#pragma once
// CPointsOfInterestStates, CPointOfInterestStateData
//
// Which points of interest the party has found: one state per point of the point-of-interest
// list ("Slots"), kept in the saved game ("Points of interest states", made when a point is first
// flagged) and copied into each player's character sheet, whose copy also names the point the
// player is at ("Point Player Is Near").
//
// Bad input: the slots come from saved games and peers; a slot list shorter than the point list,
// or an empty slot, reads as not found, and flagging a point past the slots grows them.
// Contract: the states own their slots. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"

#include <cstdint>

class CSaveGameData;

class CPointOfInterestStateData : public CObject {
    DECLARE_CLASS_INFO(CPointOfInterestStateData)

public:
    ~CPointOfInterestStateData() override { DestroyOwnFields(); }

    std::uint8_t m_bHasBeenFound = 0;  // "Has Been Found"
};

class CPointsOfInterestStates : public CObject {
    DECLARE_CLASS_INFO(CPointsOfInterestStates)

public:
    ~CPointsOfInterestStates() override { DestroyOwnFields(); }
    // Sizes the slots by the point-of-interest list, each not found.
    void ResetToDefaults() override;

    bool          HasBeenFound(std::uint32_t point) const;
    void          SetFound(std::uint32_t point);
    std::uint32_t GetSlotCount() const { return m_nPoints; }
    std::uint32_t GetPointPlayerIsNear() const { return m_nPointPlayerIsNear; }

    // Copies the saved game's states (made there when absent) and notes the current point.
    void RefreshFromSaveGame();

    // The saved game's states, made there when absent; null without saved-game data.
    static CPointsOfInterestStates* GetSaved();
    // The states of that saved-game data, made there when absent.
    static CPointsOfInterestStates& GetFrom(CSaveGameData& data);
    // Flags the point as found in the saved game's states.
    static void FlagFound(std::uint32_t point);

private:
    // The point's slot, made (not found) when missing; the slots grow to reach it.
    CPointOfInterestStateData& Slot(std::uint32_t point);

    CPointOfInterestStateData** m_Points = nullptr;  // "Slots", owned
    std::uint32_t               m_nPoints = 0;
    std::uint32_t               m_nCapacity = 0;
    std::uint32_t               m_nPointPlayerIsNear = 0;  // "Point Player Is Near"
};
