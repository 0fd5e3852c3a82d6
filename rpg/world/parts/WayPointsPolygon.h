#pragma once
// CWayPointsPolygon and CWeaponDischargedMessage
//
// A polygon that map designers place to seed the map's way points: the way-point builder
// collects these parts (Stationary, none of Active, Has Hit Points, Tries To Collide,
// Collideable, Marked For Deletion) and inserts their points, primary polygons first. In play
// the polygon has no use and deletes itself on its first AI update.

#include "rpg/core/shell/messages/Messages.h"
#include "rpg/world/parts/FreeRangePoly.h"

#include <cstdint>

class CWayPointsPolygon : public CFreeRangePoly {
    DECLARE_CLASS_INFO(CWayPointsPolygon)

public:
    static constexpr std::uint32_t kIgnoredFlags = 0x009D0000;
    enum EPriority : std::uint32_t { kPrimary = 0, kSecondary = 1 };

    ~CWayPointsPolygon() override { DestroyOwnFields(); }

    void ResetToDefaults() override;
    void UpdateAIs(float timeStep) override;
    void ClearWayPointFlags() { RemoveFlags(kIgnoredFlags); }

    std::uint32_t GetInsertionPriority() const { return m_nInsertionPriority; }
    bool          IncludesClosingSegment() const { return m_bIncludeClosingSegment != 0; }

private:
    std::uint32_t m_nInsertionPriority = kSecondary;  // "Insertion Priority"
    std::uint8_t  m_bIncludeClosingSegment = 1;       // "Include Closing Segment"
};

// Reports that a weapon was discharged: the outermost part of the one that fired, and its target.
class CWeaponDischargedMessage : public CMessage {
public:
    static std::uint32_t TypeId();
    explicit CWeaponDischargedMessage(CLayerPart& firingPart);

    CLayerPart* m_pDischarger;  // borrowed: for the message's delivery
    CLayerPart* m_pTarget;  // borrowed: for the message's delivery
};
