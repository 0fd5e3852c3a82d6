#pragma once
// CDamageTypeDefinition and the damage-type list (least form)
//
// Damage types (fire, acid ...) belong to the role-playing rules. The 2D graphics needs only the
// program-wide list of them ("Damage Types"), so that ground textures can name the damage they
// deal; this least form offers the class and the list and nothing else. The rules subsystem
// completes this class and sets the list's folder.

#include "rpg/core/objects/ClassInfo.h"
#include "rpg/core/objects/NamedResourceList.h"
#include "rpg/core/objects/Object.h"

class CDamageTypeDefinition : public CObject {
    DECLARE_CLASS_INFO(CDamageTypeDefinition)

public:
    ~CDamageTypeDefinition() override { DestroyOwnFields(); }
};

// The program-wide list of damage types (text object files).
CNamedResourceList<CDamageTypeDefinition>& GetDamageTypeList();
