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

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/NamedResourceList.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/text/Str.h"

#include <cstdint>
#include <utility>
#include <vector>

class CDamageTypeDefinition : public CObject {
    DECLARE_CLASS_INFO(CDamageTypeDefinition)

public:
    ~CDamageTypeDefinition() override { DestroyOwnFields(); }

    bool IsUnavoidable() const { return m_bUnavoidable != 0; }

private:
    std::uint8_t m_bUnavoidable = 0;  // "Unavoidable damage"
};

class CDamageTypeDefinitionList : public CNamedResourceList<CDamageTypeDefinition> {
public:
    CDamageTypeDefinitionList() : CNamedResourceList<CDamageTypeDefinition>("txt", nullptr) {}

    // An entry's name, or an alias of one.
    std::uint32_t FindIndexByName(const char* name, std::uint32_t hint) const override;
    void          AddAlias(const char* alias, const char* target);
    // "Electrical", "Laser" and "Physical" for "Normal".
    void          AddStandardAliases();

private:
    std::vector<std::pair<CStr, CStr>> m_Aliases;
};

// The program-wide list of damage type definitions.
CDamageTypeDefinitionList& GetDamageTypeList();
