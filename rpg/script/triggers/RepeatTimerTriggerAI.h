#pragma once
// CRepeatTimerTriggerAI
//
// Runs its action over and over, "Delay Between Actions" plus or minus "Plus or Minus" seconds
// apart (each interval drawn from the scripts' random generator, never shorter than one
// sixtieth of a second), with its part as trigger part and instigator. A long update runs the
// action as often as the intervals that fit into it. The countdown is saved; one read back far
// overdue counts as overdue by one update only, so an update runs few actions whatever a file
// says. Timers with a spread start at a random point of their first interval so that timers
// started together drift apart. Door closing damage is made by code with the constructor.

#include "rpg/ai/base/LayerPartAI.h"

class CAction;

class CRepeatTimerTriggerAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CRepeatTimerTriggerAI)

public:
    CRepeatTimerTriggerAI() = default;
    // Takes the action; the countdown starts at 0.
    CRepeatTimerTriggerAI(CAction* action, float delay, float plusOrMinus);
    ~CRepeatTimerTriggerAI() override { DestroyOwnFields(); }

    void Begin(CLayerPart* part) override;
    void Update(CLayerPart* part, float timeStep) override;

    CAction* m_pAction = nullptr;              // "Action", owned
    float    m_fDelayBetweenActions = 1.0f;    // "Delay Between Actions", seconds
    float    m_fPlusOrMinus = 0.0f;            // "Plus or Minus", seconds
    float    m_fSecondsTillNextExecute = 0.0f;  // "Seconds Till Next Execute"

private:
    float NextInterval() const;
};
