#pragma once
// CWaitAI, CWaitWithExpressionAI
//
// CWaitAI waits "Time To Wait" seconds from a Begin that finds its timer run out (a wait begun
// again while counting keeps its remaining time), running "Behavior to run" meanwhile on an
// animated entity; when the time is up it runs "Done Action" once and, with "Delete AI When
// Done", marks itself for deletion. CWaitWithExpressionAI adds the value of "Additional Wait
// Time", evaluated for the part's character, at every Begin.

#include "rpg/ai/base/LayerPartAI.h"

#include <cstdint>

class CAction;
class CEntityBehavior;
class CExpression;

class CWaitAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CWaitAI)

public:
    CWaitAI() = default;
    // For code: a wait reset to its defaults with the time, done action (owned) and flags given.
    CWaitAI(float seconds, CAction* doneAction, bool deleteWhenDone, bool removeWhenActorDies);
    ~CWaitAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;
    bool RemoveWhenOwnerDies() const override { return m_bRemoveIfActorDies != 0; }

    float            m_fTimeToWait = 1.0f;        // "Time To Wait"
    float            m_fTimeLeft = 0.0f;          // "Debug/Time Left"
    CAction*         m_pDoneAction = nullptr;     // "Done Action", owned
    CEntityBehavior* m_pBehavior = nullptr;       // "Behavior to run", owned
    std::uint8_t     m_bDeleteWhenDone = 0;       // "Delete AI When Done"
    std::uint8_t     m_bRemoveIfActorDies = 1;    // "Remove Wait AI If Actor Dies"
};

class CWaitWithExpressionAI : public CWaitAI {
    DECLARE_CLASS_INFO(CWaitWithExpressionAI)

public:
    ~CWaitWithExpressionAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;

    CExpression* m_pAdditionalTime = nullptr;  // "Additional Wait Time", owned
};
