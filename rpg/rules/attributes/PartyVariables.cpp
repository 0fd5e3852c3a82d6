/*
 * Evaluates three expression variables from the session's player indices alone, ignoring the
 * profile passed in, so they succeed even with a null context. The total and the average share
 * GetPartyMojo, which looks the attribute up by name on each call and adds up the players' derived
 * values.
 */
#include "rpg/rules/attributes/PartyVariables.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/world/holder/LayerHolder.h"

IMPLEMENT_CLASS_INFO(CPartyMojo, CExpression, 1.0f)
IMPLEMENT_CLASS_INFO(CAverageMojo, CExpression, 1.0f)
IMPLEMENT_CLASS_INFO(CPartySize, CExpression, 1.0f)

void CPartyMojo::RegisterProperties(CClassInfo& info) { info.AppendCategory("RPG Variable"); }
void CAverageMojo::RegisterProperties(CClassInfo& info) { info.AppendCategory("RPG Variable"); }
void CPartySize::RegisterProperties(CClassInfo& info) { info.AppendCategory("RPG Variable"); }

float GetPartyMojo()
{
    const std::uint32_t mojo = GetDerivedCharacterAttributeList().FindIndexByName("Mojo", 0);
    float sum = 0.0f;
    if (mojo == kNoIndex) return sum;
    for (std::uint32_t player = 0; player < CLayerHolder::GetNumPlayers(); ++player) {
        CAICharacterProfile* profile = CAICharacterProfile::GetPlayerProfile(player);
        float value = 0.0f;
        // Only a successful computation is added. With values 10 and 14 and a third player without
        // a profile, the sum is 24 and the average divides by 3, giving 8.
        if (profile && profile->GetDerivedAttributeValue(mojo, value)) sum += value;
    }
    return sum;
}

bool CPartyMojo::Evaluate(CAICharacterProfile*, float& result)
{
    result = GetPartyMojo();
    return true;
}

bool CAverageMojo::Evaluate(CAICharacterProfile*, float& result)
{
    const std::uint32_t players = CLayerHolder::GetNumPlayers();
    result = players > 0 ? GetPartyMojo() / static_cast<float>(players) : 0.0f;
    return true;
}

bool CPartySize::Evaluate(CAICharacterProfile*, float& result)
{
    result = static_cast<float>(CLayerHolder::GetNumPlayers());
    return true;
}
