/*
 * Decides whether a spell may be cast and charges the caster for it. CanUseNow tests range, skill,
 * mana and the recast timer without spending anything; Use and Launch both end in PayForCast,
 * which takes the mana and may start the timer that the next CanUseNow reads. That timer lives in
 * the caster's tracker and the mana in its profile, so the plug-in itself keeps only its
 * expressions and one switch. Costs and durations go through ValueOrZero, so a broken expression
 * costs nothing.
 */
#include "rpg/rules/skills/PlugInBehaviorSpell.h"

#include "rpg/ai/player/PointClickAI.h"
#include "rpg/ai/plugins/ContainerForPlugInBehaviors.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/shell/messages/CannedAction.h"
#include "rpg/rules/skills/SkillMessages.h"
#include "rpg/rules/skills/SpellCastTimeTracker.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <cmath>
#include <cstdlib>
#include <strings.h>

IMPLEMENT_CLASS_INFO(CPlugInBehaviorSpell, CPlugInBehavior, 1.0f)

void CPlugInBehaviorSpell::RegisterProperties(CClassInfo& info)
{
    using C = CPlugInBehaviorSpell;
    info.AddProperty(NewOperandProperty("ManaUse", MemberOffset(&C::m_pManaUse)));
    info.AddProperty(NewOperandProperty("Duration", MemberOffset(&C::m_pDuration)));
    auto* autoDisable = new CBoolProperty("Automatically disable recasting of spell for duration",
                                          MemberOffset(&C::m_bAutoDisableRecast), 1, 1, true, nullptr);
    autoDisable->SetHelpText("If this box is checked, the \"Duration\" expression will be evaluated and the spell will "
                             "be disalowed from being re-cast for the specified duration.  If this box is not checked, "
                             "you should munaly scren a DisableRecastingOfSpellForSpellsDuration action.");
    info.AddProperty(autoDisable);
    info.AddProperty(NewOperandProperty("Maximum Range", MemberOffset(&C::m_pMaximumRange)));
}

void CPlugInBehaviorSpell::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    // The name is matched without regard to case; all other lines go on to the base class.
    if (strcasecmp(name, "Mana Use") != 0) {
        CPlugInBehavior::ReadCustomProperties(name, value, stream);
        return;
    }
    // An expression read earlier is freed first, as this line replaces it; deleting null does
    // nothing.
    delete m_pManaUse;
    // A null value is read as empty text, and text without a leading number gives 0. An infinite
    // or NaN result becomes 0 as well, so the constant is always a finite number.
    const float mana = std::strtof(value ? value : "", nullptr);
    m_pManaUse = new CConstant(std::isfinite(mana) ? mana : 0.0f);
}

namespace {

// An expression's value in the profile; 0 when it is missing, cannot be evaluated or gives no
// number, so that no cast spends or blocks by an amount that is none.
float ValueOrZero(CExpression* expression, CAICharacterProfile* profile)
{
    const float value = CExpression::EvaluateOrZero(expression, profile);
    return std::isfinite(value) ? value : 0.0f;
}

// A null part counts as no player, so callers need no test of their own.
bool IsPlayer(const CLayerPart* part) { return part && (part->GetFlags() & CLayerHolder::GetPlayerCategoryBit()) != 0; }

// A refusal: a player caster runs the reason's canned object; the reason goes to the trace.
bool Refuse(CLayerPart* caster, bool player, const char* canned, const char* trace)
{
    if (player) ExecuteCannedAction(canned, caster);
    CContainerForPlugInBehaviors::TracePlugInEvent(trace);
    return false;
}

}  // namespace

bool CPlugInBehaviorSpell::CheckSkillUsable(CPlugInUseContext& context, bool player)
{
    CAICharacterProfile* profile = context.profile;
    if (!profile) return false;
    const std::uint32_t disabled = profile->GetWandDisabledSkill();
    // 0 means that no skill is disabled, so it must not be taken for a match.
    if (disabled != 0 && disabled == context.skill) {
        // Answers before the skill value is looked at, so a wand can cast a spell its bearer has
        // not learned.
        if (context.flags & PlugInUseFlags::kMayCastWandDisabledSkill) return true;
        return Refuse(context.user, player, "Skill Is Disabled",
                      "Spell Cast Failed: Skill is diabled (probably by wand plugin)");
    }
    return profile->GetSkillValue(context.skill) > 0;
}

