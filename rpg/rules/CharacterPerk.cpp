/*
 * Binds a perk's requirement expressions and rank count to their property names, and holds the
 * shared perk list. The requirements are stored as plain CObject pointers; the property admits
 * them as CExpression, which is what GetRequirement relies on when it casts.
 */
#include "rpg/rules/CharacterPerk.h"

#include "rpg/core/properties/ArrayProperty.h"
#include "rpg/core/properties/IntProperty.h"
#include "rpg/core/properties/ObjectPointerProperty.h"
#include "rpg/script/expressions/Expression.h"

std::uint32_t CFixSelectionMessage::TypeId()
{
    // Registered once, on the first call; every later message gets the same id from here.
    static const std::uint32_t id = RegisterMessageType("Fix Selection");
    return id;
}

IMPLEMENT_CLASS_INFO(CCharacterPerk, CObject, 1.0f)

void CCharacterPerk::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterPerk;
    info.AddProperty(new CArrayProperty(
        "Requirements/Requirements", MemberOffset(&C::m_nRequirements), 16, MemberOffset(&C::m_nRequirementsAlloc),
        MemberOffset(&C::m_ppRequirements), MemberOffset(&C::m_ppRequirements), true,
        new CObjectPointerProperty("Requirements", 0, sizeof(CObject*), 0, CExpression::GetStaticClassInfo(), nullptr,
                                   nullptr),
        0, nullptr));
    info.AddProperty(new CIntProperty("Number of ranks", MemberOffset(&C::m_nRanks), 4, 0, 1, nullptr, 0, 0));
}

bool CCharacterPerk::HandleMessage(CMessage*) { return false; }

CExpression* CCharacterPerk::GetRequirement(std::uint32_t index) const
{
    // The unsigned comparison also covers a perk without requirements, whose array pointer is
    // null.
    return index < m_nRequirements ? static_cast<CExpression*>(m_ppRequirements[index]) : nullptr;
}

CNamedResourceList<CCharacterPerk>& GetCharacterPerkList()
{
    static CNamedResourceList<CCharacterPerk> list("Perk", nullptr);
    return list;
}
