#pragma once
// CCategoryDefinition and the entity categories
//
// The entity categories are defined by the named-resource list "Entity Categories" (files
// ".TXT", else ".property", in "Categories/Entity Categories"), each definition carrying the
// category's mini-map colour (white unless its file says otherwise). The program-wide list of
// category names is what parts read and write "Categories/Category" with: the name at index n
// names category bit n of a part's flag word. Setting the list up fills the names from the
// definitions, in list order. Main thread only.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"
#include "rpg/core/text/StringList.h"
#include "rpg/graphics2d/Color.h"

#include <cstdint>

class CCategoryDefinition : public CObject {
    DECLARE_CLASS_INFO(CCategoryDefinition)

public:
    ~CCategoryDefinition() override { DestroyOwnFields(); }

    CColor m_MiniMapColor;  // "MiniMap Color"
};

CNamedResourceList<CCategoryDefinition>& GetCategoryDefinitionList();
// The category names; entry n names category bit n.
CStringList& GetCategoryDefinitions();
// Points the definition list at its folder and fills the names from it; the map-holding game
// object calls it at start-up.
void SetUpCategoryDefinitionList();
// The bit of a category name; 0 when no category among the first 16 has that name.
std::uint32_t GetCategoryBit(const char* name);
// The bit of a named flag, the name entered into the list on first use when it is missing and
// a bit is free; 0 when all 16 bits are named otherwise.
std::uint32_t GetOrRegisterCategoryBit(const char* name);
