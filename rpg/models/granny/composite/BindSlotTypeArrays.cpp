/*
 * Relabels array properties that a class descriptor already holds, so a composite class only has
 * to pass their names.
 */
#include "rpg/models/granny/composite/BindSlotTypeArrays.h"

#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/rules/character/CharacterSlotType.h"

void BindArraysToSlotTypes(CClassInfo& info, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        // The cast is unchecked: a name that is found must belong to an array property.
        auto* array = static_cast<CArrayProperty*>(info.FindProperty(name));
        if (array == nullptr) continue;
        array->SetItemNames(&GetCharacterSlotTypeList());
        array->SetDescriptionFlag(3);
    }
}
