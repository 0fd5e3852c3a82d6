/*
 * Keeps the list of body parts that can be aimed at, picks the part an attack goes for and runs
 * that part's critical-hit chances against a roll. The part travels between these steps as an
 * index into the shared list, which is checked against the list before use.
 */
#include "rpg/rules/TargetBodyPart.h"

#include "rpg/content/GameEventLog.h"
#include "rpg/core/properties/ArrayProperty.h"
#include "rpg/core/properties/ObjectPointerProperty.h"
#include "rpg/rules/CriticalHitEffect.h"
#include "rpg/rules/CriticalHitEffectRoll.h"

#include <cstddef>

IMPLEMENT_CLASS_INFO(CTargetBodyPart, CObject, 1.0f)

void CTargetBodyPart::RegisterProperties(CClassInfo& info)
{
    using A = TProfileArray<CObject*>;
    const std::uint32_t rows = MemberOffset(&CTargetBodyPart::m_CriticalHits);
    info.AddProperty(new CArrayProperty(
        "Critical Hits", rows + offsetof(A, m_nCount), sizeof(A), rows + offsetof(A, m_nCapacity),
        rows + offsetof(A, m_pData), rows, true,
        new CObjectPointerProperty("Critical Hit", 0, sizeof(CObject*), 1,
                                   CCriticalHitEffectChance::GetStaticClassInfo(), nullptr, nullptr),
        1, nullptr));
}

CTargetBodyPart::~CTargetBodyPart() { DestroyOwnFields(); }

CNamedResourceList<CTargetBodyPart>& GetTargetBodyPartList()
{
    static CNamedResourceList<CTargetBodyPart> list("TargetBodyPart", nullptr);
    return list;
}

// The attacker is not read, so every caller gets the index of "Torso".
std::uint32_t GetTargetBodyPart(CAICharacterProfile*)
{
    static std::uint32_t s_nTorso = kNoIndex;
    CNamedResourceList<CTargetBodyPart>& list = GetTargetBodyPartList();
    // The cached index is looked up again when the list has shrunk or changed: with 2 cached and
    // two items left, 2 >= 2 ends the test before a name is read past the end.
    if (s_nTorso >= list.GetCount() || CompareItemNames(list.GetItemName(s_nTorso), "Torso") != 0)
        s_nTorso = list.FindOrReport("Torso", 0);
    return s_nTorso;
}

void RunBodyPartCriticalHits(CriticalHitEffectRoll& roll)
{
    CNamedResourceList<CTargetBodyPart>& list = GetTargetBodyPartList();
    // An index outside the list, as when no "Torso" was found, becomes null and ends the walk
    // before anything is logged.
    const CTargetBodyPart* part = roll.bodyPart < list.GetCount() ? list.GetAt(roll.bodyPart) : nullptr;
    if (!part) return;
    CStr text;
    text.Format("Critical Hit Dice Roll=%u", roll.dice);
    CGameEventLog::GetInstance().AddEvent(kEventTypeCriticalHitVerbose, text.GetCString(), nullptr, -1);
    for (CObject* row : part->GetCriticalHits())
        if (row) static_cast<const CCriticalHitEffectChance*>(row)->Apply(roll);
}
