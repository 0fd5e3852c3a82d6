#pragma once
// CTriggerAI
//
// The base of the AIs that run an action when another part meets a condition at their part
// (collides with it, passes through it, touches its area). It holds the "Triggered By/" filter
// that decides which parts may set the trigger off, the once-only rule and the automatic flip
// of a switch part, and FireAction, the one routine through which every trigger runs its held
// actions: a trigger counts as triggered only when the action answers true, so a failing
// once-only trigger stays armed. Its own state ("Debug/Was Triggered") is a property, saved and
// copied with it. Old files that name the allowed part by "Required Name" still load. Main
// thread only.

#include "rpg/ai/base/LayerPartAI.h"
#include "rpg/core/text/Str.h"

#include <cstdint>

class CAction;
class CLayer;

class CTriggerAI : public CLayerPartAI {
    DECLARE_CLASS_INFO(CTriggerAI)

public:
    ~CTriggerAI() override { DestroyOwnFields(); }

    // False only for a once-only trigger that has fired.
    virtual bool CanTrigger() const;
    // Whether the candidate may set the trigger off (the name first, then the hit points, then
    // the category switches).
    bool IsValidTriggerer(CLayerPart* triggerPart, CLayerPart* candidate) const;
    // Runs the action in `field` with this AI as trigger AI on the trigger part's map, under the
    // once-only and switch rules; true when it ran and answered true.
    bool FireAction(CLayer* map, CAction*& field, CLayerPart* triggerPart, CLayerPart* instigator);

    void ReadCustomProperties(const char* name, const char* value, CFileStream* stream) override;

    std::uint8_t m_bTriggerOnlyOnce = 0;         // "Trigger Only Once"
    std::uint8_t m_bWasTriggered = 0;            // "Debug/Was Triggered"
    std::uint8_t m_bTriggerMustHaveHP = 0;       // "Triggered By/Trigge Must Have HP"
    std::uint8_t m_bTriggeredByAnything = 0;     // "Triggered By/Triggered By Anything"
    std::uint8_t m_bTriggeredByPlayers = 1;      // "Triggered By/Triggered By Players"
    std::uint8_t m_bTriggeredByPlayerFriends = 0;  // "Triggered By/Triggered By Player Friends"
    std::uint8_t m_bTriggeredByEnemies = 0;      // "Triggered By/Triggered By Enemies"
    std::uint8_t m_bTriggeredByProjectiles = 0;  // "Triggered By/Triggered By Projectiles"
    std::uint8_t m_bTriggeredByCompanions = 0;   // "Triggered By/Triggered By Companions"
    CStr         m_TriggeredByName;              // "Triggered By/Triggered By Name"
    std::uint8_t m_bAutoFlipSwitch = 1;          // "Auto-Flip Switch"
};
