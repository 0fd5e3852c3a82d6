// The character profile's two switches kept as derived attributes, sneaking ("Sneak Enabled") and
// companion follow ("Companion Follow Enabled"); the sneak roll of a creature that tries to take a
// sneaking character as its target; the frame's follow rebroadcast and sneaking pulse; and a dying
// player character leaving its conversation.
#include "rpg/content/profile/AICharacterProfile.h"

#include "rpg/content/dialog/DialogTreeDisplay.h"
#include "rpg/content/profile/CompanionFollowMessage.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/rules/attributes/CharacterLevels.h"
#include "rpg/rules/combat/TargetingMessages.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/map/Layer.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <cmath>

namespace {

// Vertical map distances are shortened by this ratio: a reach of 800 across becomes about 570 up
// and down.
constexpr float         kMapYXRatio = 0.71276593f;
constexpr float         kFollowReach = 800.0f;        // to each side of the character
constexpr float         kFollowRebroadcastSeconds = 1.0f;
constexpr std::uint32_t kSneakOpacityChannel = 3;
constexpr float         kBehindRadians = 1.5707964f;
constexpr std::int32_t  kSneakRewardPercent = 20;

CProperty* g_pSneakTimeUnit = nullptr;  // borrowed: the skills' dynamic property

void SendFollow(CLayerPart& part, bool follow)
{
    CLayer* map = part.GetMap();
    if (!map) return;
    SFloatPoint at;
    part.GetMapPosition(at);
    const float reachY = kFollowReach * kMapYXRatio;
    // The edges round outward so that the whole reach is covered. Around (1000, 1000) the area
    // runs from 200 to 1800 across and from 429 to 1571 down.
    const RECT  area{static_cast<LONG>(std::floor(at.x - kFollowReach)), static_cast<LONG>(std::floor(at.y - reachY)),
                    static_cast<LONG>(std::ceil(at.x + kFollowReach)), static_cast<LONG>(std::ceil(at.y + reachY))};
    CCompanionFollowMessage message(&part, follow);
    map->SendMessageToPartsInArea(&message, area, LayerPartFlags::kActive, 0, 0);
}

// The "Sneak" skill's "Sneak Skill Time Unit" (seconds a roll covers); 10 by default.
float SneakTimeUnit(const CSkillDescription* sneak)
{
    // Has to come first: the next line dereferences the property this creates.
    RegisterSneakSkillTimeUnit();
    const void* unit = sneak ? sneak->GetDynamicValue(*g_pSneakTimeUnit) : nullptr;
    const float seconds = unit ? *static_cast<const float*>(unit) : 10.0f;
    // The result is a divisor in TestSneakDetection, so a value that is not finite or is below
    // 0.01 falls back to 10.
    return std::isfinite(seconds) && seconds >= 0.01f ? seconds : 10.0f;
}

}  // namespace

void RegisterSneakSkillTimeUnit()
{
    // Later calls do nothing, so the property is added once however many callers ask for it.
    if (g_pSneakTimeUnit) return;
    g_pSneakTimeUnit = new CFloatProperty("Sneak Skill Time Unit", "Seconds", 0, 4, 1, 10.0f, nullptr, 0.01f, 1e11f);
    g_pSneakTimeUnit->AddAsDynamicProperty(
        CSkillDescription::GetStaticClassInfo(), 0,
        "The \"Sneak\" skill value is the percentage chance of sneaking unseen for this many seconds: with 10 and "
        "a skill of 50, a 50% chance of staying unseen for 10 seconds inside an enemy's vision cone.");
}

void CAICharacterProfile::SetSneaking(bool on)
{
    static SKeptIndex s_Sneak;
    const bool        wasOn = IsSneaking();
    // Setting the state it already has must not restart the pulse.
    if (wasOn == on) return;
    // Direction 1 is the falling half of the pulse, so a character that starts sneaking fades from
    // its present opacity.
    m_nSneakPulseDirection = on ? 1 : 0;
    SwitchDerived("Sneak Enabled", s_Sneak, on, "Start Sneaking", "Stop Sneaking");
}

void CAICharacterProfile::StopSneaking() { SetSneaking(false); }

void CAICharacterProfile::SetCompanionFollow(CLayerPart* part, bool on)
{
    static SKeptIndex s_Follow;
    if (!SwitchDerived("Companion Follow Enabled", s_Follow, on, "Start Companion Follow", "Stop Companion Follow"))
        return;
    // Sends the state read back from the profile, not the argument, and only after the switch went
    // through.
    if (part) SendFollow(*part, IsFollowedByCompanions());
}

void CAICharacterProfile::UpdateFollowRebroadcast(CLayerPart& part, float timeStep)
{
    m_fFollowRebroadcast -= timeStep;
    // Written so that a NaN or infinite counter falls through, sends once and is reset to a
    // second. A plain comparison with zero would leave such a counter stuck for good.
    if (!(m_fFollowRebroadcast < 0.0f) && std::isfinite(m_fFollowRebroadcast)) return;
    SendFollow(part, IsFollowedByCompanions());
    m_fFollowRebroadcast = kFollowRebroadcastSeconds;
}

