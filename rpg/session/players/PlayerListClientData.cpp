/*
 * Builds the list of players that travels with a character sheet and reads it back by index. The
 * registered properties describe the raw members, and the list grows and shrinks only through its
 * array property, which keeps pointer, count and allocation in step. Rebuild empties the list,
 * then makes, fills and appends one item per player.
 */
#include "rpg/session/players/PlayerListClientData.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/rules/attributes/CharacterClientData.h"
#include "rpg/session/net/DirectPlay8Session.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <cfloat>

namespace {

constexpr std::int32_t kMostHealth = 200;

// A message names no more players than a session holds.
std::uint32_t PlayerLimit() { return CDirectPlay8Session::kMaxPlayers; }

// Set by RegisterProperties and used by Rebuild and AddPlayer, so the class must be registered
// before either runs. It holds no list itself: each call passes the object whose array it changes.
CArrayProperty* g_pPlayersProperty = nullptr;

}  // namespace

IMPLEMENT_CLASS_INFO(CPlayerListClientDataItem, CObject, 1.0f)

void CPlayerListClientDataItem::RegisterProperties(CClassInfo& info)
{
    using C = CPlayerListClientDataItem;
    info.AddProperty(new CStringProperty("Name", MemberOffset(&C::m_Name), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(new CIntProperty("Health", MemberOffset(&C::m_nHealth), 4, 1, 0, nullptr, 0, kMostHealth));
    info.AddProperty(new CFloatProperty("Position X", MemberOffset(&C::m_fX), 4, 1, 0.0f, nullptr, -FLT_MAX, FLT_MAX));
    info.AddProperty(new CFloatProperty("Position Y", MemberOffset(&C::m_fY), 4, 1, 0.0f, nullptr, -FLT_MAX, FLT_MAX));
}

// Fields that the character cannot supply keep their earlier values, so Rebuild resets the item
// first.
void CPlayerListClientDataItem::FillFromCharacter(CLayerPart& character)
{
    if (const CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(&character))
        m_Name = profile->GetUserAssignedName();
    const FloatPoint position = character.GetMapPosition();
    m_fX = position.x;
    m_fY = position.y;
    // The class check makes the cast below valid. A fraction of 0.756 becomes 75.6 and is stored
    // as 76.
    if (character.IsKindOf(CEntityDestructable::GetStaticClassInfo()))
        m_nHealth = RoundToInt32(static_cast<CEntityDestructable&>(character).GetHealthFraction() * 100.0f);
}

IMPLEMENT_CLASS_INFO(CPlayerListClientData, CObject, 1.0f)

void CPlayerListClientData::RegisterProperties(CClassInfo& info)
{
    using C = CPlayerListClientData;
    g_pPlayersProperty = new CArrayProperty(
        "Players", MemberOffset(&C::m_nPlayers), sizeof(CObject*), MemberOffset(&C::m_nPlayersAlloc),
        MemberOffset(&C::m_Players), MemberOffset(&C::m_Players), true,
        new CObjectPointerProperty("Player", 0, sizeof(CObject*), 1, CPlayerListClientDataItem::GetStaticClassInfo(),
                                   nullptr, nullptr),
        1, nullptr);
    // The limit is passed as a function, not as a number, and bounds the count that a message may
    // name.
    g_pPlayersProperty->SetMessageCountLimit(&PlayerLimit);
    info.AddProperty(g_pPlayersProperty);
}

void CPlayerListClientData::Rebuild()
{
    // Without emptying first, new items would land behind the old ones and index i would no longer
    // mean player i.
    g_pPlayersProperty->Resize(this, 0);
    const std::uint32_t count = CLayerHolder::GetNumPlayers();
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* item = new CPlayerListClientDataItem;
        item->ResetToDefaults();
        if (CLayerPart* character = CLayerHolder::GetPlayerCharacter(i)) item->FillFromCharacter(*character);
        // Appended even when the player has no character, so later players keep their index: if
        // player 1 of three has none, player 2 is still found at index 2.
        AddPlayer(item);
    }
}

// AppendElement answers the address of the new slot, and the pointer is written there as a CObject
// pointer, the element type of the array. The caller must not delete the item afterwards.
void CPlayerListClientData::AddPlayer(CPlayerListClientDataItem* player)
{
    *static_cast<CObject**>(g_pPlayersProperty->AppendElement(this)) = player;
}

const CPlayerListClientDataItem* CPlayerListClientData::GetPlayer(std::uint32_t index) const
{
    return index < m_nPlayers ? static_cast<const CPlayerListClientDataItem*>(m_Players[index]) : nullptr;
}

const CPlayerListClientData* GetPlayerListClientData() { return GetLocalCharacterClientData().GetPlayerList(); }
