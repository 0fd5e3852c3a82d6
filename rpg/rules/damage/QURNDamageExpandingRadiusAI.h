#pragma once
// CQURNDamageExpandingRadiusAI: continuous damage inside a growing ring
//
// Attached to a part (an explosion, a spell's fireball, a burning patch), it deals every frame
// the per-second damage of "Damages per second", times the frame time, to each qualifying
// character inside an ellipse around the part whose radius grows (or shrinks) from the start to
// the end radius over the start-to-end time (ExpandingRadiusAt) and then stays; with a time of 0
// the whole per-second amount lands every frame. The centre is the part's position, plus the
// ground point of "Track Parents Bone" when the part's 3D model has that bone at its current
// frame. The damage falls off linearly from the centre
// to "Outside Edge Percent" at the end radius and may be limited to a cone in front of the
// source. Radii, time, cone and damage amounts are evaluated once, at Begin, in the statistics
// of "Who is doing damage" (else of the plug-in user of the moment). The source is the part, or
// its creator when "Creator Should Do Damage" is set (the creator is then spared). Every
// character damaged also gets the over-time damages of the list queued on it. It never ends by
// itself. The current radius and the seconds elapsed are saved ("Debug/Current Radius",
// "Debug/Elapsed Time"), so a loaded ring goes on from where it was.
//
// Bad data: an end radius not above 0 and a "YX Ratio" that is no number above 0 never divide
// (the ratio falls back to the map's 0.71276593); the falloff factor stays within [0, 1]; a
// negative elapsed time read back is taken as 0.
//
// Contract: owns its expressions, damages, action and evaluated bundle. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/content/profile/ProfileArray.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CAction;
class CCanOfWhoopAss;
class CExpression;
struct SFloatPoint;

class CQURNDamageExpandingRadiusAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CQURNDamageExpandingRadiusAI)

public:
    ~CQURNDamageExpandingRadiusAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    float GetCurrentRadius() const { return m_fCurrentRadius; }

private:
    // The amounts of the frame for a character at `distance`, through the damage coordinator.
    void DamageCharacter(CLayerPart& source, CLayerPart& victim, float scale, float distance);
    bool InsideCone(const CLayerPart& source, const CLayerPart& victim) const;
    // The part's map position, moved by the tracked bone's ground point when it has one.
    SFloatPoint Centre(CLayerPart& part) const;
    float YXRatio() const;

    CStr                    m_WhoIsDoingDamage;           // "Who is doing damage"
    std::uint8_t            m_bDamagePlayers = 0;         // "Damage Players"
    std::uint8_t            m_bDamagePlayerFriends = 0;   // "Damage Player Friends"
    std::uint8_t            m_bDamageEnemies = 1;         // "Damage Enemies"
    std::uint8_t            m_bCreatorDoesDamage = 1;     // "Creator Should Do Damage"
    CExpression*            m_pStartRadius = nullptr;     // "Start Radius Expression", owned
    CExpression*            m_pEndRadius = nullptr;       // "End Radius Expression", owned
    CExpression*            m_pStartToEndTime = nullptr;  // "Start To End Time Expression", owned
    CExpression*            m_pConeAngle = nullptr;       // "Cone Angle Expression", owned
    TProfileArray<CObject*> m_DamageList;                 // "Damages per second", owned CQURNDamage
    float                   m_fOutsideEdgePercent = 100.0f;  // "Outside Edge Percent"
    float                   m_fYXRatio = 0.71276593f;     // "YX Ratio"
    std::uint32_t           m_nTrackedBone = 0;           // "Track Parents Bone", 0 none
    CAction*                m_pAction = nullptr;          // "Action", owned
    float                   m_fStartRadius = 10.0f;       // "Debug/Start Radius"
    float                   m_fEndRadius = 100.0f;        // "Debug/End Radius"
    float                   m_fStartToEndTime = 1.0f;     // "Debug/Start To End Time"
    float                   m_fMaximumConeAngle = 360.0f; // "Debug/Maximum Cone Angle"
    CCanOfWhoopAss*         m_pCan = nullptr;             // "Debug/Can of whoop ass", owned

    float m_fCurrentRadius = 0.0f;                        // "Debug/Current Radius"
    float m_fElapsed = 0.0f;                              // "Debug/Elapsed Time"
};
