#pragma once
// CDelayAction, CRepeatAction, CWhileAction
//
// When and how often an action runs. CDelayAction queues a copy of its action on the map's
// action queue after "Delay" seconds, give or take a random "Plus or Minus"; CRepeatAction runs
// its action a number of times, at once or (with "Delay Between") the first now and copies
// queued at multiples of the delay; CWhileAction runs its action while its condition succeeds,
// at most 99 times per execution, reporting a loop that hits that guard.
//
// Contract: a repetition count comes from data; more than kMaxRepetitions repetitions in one
// execution are cut to that number, with a report. Queued copies belong to the queue.

#include "rpg/script/Action.h"

#include <cstdint>

class CDelayAction : public CAction {
    DECLARE_CLASS_INFO(CDelayAction)
public:
    ~CDelayAction() override;
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    float        m_fDelay = 1.0f;          // "Delay"
    float        m_fPlusOrMinus = 0.0f;    // "Plus or Minus"
    CAction*     m_pNextAction = nullptr;  // "Next Action", owned
    std::uint8_t m_bForgetTrigger = 0;     // "Forget Trigger"
};

class CRepeatAction : public CAction {
    DECLARE_CLASS_INFO(CRepeatAction)
public:
    static constexpr std::uint32_t kMaxRepetitions = 10000;

    ~CRepeatAction() override;
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    std::uint32_t m_nRepetitions = 0;      // "Number of Repetitions"
    CAction*      m_pAction = nullptr;     // "Action To Repeat", owned
    float         m_fDelayBetween = 0.0f;  // "Delay Between"
};

class CWhileAction : public CAction {
    DECLARE_CLASS_INFO(CWhileAction)
public:
    ~CWhileAction() override;
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    CAction* m_pCondition = nullptr;  // "Condition", owned
    CAction* m_pAction = nullptr;     // "Action To Repeat", owned
};
