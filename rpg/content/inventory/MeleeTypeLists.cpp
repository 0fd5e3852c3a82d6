/*
 * Builds each of the two lists on its first call and returns that same object afterwards; the
 * entry classes register no properties, so entries differ by name alone.
 */
#include "rpg/content/inventory/MeleeTypeLists.h"

IMPLEMENT_CLASS_INFO(CMeleeSkillItem, CObject, 1.0f)

void CMeleeSkillItem::RegisterProperties(CClassInfo&) {}

IMPLEMENT_CLASS_INFO(CMeleeDualWieldItem, CObject, 1.0f)

void CMeleeDualWieldItem::RegisterProperties(CClassInfo&) {}

CNamedResourceList<CMeleeSkillItem>& GetMeleeSkillList()
{
    static CNamedResourceList<CMeleeSkillItem> list("MeleeSkill", nullptr);
    return list;
}

CNamedResourceList<CMeleeDualWieldItem>& GetMeleeDualWieldList()
{
    static CNamedResourceList<CMeleeDualWieldItem> list("MeleeDualWield", nullptr);
    return list;
}
