#pragma once
// CDamageTypeDefinition and the damage type definition list
//
// The engine's damage types (the kind of pain that actions, collisions, doors, ground textures
// and explosions deal): each a text object file "<Name>.TXT" in "Damage Types" with one flag,
// "Unavoidable damage". Alias names resolve to another entry: the game adds "Electrical",
// "Laser" and "Physical" for "Normal".
//
// Contract: aliases answer the index of their target (kNoIndex while it is missing). Main thread
// only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/rules/AliasedResourceList.h"

#include <cstdint>

class CDamageTypeDefinition : public CObject {
    DECLARE_CLASS_INFO(CDamageTypeDefinition)

public:
    ~CDamageTypeDefinition() override { DestroyOwnFields(); }

    bool IsUnavoidable() const { return m_bUnavoidable != 0; }

private:
    std::uint8_t m_bUnavoidable = 0;  // "Unavoidable damage"
};

class CDamageTypeDefinitionList : public TAliasedResourceList<CDamageTypeDefinition> {
public:
    CDamageTypeDefinitionList() : TAliasedResourceList<CDamageTypeDefinition>("txt", nullptr) {}

    // "Electrical", "Laser" and "Physical" for "Normal".
    void AddStandardAliases();
};

// The program-wide list of damage type definitions.
CDamageTypeDefinitionList& GetDamageTypeList();
