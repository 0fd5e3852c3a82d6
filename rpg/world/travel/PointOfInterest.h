#pragma once
// CPointOfInterest, GetPointsOfInterest, GetCurrentPointOfInterest
//
// An area of the game that the world map offers as a destination: its shown name, its icon and
// the icon's position on the world-map image, the map to load and the spawn point the party
// arrives at, chosen by the point it comes from ("Spawn Points", one per point of the list; an
// empty or missing entry means "Main Spawn Point"). Points are the files "*.PointOfInterest.txt"
// below "Resources/Interface/World Map", addressed by their index in the list; index 0 stands for
// no point and is never offered.
//
// A map belongs to a point by its "Point of interest affiliation", a dynamic property of the
// map's save data; the current point is the affiliation of the local player's map.
//
// Contract: the list owns its points. An index past the list reads as point 0. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/properties/values/PairProperty.h"
#include "rpg/core/text/LocalizedText.h"

#include <cstdint>

class CLayer;

class CPointOfInterest : public CObject {
    DECLARE_CLASS_INFO(CPointOfInterest)

public:
    ~CPointOfInterest() override { DestroyOwnFields(); }

    // The spawn point for a party arriving from the point `from`.
    const char* GetSpawnPointFrom(std::uint32_t from) const;

    CLocalizedText m_DisplayName;             // "Display Name"
    std::uint32_t  m_nWorldMapIcon = 0;       // "World Map Icon"
    SIntPair       m_IconPosition;            // "Icon Position", pixels on the world-map image
    std::uint8_t   m_bIsSelectable = 1;       // "Is Selectable"
    std::uint32_t  m_nMainMapFileName = 0;    // "Main Map File Name": an index in the map file list
    char*          m_pszMainSpawnPoint = nullptr;  // "Main Spawn Point", owned
    std::uint32_t  m_nSpawnPoints = 0;        // "Spawn Points/Spawn Points": by the point arrived from
    std::uint32_t  m_nSpawnPointCapacity = 0;
    char**         m_ppSpawnPoints = nullptr;  // owned texts
};

CNamedResourceList<CPointOfInterest>& GetPointsOfInterest();

// Registers "Point of interest affiliation" on the map save data's class (its registration calls it).
void          AddPointOfInterestAffiliationProperty(CClassInfo& saveDataClass);
// The map's "Point of interest affiliation" (0 for none or no map).
std::uint32_t GetPointOfInterestAffiliation(const CLayer* map);
void          SetPointOfInterestAffiliation(CLayer& map, std::uint32_t point);
// The affiliation of the local player's map; 0 without a session or map.
std::uint32_t GetCurrentPointOfInterest();
