#pragma once
// CMeleeSkillItem, CMeleeDualWieldItem and their lists
//
// Two lists that name melee skill types ("<Name>.MeleeSkill" in "Resources|Melee Skills") and
// dual-wield types ("<Name>.MeleeDualWield" in "Resources|Melee Dual Weild"). An entry is only
// its name: editors offer the names and no rule reads more. The session registers the folders.
//
// Contract: main thread only; the lists live for the run and own their entries.

#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/NamedResourceList.h"

class CMeleeSkillItem : public CObject {
    DECLARE_CLASS_INFO(CMeleeSkillItem)

public:
    ~CMeleeSkillItem() override { DestroyOwnFields(); }
};

class CMeleeDualWieldItem : public CObject {
    DECLARE_CLASS_INFO(CMeleeDualWieldItem)

public:
    ~CMeleeDualWieldItem() override { DestroyOwnFields(); }
};

CNamedResourceList<CMeleeSkillItem>&     GetMeleeSkillList();
CNamedResourceList<CMeleeDualWieldItem>& GetMeleeDualWieldList();
