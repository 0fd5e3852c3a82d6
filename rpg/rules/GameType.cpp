/*
 * Supplies the base of all game types: two settings, a default score label and event operations
 * that do nothing, so a subclass overrides only the moments it cares about. The shared list of
 * game types is built on first call.
 */
#include "rpg/rules/GameType.h"

#include "rpg/core/properties/ListItemRefProperty.h"
#include "rpg/core/properties/StringProperty.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/models/ModelList.h"

IMPLEMENT_ABSTRACT_CLASS_INFO(CGameType, CObject, 1.0f)

void CGameType::RegisterProperties(CClassInfo& info)
{
    using C = CGameType;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Game Name", MemberOffset(&C::m_GameName),
                                                               sizeof(CLocalizedText), 1, "Put Name Here", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Default Player Model", MemberOffset(&C::m_nDefaultPlayerModel), 4,
                                                   0, &GetModelList(), nullptr, nullptr));
}

void CGameType::OnGameStarted() {}

void CGameType::Update(float) {}

void CGameType::OnCharacterKilled(CLayerPart*, CLayerPart*) {}

const char* CGameType::GetScoreLabel() const
{
    // Static because the caller receives a bare pointer: the caption behind it must outlive the
    // call.
    static const CLocalizedCaption label("Score");
    return label.GetCString();
}

CNamedResourceList<CGameType>& GetGameTypeList()
{
    static CNamedResourceList<CGameType> list("KGT", nullptr);
    return list;
}
