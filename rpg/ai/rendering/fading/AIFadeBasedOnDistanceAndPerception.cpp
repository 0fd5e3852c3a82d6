/*
 * Sets an entity's fade factor from its distance to the nearest player character. Update gathers
 * two values over all players, the distance within which the entity is opaque and the nearest
 * distance, and only then picks transparent, opaque or a blend. No result is kept in the AI: it
 * goes into one fade slot of the entity, and DrawDebug shows the limits the settings allow.
 */
#include "rpg/ai/rendering/fading/AIFadeBasedOnDistanceAndPerception.h"

#include "rpg/ai/base/categories/CategoryDefinition.h"
#include "rpg/ai/base/control/ScriptAISupport.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FlagsProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/script/Action.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kScriptFactor = 1;
// These two are reciprocals: the first stretches vertical distance in Update, the second flattens
// the ellipses in DrawDebug. Change them together, or the drawn limits no longer match the
// measured ones.
constexpr float         kVerticalScale = 1.4029851f;
constexpr float         kDebugAspect = 0.71276593f;

std::uint32_t PerceptionIndex()
{
    static const std::uint32_t index = GetCharacterAttributeList().FindIndexByName("(PE) Perception", 0);
    return index;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CAIFadeBasedOnDistanceAndPerception, CFlyweightLayerPartAI, 3.0f)

void CAIFadeBasedOnDistanceAndPerception::RegisterProperties(CClassInfo& info)
{
    using C = CAIFadeBasedOnDistanceAndPerception;
    info.SetCategory("AI/Rendering");
    info.AddProperty(new CFlagsProperty("Targets/Valid Targets", MemberOffset(&C::m_nValidTargets), 4, 1,
                                        &GetCategoryDefinitions(), "Player", nullptr));
    const auto whole = [&info](const char* name, std::int32_t C::*field, std::int32_t value, std::int32_t low,
                               std::int32_t high) {
        info.AddProperty(new CIntProperty(name, MemberOffset(field), 4, 1, value, nullptr, low, high));
    };
    whole("Min Perception", &C::m_nMinPerception, 3, 0, 10);
    whole("Min Opacity One Dist", &C::m_nMinOpaqueDistance, 40, 20, 250);
    whole("Max Perception", &C::m_nMaxPerception, 3, 0, 20);
    whole("Max Opacity One Dist", &C::m_nMaxOpaqueDistance, 140, 20, 300);
    whole("Fade Out Dist", &C::m_nFadeOutDistance, 50, 10, 50);
    info.AddProperty(NewActionProperty("Become Opaque Action", MemberOffset(&C::m_pBecomeOpaqueAction)));
}

void CAIFadeBasedOnDistanceAndPerception::Update(CLayerPart* part, float)
{
    CEntityAnimated* entity = AsAnimatedEntity(part);
    if (!entity) return;
    const auto minDistance = static_cast<float>(m_nMinOpaqueDistance), maxDistance = static_cast<float>(m_nMaxOpaqueDistance);
    const auto band = static_cast<float>(m_nFadeOutDistance);
    float opaque = minDistance;
    // Starts beyond reach: with the defaults this is 191, while the farthest fade edge is 140 + 50
    // = 190, so with nobody near the factor is 0.
    float nearest = band + maxDistance + 1.0f;
    const CLayerHolder* session = CLayerHolder::GetSession();
    const std::uint32_t players = session ? session->GetNumPlayerCharacters() : CLayerHolder::GetNumPlayers();
    for (std::uint32_t player = 0; player < players; ++player) {
        CLayerPart* character = CLayerHolder::GetPlayerCharacter(player);
        if (!character) continue;
        const CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(character);
        // Equal bounds, as in the defaults, switch the perception part off and also keep the
        // division below from dividing by zero.
        if (profile && m_nMaxPerception != m_nMinPerception) {
            const float low = static_cast<float>(m_nMinPerception), high = static_cast<float>(m_nMaxPerception);
            const float p = std::min(std::max(profile->GetAttributeValue(PerceptionIndex()), low), high);
            // Example: bounds 0 and 10, distances 40 and 140 and a perception of 5 give 90. The
            // largest result over all characters counts, whichever of them is nearest.
            opaque = std::max(opaque, std::ceil((maxDistance - minDistance) * (p - low) / (high - low) + minDistance));
        }
        // An entity that is itself a player's character must not measure the distance to itself,
        // which would be 0 and keep it opaque. Its perception has already counted above.
        if (character == entity) continue;
        const float squared = CLayerPart::DistanceSquared(*entity, *character, kVerticalScale);
        // The exact root: the table's is off by half a pixel at the band's far edge.
        if (squared < nearest * nearest) nearest = std::sqrt(squared);
    }
    if (nearest >= opaque + band) {
        entity->SetFadeFactor(kScriptFactor, 0.0f);
    } else if (nearest <= opaque) {
        // The opacity is tested before the factor is set to 1, while it still shows the faded
        // state. The action runs on each update that finds the entity in range and not fully
        // opaque.
        if (m_pBecomeOpaqueAction && entity->GetOpacity() != 1.0f)
            ExecuteActionAsTrigger(entity->GetMap(), m_pBecomeOpaqueAction, entity, entity);
        entity->SetFadeFactor(kScriptFactor, 1.0f);
    } else {
        // Example with the defaults: at distance 65 the factor is 1 - (65 - 40) / 50 = 0.5. It
        // meets 1 at 40 and 0 at 90, so there is no jump at either edge.
        entity->SetFadeFactor(kScriptFactor, 1.0f - (nearest - opaque) / band);
    }
}

void CAIFadeBasedOnDistanceAndPerception::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    const FloatPoint centre{part->GetX(), part->GetY()};
    const auto minDistance = static_cast<float>(m_nMinOpaqueDistance), maxDistance = static_cast<float>(m_nMaxOpaqueDistance);
    const auto band = static_cast<float>(m_nFadeOutDistance);
    // With the defaults the four ellipses lie at 40, 90, 140 and 190: the opaque limit and the end
    // of the fade, first for the lowest perception, then for the highest.
    DrawDebugEllipse(*frame, centre, minDistance, kDebugAspect, CColor(250, 255, 45, 255));
    DrawDebugEllipse(*frame, centre, minDistance + band, kDebugAspect, CColor(200, 205, 25, 255));
    DrawDebugEllipse(*frame, centre, maxDistance, kDebugAspect, CColor(250, 55, 45, 255));
    DrawDebugEllipse(*frame, centre, maxDistance + band, kDebugAspect, CColor(200, 5, 25, 255));
}
