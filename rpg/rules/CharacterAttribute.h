#pragma once
// CCharacterAttribute and the character attribute list (least form)
//
// The primary character attributes (strength, agility ...), each a text object file
// "<Name>.CharacterAttribute" in "Resources|Character Attributes", loaded on first use. The
// character profile and the races index their attribute arrays like this list; this least form
// offers the list and the class without its settings. The rules subsystem completes both.
//
// Contract: main thread only.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/NamedResourceList.h"
#include "rpg/core/objects/Object.h"

class CCharacterAttribute : public CObject {
    DECLARE_CLASS_INFO(CCharacterAttribute)

public:
    ~CCharacterAttribute() override { DestroyOwnFields(); }
};

CNamedResourceList<CCharacterAttribute>& GetCharacterAttributeList();
