#pragma once
// CollideTriggerAI, CPassThroughTriggerAI
//
// The two triggers that act on the collision messages their part receives. CollideTriggerAI
// runs "Action" when a valid part is stopped by its part, at most once per "Disallow Retrigger"
// seconds of game time for all parts together; a collision inside that window runs "Action for
// Failed Retrigger" instead. "Retrigger Disallow Time For" is kept for files and saves only.
// CPassThroughTriggerAI lets every mover through its part and runs "Action" for each valid one
// that does. Both answer only the collision messages they use; the actions are owned.

#include "rpg/script/triggers/TriggerAI.h"

class CollideTriggerAI : public CTriggerAI {
    DECLARE_CLASS_INFO(CollideTriggerAI)

public:
    enum : std::uint32_t { kEachObject = 0, kAllObjects = 1 };

    ~CollideTriggerAI() override { DestroyOwnFields(); }

    bool HandleMessage(CLayerPart* part, CMessage* message) override;
    // The part's bounds polygon: bright after a trigger, dim inside the retrigger window.
    void DrawDebug(CLayerPart* part, CFrameInterface* frame) override;

    CAction*      m_pAction = nullptr;                   // "Action", owned
    float         m_fDisallowRetrigger = 0.5f;           // "Disallow Retrigger", seconds
    float         m_fLastTriggerTime = 0.0f;             // "Last Trigger Time", game time
    std::uint32_t m_nRetriggerDisallowTimeFor = kAllObjects;  // "Retrigger Disallow Time For"
    CAction*      m_pActionForFailedRetrigger = nullptr;  // "Action for Failed Retrigger", owned
    bool          m_bTriggeredSinceLastDrawn = false;     // not a property

private:
    bool InRetriggerWindow(float now) const;
};

class CPassThroughTriggerAI : public CTriggerAI {
    DECLARE_CLASS_INFO(CPassThroughTriggerAI)

public:
    ~CPassThroughTriggerAI() override { DestroyOwnFields(); }

    bool HandleMessage(CLayerPart* part, CMessage* message) override;

    CAction* m_pAction = nullptr;  // "Action", owned
};