void CAICharacterProfile::UpdateSneakPulse(CEntityAnimated& entity, float timeStep)
{
    float opacity = entity.GetFadeFactor(kSneakOpacityChannel);
    if (!IsSneaking()) {
        // Once sneaking ends, opacity climbs back at 0.6 a second: from 0.5 to full takes about
        // 0.83 seconds.
        if (opacity < 1.0f) entity.SetFadeFactor(kSneakOpacityChannel, std::min(1.0f, opacity + 0.6f * timeStep));
        return;
    }
    // Direction 0 rises to 0.7 and 1 falls to 0.5, at 0.3 a second, so one sweep takes about two
    // thirds of a second. The frame that turns the direction leaves the opacity alone.
    if (m_nSneakPulseDirection == 0) {
        if (opacity >= 0.7f) m_nSneakPulseDirection = 1;
        else opacity += 0.3f * timeStep;
    } else {
        if (opacity <= 0.5f) m_nSneakPulseDirection = 0;
        else opacity -= 0.3f * timeStep;
    }
    entity.SetFadeFactor(kSneakOpacityChannel, opacity);
}

// Rolls whether the seeker notices this sneaking character. Returning early leaves the message as
// it came; a successful sneak clears m_bAllowed and pays the players experience.
void CAICharacterProfile::TestSneakDetection(CAttemptingToBeAcquiredAsTargetMessage& message)
{
    CLayerPart* character = GetActor();
    CLayerPart* seeker = message.m_pAcquirer;
    if (!character || !seeker || !IsSneaking()) return;
    CSkillDescriptionList& skills = GetSkillDescriptionList();
    const std::uint32_t    sneak = skills.FindIndexByName("Sneak", 0);
    const float            skill = sneak != kNoIndex ? static_cast<float>(GetSkillValue(sneak)) : 0.0f;
    // Behind: more than a right angle between the seeker's facing and the way to the character.
    SFloatPoint from, to;
    seeker->GetMapPosition(from);
    character->GetMapPosition(to);
    float angle = std::fmod(seeker->GetAngleToPosition(to, nullptr, kMapYXRatio) - seeker->GetFacingAngle(), kTwoPi);
    // fmod keeps the sign, so a negative difference gets one turn added. Taking the smaller way
    // round then folds it to between 0 and pi: -10 degrees becomes 350, then 10.
    if (angle < 0.0f) angle += kTwoPi;
    const bool  behind = std::min(angle, kTwoPi - angle) > kBehindRadians;
    const float adjustment = static_cast<float>(message.m_nSneakAdjustment);
    // From behind, the skill counts for more and the adjustment for less. Skill 50 with an
    // adjustment of -20 gives 62.5 - 15 = 47.5 behind, but 30 in front.
    const float chance = std::clamp((behind ? skill * 1.25f : skill) + (behind ? adjustment * 0.75f : adjustment), 0.0f,
                                    100.0f);
    // The message's factor in units of the skill's time: a factor of 2 with the default 10 is 0.2
    // of a unit.
    const float units = message.m_fFactor / SneakTimeUnit(sneak != kNoIndex ? skills.GetAt(sneak) : nullptr);
    float       noticed = 1.0f - static_cast<float>(RoundToInt32(chance)) * 0.01f;
    if (!behind) {
        const float dx = to.x - from.x, dy = to.y - from.y;
        const float squared = dx * dx + dy * dy;
        // In front, distance matters too. Within 40 map units notice is certain; from there to 65
        // it falls in a straight line to the plain chance, 0.04 being 1/25. With a plain chance of
        // 0.7, a character 50 units away is noticed at 0.88.
        if (squared < 1600.0f) noticed = 1.0f;
        else if (squared < 4225.0f) noticed = (std::sqrt(squared) - 40.0f) * 0.04f * (noticed - 1.0f) + 1.0f;
    }
    if (g_FirstRandom.ChanceOver(noticed, units)) return;
    message.m_bAllowed = 0;
    const std::int32_t worth = GetExperiencePointsOf(*seeker);
    // A fifth of any 32-bit worth fits 32 bits; the product before the division may not.
    const auto award = static_cast<std::int32_t>(std::int64_t{worth} * kSneakRewardPercent / 100);
    // Integer division makes the award 0 for a worth of 1 to 4, and nothing is moved then.
    if (award == 0) return;
    // The award comes off the seeker's worth, so repeated sneaks pay less: from 100 the first
    // gives 20, and the next gives 16 of the 80 left. The players below each get the full award,
    // not a share.
    SetExperiencePointsOf(*seeker, worth - award);
    for (std::uint32_t player = 0; player < CLayerHolder::GetNumPlayers(); ++player)
        if (CAICharacterProfile* profile = GetPlayerProfile(player)) profile->GiveExperiencePoints(award, true);
}

bool CAICharacterProfile::HandleMessage(CLayerPart* part, CMessage* message)
{
    // A player character that dies leaves its conversation; others still hear of the death.
    if (message->m_nTypeId == CEntityAnimated::DiedMessageTypeId()) {
        if (part && (part->GetFlags() & CLayerHolder::GetPlayerCategoryBit()) != 0)
            CDialogTreeDisplay::CancelDialog(part, true, true, true);
        return false;
    }
    if (message->m_nTypeId == CYouAreBeingTrackedAsATargetMessage::TypeId()) {
        // Once something tracks the character as its target, sneaking ends.
        StopSneaking();
        return true;
    }
    if (message->m_nTypeId == CAttemptingToBeAcquiredAsTargetMessage::TypeId()) {
        // The outcome travels back in the message's m_bAllowed; the return value is true whether
        // or not the character was noticed.
        TestSneakDetection(*static_cast<CAttemptingToBeAcquiredAsTargetMessage*>(message));
        return true;
    }
    return false;
}
