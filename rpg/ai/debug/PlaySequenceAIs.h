#pragma once
// CPlaySequenceLoopedAI and CPlaySequenceOnceAI
//
// Play an entity sequence (in a loop, or once) and run "Stop Action" when the play has ended
// (by default telling the part "AI Done", so that a series moves on): the looped one at every
// update while ended, the once one only once with "Execute Action Only Once". "Behavior" is the
// template of the play; as flyweights they may serve every entity of a model, so each part
// plays its own copy and keeps its own "action executed" state. Other parts than animated
// entities are left alone.
//
// Contract: owns the template, the stop action and the copies, which are made at Begin (never
// per frame) and dropped when their part is gone or the AI is destroyed. Main thread only.

#include "rpg/ai/base/FlyweightLayerPartAI.h"
#include "rpg/core/objects/links/CheckedId.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceLooped.h"
#include "rpg/world/behaviors/EntityBehaviorPlaySequenceOnce.h"

#include <cstdint>
#include <vector>

class CAction;
class CEntityAnimated;

// The plays of one sequence AI, one per part.
class CSequencePlays {
public:
    struct SPlay {
        CCheckedRef<CLayerPart, CLayerPart> part;
        CEntityBehavior*       behavior = nullptr;  // owned
        bool                   actionExecuted = false;
    };

    CSequencePlays() = default;
    CSequencePlays(const CSequencePlays&) = delete;
    CSequencePlays& operator=(const CSequencePlays&) = delete;
    ~CSequencePlays();

    // A fresh copy of the template for the part (replacing its earlier play); plays of parts
    // that are gone are dropped first.
    SPlay& Start(CLayerPart* part, const CEntityBehavior& behaviorTemplate);
    SPlay* Find(const CLayerPart* part);

private:
    std::vector<SPlay> m_Plays;
};

class CPlaySequenceLoopedAI : public CFlyweightLayerPartAI {
    DECLARE_CLASS_INFO(CPlaySequenceLoopedAI)

public:
    ~CPlaySequenceLoopedAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool HandleMessage(CLayerPart* part, CMessage* message) override;

    CEntityBehaviorPlaySequenceLooped m_Behavior;              // "Behavior"
    CAction*                          m_pStopAction = nullptr;  // "Stop Action", owned

private:
    CSequencePlays m_Plays;
};

class CPlaySequenceOnceAI : public CFlyweightLayerPartAI {
    DECLARE_CLASS_INFO(CPlaySequenceOnceAI)

public:
    ~CPlaySequenceOnceAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;

    CEntityBehaviorPlaySequenceOnce m_Behavior;                  // "Behavior"
    CAction*                        m_pStopAction = nullptr;     // "Stop Action", owned
    std::uint8_t                    m_bActionOnlyOnce = 0;       // "Execute Action Only Once"
    std::uint8_t                    m_bActionExecuted = 0;       // "Debug/Stop Action Executed"

private:
    CSequencePlays m_Plays;
};
