/*
 * Adds a description to the saved character, holds the list of ready-made ones and turns one entry
 * into a new profile for a player. The player number picks the entry, whose profile is copied over
 * the defaults and then initialised; without an entry or a profile in it, the defaults are
 * initialised the same way.
 */
#include "rpg/content/profile/PreexistingCharacter.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/world/holder/LayerHolder.h"

IMPLEMENT_CLASS_INFO(CPreexistingCharacter, CSavedCharacter, 1.0f)

void CPreexistingCharacter::RegisterProperties(CClassInfo& info)
{
    using C = CPreexistingCharacter;
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Description", MemberOffset(&C::m_Description),
                                                               sizeof(CLocalizedText), 0, "", nullptr));
}

CNamedResourceList<CPreexistingCharacter>& GetPreexistingCharacterList()
{
    static CNamedResourceList<CPreexistingCharacter> list("Character.txt", nullptr);
    return list;
}

std::uint32_t GetReadyMadeIndexForPlayer(std::uint32_t player)
{
    const std::uint32_t count = GetPreexistingCharacterList().GetCount();
    // With 4 entries, players 0, 1 and 2 get entries 1, 2 and 3; player 3 and those after all get
    // entry 0.
    const std::uint32_t index = player + 1;
    return index < count ? index : 0;
}

CAICharacterProfile* MakeReadyMadeProfile(std::uint32_t player)
{
    auto* profile = new CAICharacterProfile;
    profile->ResetToDefaults();
    CNamedResourceList<CPreexistingCharacter>& list = GetPreexistingCharacterList();
    // An empty list still yields index 0, so the count is checked before GetAt.
    const CPreexistingCharacter* entry = list.GetCount() > 0 ? list.GetAt(GetReadyMadeIndexForPlayer(player)) : nullptr;
    const CAICharacterProfile* readyMade = entry ? entry->GetProfile() : nullptr;
    if (readyMade) {
        profile->CopyPropertiesFrom(*readyMade);
    } else if (CLayerHolder* session = CLayerHolder::GetSession()) {
        session->ReportWarning("No ready-made character for a player without one: a new profile is made from its race.");
    }
    // Not from the race's attributes: a ready-made character keeps its own.
    profile->InitializeStats(false);
    return profile;
}
