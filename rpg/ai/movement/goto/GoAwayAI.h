#pragma once
// CGoAwayAI
//
// Walks a movable entity away from the part named by "Away From" (or from its current target):
// it looks for a place behind the entity, seen from that part, up to "Max Move Distance" away,
// trying the direct direction first and then ever wider pairs of directions, 0.15 radians apart,
// across a fan of "Max Search Angle" (the vertical part squashed as the view squashes it). A
// direction whose sweep of the entity's shape meets nothing gives its end point; one that meets
// something at least "Min Move Distance" away gives the place where it met it; nearer hits are
// rejected. The place must be free for the entity to stand on. It then walks there as the go-to
// family does (GoToFamilyAI.h); when no place is reachable the entity stands and searches again
// every second.
//
// Bad input: the fan never goes round past the opposite direction (at most 41 tries, whatever
// the angle read); a part without a shape or off a map finds nothing. Main thread only.

#include "rpg/ai/movement/goto/GoToFamilyAI.h"
#include "rpg/core/properties/values/PairProperty.h"

#include <cstdint>

class CGoAwayAI : public CGoToFamilyAI {
    DECLARE_CLASS_INFO(CGoAwayAI)

public:
    static constexpr float kSearchStep = 0.15f;            // radians between two tried directions
    static constexpr float kVerticalFactor = 0.7127659f;   // the view's squash of map y
    static constexpr std::uint32_t kMaxSearchAngles = 41;  // the direct one and 20 pairs: half round

    ~CGoAwayAI() override { DestroyOwnFields(); }

    void Update(CLayerPart* part, float timeStep) override;
    void DrawSearch(CLayerPart* part, CFrameInterface* frame) override;
    void Start(CLayerPart* part) override;

    // The directions tried, in order, for the direct direction `direct` and a fan of `fan`
    // radians; answers how many were written to `out`.
    static std::uint32_t GetSearchAngles(float direct, float fan, float (&out)[kMaxSearchAngles]);
    // Searches a place, drawing the search into the frame when one is given; true when found.
    bool SearchGoAwayPosition(CLayerPart* part, CFrameInterface* frame);

    bool IsGoAwayPositionValid() const { return m_bGoAwayPosIsValid != 0; }
    const SFloatPair& GetGoAwayPosition() const { return m_GoAwayPosition; }

private:
    CStr         m_AwayFrom;                 // "Away From", a target text
    float        m_fMaxSearchAngle = 2.0f;   // "Max Search Angle", radians
    float        m_fMinMoveDistance = 64.0f; // "Min Move Distance", pixels
    float        m_fMaxMoveDistance = 200.0f;  // "Max Move Distance", pixels
    std::uint8_t m_bGoAwayPosIsValid = 0;    // "Debug/Go Away Pos Is Valid"
    SFloatPair   m_GoAwayPosition{};         // "Debug/Go Away Position"
};
