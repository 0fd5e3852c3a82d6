#include "rpg/rules/character/GenderNames.h"

#include "rpg/core/text/LocalizedCaption.h"

CStringList& GetGenderNames()
{
    // The captions let the localized string table translate the two names.
    static const CLocalizedCaption male("Male");
    static const CLocalizedCaption female("Female");
    static CStringList names;
    if (names.GetCount() == 0) {
        names.AddItem("Male");
        names.AddItem("Female");
    }
    return names;
}
