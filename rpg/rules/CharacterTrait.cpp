/*
 * Holds the one shared list of traits, built on first call; applying a trait leaves the profile
 * unchanged.
 */
#include "rpg/rules/CharacterTrait.h"

IMPLEMENT_CLASS_INFO(CCharacterTrait, CObject, 1.0f)

void CCharacterTrait::RegisterProperties(CClassInfo&) {}

void CCharacterTrait::Apply(const SCharacterTraitContext&) {}

CNamedResourceList<CCharacterTrait>& GetCharacterTraitList()
{
    static CNamedResourceList<CCharacterTrait> list("Trait", nullptr);
    return list;
}
