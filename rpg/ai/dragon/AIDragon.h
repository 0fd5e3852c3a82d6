#pragma once
// CDragonBehavior and CAIDragon
//
// A boss that stands in one place and fights by playing attack animations. Its pattern is a
// list of entries, each a sequence with the direction window and reach it suits; in combat it
// plays one entry once, steps through the pattern by the entry's offset and picks the next
// entry that fits the nearest player within 1024 pixels (any entry when there is none; after
// 100 misses, the last one looked at). Out of combat it loops "Idle". Scripts start combat and
// mark the bite and fire windows with named messages; "Dragon Took A Bite" runs the bite action
// at most once per attack. A dead dragon neither updates nor bites; the AI stays on its dead
// entity. Each attack puts the dragon into combat with the players.
//
// While any dragon exists the 3D frame cache renders ahead for player characters only (the
// dragon's attack frames are prepared at Begin instead); the switch counts dragons, so two
// dragons, or a copy of one, leave it right when one goes.
//
// Contract: owns its pattern, its bite action and the behaviours it plays. Main thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CAction;
class CEntityAnimated;
class CEntityBehaviorPlaySequenceLooped;
class CEntityBehaviorPlaySequenceOnce;

class CDragonBehavior : public CObject {
    DECLARE_CLASS_INFO(CDragonBehavior)

public:
    ~CDragonBehavior() override { DestroyOwnFields(); }

    // Whether a target at the relative angle (radians) and squared distance suits the entry.
    bool Fits(float relativeAngle, float distanceSquared) const;

    CStr         m_SequenceName;              // "Sequence Name"
    float        m_fPlaybackSpeed = 1.0f;     // "Playback Speed"
    std::int32_t m_nNextOffset = 1;           // "Next Behavior Index Offset"
    float        m_fAttackAngle = 0.0f;       // "Attack Angle", degrees
    float        m_fAngleSpread = 40.0f;      // "Attack Angle Spread", degrees
    float        m_fReachMinimum = 0.0f;      // "Attack Reach Minimum"
    float        m_fReachMaximum = 1024.0f;   // "Attack Reach Maximum"
};

class CAIDragon : public CLayerPartAI {
    DECLARE_CLASS_INFO(CAIDragon)

public:
    static constexpr int   kSearchSteps = 100;
    static constexpr float kTargetRange = 1024.0f;

    CAIDragon();
    ~CAIDragon() override;

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    bool RemoveWhenOwnerDies() const override { return false; }
    // A cross at the head bone ("Bip01 HeadNub") and the bone's three axes; nothing for a model
    // without that bone.
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    void PrepareAttackFrames(CLayerPart* part);
    void StartNextBehavior(CLayerPart* part);
    void GoIdle(CLayerPart* part);
    void UpdateCombat(CLayerPart* part, float timeStep);

    // The pattern's entry at the index; null outside the pattern or for an empty slot.
    CDragonBehavior* GetBehavior(std::int32_t index) const;
    // Whether any dragon exists (the frame cache then renders ahead for players only).
    static bool AnyDragonExists();

    CObject**                          m_ppBehaviors = nullptr;  // "Dragon Behaviors", owned
    std::uint32_t                      m_nBehaviors = 0;
    std::uint32_t                      m_nBehaviorsCapacity = 0;
    CAction*                           m_pBittenAction = nullptr;   // "Actions/Bitten Something", owned
    std::int32_t                       m_nPatternIndex = 0;         // "Debug/Attack Pattern Index"
    CEntityBehaviorPlaySequenceOnce*   m_pPlay = nullptr;           // "Debug/Play Sequence", owned
    CEntityBehaviorPlaySequenceLooped* m_pIdle = nullptr;           // "Debug/Play Sequence Looped", owned
    std::uint8_t                       m_bCombat = 0;               // "Debug/Enable Combat"
    std::uint8_t                       m_bFramesPrepared = 0;       // "Debug/Has Pre Chached All Frames"
    std::uint8_t                       m_bBite = 0;                 // "Debug/Enable Bite"
    std::uint8_t                       m_bFire = 0;                 // "Debug/Enable Fire"

private:
    bool m_bHasBitten = false;
};