bool CPlugInBehaviorSpell::CanUseNow(CPlugInUseContext& context)
{
    CLayerPart*          caster = context.user;
    CAICharacterProfile* profile = context.profile;
    const bool           player = IsPlayer(caster);
    // Written as "not less than", so exact mana is enough: 10 available covers a cost of 10.
    // Without a profile there is not enough, unless the check is skipped.
    const bool enoughMana = (context.flags & PlugInUseFlags::kSkipManaCheck) ||
                            (profile && !(profile->GetManaAvailable() < ValueOrZero(m_pManaUse, profile)));
    const bool usable = CheckSkillUsable(context, player);
    float      range = 0.0f;
    // The range test needs a profile, a caster and a target. When the operand yields no value the
    // test is skipped and distance does not limit the cast.
    if (profile && caster && context.target && EvaluateOperand(m_pMaximumRange, profile, range)) {
        SFloatPoint from;
        SFloatPoint to;
        caster->GetMapPosition(from);
        context.target->GetMapPosition(to);
        const float      dx = to.x - from.x;
        const float      dy = to.y - from.y;
        // Squares are compared, which spares the square root. With a range of 5 and offsets of 3
        // and 4, 25 < 25 is false, so a target exactly at the limit is in range.
        if (range * range < dx * dx + dy * dy) {
            // The out-of-range cursor belongs to the player's point-and-click AI, which a caster
            // may lack.
            if (player)
                if (auto* clicks = static_cast<CPointClickAI*>(caster->FindAI(CPointClickAI::GetStaticClassInfo(), false)))
                    clicks->ShowOutOfRangeCursor();
            return Refuse(caster, player, "Spell Cast Location Too Far Away",
                          "Spell Cast Failed: Target location outside maximum range");
        }
    }
    // Range comes first, so a player who is both too far away and short of mana is told of the
    // distance. The skill and mana results stop players only.
    if (player && !usable) return Refuse(caster, player, "Skill Value Zero", "Spell Cast Failed: Skill has 0 value");
    if (player && !enoughMana) return Refuse(caster, player, "Not Enough Mana", "Spell Cast Failed: Not enough mana");
    CSpellCastTimeTracker* tracker = GetSpellCastTimeTracker(caster);
    // A caster without a tracker has no timer to wait for.
    if (!tracker || tracker->CanCastWithin(context.skill, 0.0f)) return true;
    return Refuse(caster, player, "Too Soon To Recast Spell", "Spell Cast Failed: Can't re-cast yet");
}

void CPlugInBehaviorSpell::Use(CPlugInUseContext& context) { PayForCast(context.user, context.skill); }

void CPlugInBehaviorSpell::Launch(CLaunchRequest& launch) { PayForCast(launch.user, launch.skill); }

void CPlugInBehaviorSpell::PayForCast(CLayerPart* caster, std::uint32_t skill)
{
    // The profile is found from the caster because a launch request, unlike a use context, is read
    // here only for its user and skill.
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(caster);
    if (!profile) return;
    profile->SpendMana(ValueOrZero(m_pManaUse, profile));
    if (m_bAutoDisableRecast) DisableRecastingForDuration(caster, skill);
}

void CPlugInBehaviorSpell::DisableRecastingForDuration(CLayerPart* caster, std::uint32_t skill)
{
    CAICharacterProfile* profile = CAICharacterProfile::GetFromLayerPart(caster);
    if (!profile) return;
    const float duration = ValueOrZero(m_pDuration, profile);
    // The tracker is given a point in game time, not a length: at time 100 a duration of 8 blocks
    // the skill until 108. A duration that cannot be evaluated counts as 0 and ends at once.
    GetSpellCastTimeTracker(caster)->DisableUntil(skill, CLayerHolder::GetGameTime() + duration);
}

bool CPlugInBehaviorSpell::HandleMessage(CMessage* message)
{
    if (message->m_nTypeId == CGetSpellDurationMessage::TypeId()) {
        auto* duration = static_cast<CGetSpellDurationMessage*>(message);
        // The duration question brings its profile along, while the mana question below names an
        // entity whose profile must be looked up.
        duration->m_fValue = ValueOrZero(m_pDuration, duration->m_pProfile);
        return true;
    }
    if (message->m_nTypeId == CGetManaUseMessage::TypeId()) {
        auto* mana = static_cast<CGetManaUseMessage*>(message);
        mana->m_fValue = ValueOrZero(m_pManaUse, CAICharacterProfile::GetFromLayerPart(mana->m_pEntity));
        return true;
    }
    // False tells the sender that the message was neither of the two questions and that nothing
    // was written to it.
    return false;
}
