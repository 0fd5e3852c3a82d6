#pragma once
// CEnablePointOfInterestOnWorldMapAction, CGotoPointOfInterestOnWorldMapAction
//
// World-map actions. Enabling flags a point of interest as found in the saved game, so that the
// world map offers it; it always succeeds. Going flags its point as found and opens the world map
// in travel mode for the one part "Player Who Will See Map" names (on this machine when it names
// nothing; a part that is no player's character gets no map), after asking whether the party is
// ready to leave: when it is not, the action fails and flags nothing.
//
// Main thread only.

#include "rpg/core/text/Str.h"
#include "rpg/script/Action.h"

#include <cstdint>

class CEnablePointOfInterestOnWorldMapAction : public CAction {
    DECLARE_CLASS_INFO(CEnablePointOfInterestOnWorldMapAction)

public:
    ~CEnablePointOfInterestOnWorldMapAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    std::uint32_t m_nPoint = 0;  // "Point Of Interest to Enable"
};

class CGotoPointOfInterestOnWorldMapAction : public CAction {
    DECLARE_CLASS_INFO(CGotoPointOfInterestOnWorldMapAction)

public:
    ~CGotoPointOfInterestOnWorldMapAction() override { DestroyOwnFields(); }

    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    std::uint32_t m_nPoint = 0;  // "Point Of Interest to go to"
    CStr          m_PlayerWhoWillSeeMap;  // "Player Who Will See Map"
};
