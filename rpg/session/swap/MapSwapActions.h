#pragma once
// The scripted actions of level swapping (category "Action/Map Change"): flush one map to its
// temporary file, expire one map, or expire every map in a folder below "Levels/". Requests
// about the current map are refused with a developer report; the actions waiting for a map
// that expires are dropped. They act on the game object's level-swap table, and do nothing
// without a game object.

#include "rpg/script/Action.h"

#include <cstdint>

class CFlushMapAction : public CAction {
    DECLARE_CLASS_INFO(CFlushMapAction)

public:
    ~CFlushMapAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    std::uint32_t m_nOtherMapName = 0;  // "Other Map Name": an index in the map file list
};

class CExpireMapAction : public CAction {
    DECLARE_CLASS_INFO(CExpireMapAction)

public:
    ~CExpireMapAction() override { DestroyOwnFields(); }
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    std::uint32_t m_nOtherMapName = 0;  // "Other Map Name": an index in the map file list
};

class CExpireMapsInFolderAction : public CAction {
    DECLARE_CLASS_INFO(CExpireMapsInFolderAction)

public:
    ~CExpireMapsInFolderAction() override { DestroyOwnFields(); }
    // False for an empty folder name and for a folder without maps.
    bool Execute(CMap* map, CLayerPart* triggerPart, CAI* triggerAI, CLayerPart* instigator) override;

    char* m_pszMapDirectory = nullptr;  // "Map Directory"
};
