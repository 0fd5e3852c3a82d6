/*
 * Registers the movement speed as a property whose values are entries of a fixed name list.
 */
#include "rpg/world/entities/characters/EntityWalking.h"

#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"

IMPLEMENT_CLASS_INFO(CEntityWalking, CEntityCharacter, 3.0f)

CEnumNameTable& GetMovementSpeedList()
{
    // The numbers must agree with kWalk and kRun; the row with a null name ends the table.
    static const SEnumNameRow rows[] = {{0, "Walk", nullptr}, {1, "Run", nullptr}, {0, nullptr, nullptr}};
    static CEnumNameTable names(rows);
    return names;
}

void CEntityWalking::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CVirtualArrayItemProperty("Debug/Movement Speed", MemberOffset(&CEntityWalking::m_nMovementSpeed),
                                                   4, 1, &GetMovementSpeedList(), "Walk", nullptr));
}
