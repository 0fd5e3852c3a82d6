/*
 * Gives animations a game kind chosen by the start of their name, and scales their playback rate
 * by an expression evaluated for the character being drawn. While an animation loads, the name
 * first selects the class to create; once the settings are read, the name is used again to supply
 * a default expression where they had none. Both steps use the same prefix test, so class and
 * defaults agree. The default is cloned from a shared general object, which gives each animation a
 * copy of its own to destroy. At playback the base class works out the rate first, and the
 * expression multiplies the result.
 */
#include "rpg/models/granny/animation/QURNGrannyAnimationFile.h"

#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/arrays/VirtualArray.h"
#include "rpg/core/objects/resources/GeneralObjectList.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/world/entities/EntityBase.h"

#include <cstring>

IMPLEMENT_CLASS_INFO(CQURNGrannyAnimationFile, CGrannyAnimationFile, 1.0f)
IMPLEMENT_CLASS_INFO(CQURNGrannyAnimationFileAttack, CQURNGrannyAnimationFile, 1.0f)

namespace {

const char* const kObsoleteNames[] = {"Frames Each Second", "Rotational Offset", "Rotational Range", "Num Rotations"};

enum class EKind { kOther, kWalking, kRanged, kMelee };

EKind KindOfName(const char* name)
{
    // Case is ignored and the match is at the start: "run_fast" counts as walking, "MyWalk" does
    // not. "CrossBow" needs its own entry because "Bow" matches just the beginning of a name.
    const auto begins = [name](const char* prefix) { return StrCompareNoCaseN(name, prefix, std::strlen(prefix)) == 0; };
    if (begins("Walk") || begins("Run")) return EKind::kWalking;
    if (begins("Bow") || begins("CrossBow") || begins("SpellCast")) return EKind::kRanged;
    if (begins("Attack")) return EKind::kMelee;
    return EKind::kOther;
}

// A copy of the named general object when it is an expression, or null.
CExpression* CopyOfGeneralExpression(const char* name, std::uint32_t& index)
{
    // The index is kept for the run; a rescan of the list may move the entry, so it is looked up
    // again when it no longer names the object.
    CNamedResourceList<CObject>& list = GetGeneralObjectList();
    // The length plus one takes in the terminator, so the whole name has to match: an entry
    // "WalkSpeedExpression2" does not pass for "WalkSpeedExpression".
    if (index >= list.GetCount() || StrCompareNoCaseN(list.GetItemName(index), name, std::strlen(name) + 1) != 0)
        index = list.FindIndexByName(name, 0);
    CObject* object = GetGeneralObjectList().GetAt(index);
    if (!object || !object->IsKindOf(CExpression::GetStaticClassInfo())) return nullptr;
    // A clone, because the animation owns its multiplier and the list keeps its own object.
    return static_cast<CExpression*>(object->Clone(0, 0));
}

}  // namespace

void CQURNGrannyAnimationFile::RegisterProperties(CClassInfo& info)
{
    using C = CQURNGrannyAnimationFile;
    // Settings files use the first name; the second is for display, so changing it leaves stored
    // files readable.
    auto* multiplier = NewOperandProperty("Playback Speed Multiplier", MemberOffset(&C::m_pSpeedMultiplier));
    multiplier->SetDisplayName("Playback Speed Expression");
    info.AddProperty(multiplier);
    info.AddProperty(new CBoolProperty("Auto Set Speed Multiplier", MemberOffset(&C::m_bAutoSetSpeedMultiplier), 1, 1,
                                       false, nullptr));
    for (const char* name : kObsoleteNames) info.AddIgnoredPropertyName(name);
}

CQURNGrannyAnimationFile::~CQURNGrannyAnimationFile() { DestroyOwnFields(); }

float CQURNGrannyAnimationFile::GetPlaybackFramesPerSecond(float modelScale)
{
    // Called before any test for a character, so conversions the base class makes to the stored
    // speed happen either way. A base rate of 10 with an expression giving 1.5 returns 15, and the
    // stored speed is not touched by the multiplication.
    const float rate = CGrannyAnimationFile::GetPlaybackFramesPerSecond(modelScale);
    CEntityBase* entity = CEntityBase::GetCurrentEntity();
    CAICharacterProfile* profile = entity ? CAICharacterProfile::GetFromLayerPart(entity) : nullptr;
    float multiplier = 1.0f;
    if (profile && m_pSpeedMultiplier && m_pSpeedMultiplier->Evaluate(profile, multiplier)) return rate * multiplier;
    return rate;
}

void CQURNGrannyAnimationFileAttack::RegisterProperties(CClassInfo& info)
{
    using C = CQURNGrannyAnimationFileAttack;
    // Both points are percentages of the animation's time between 0 and 100, and their defaults, 0
    // and 60, repeat the member initialisers in the header.
    info.AddProperty(new CFloatProperty("Quick RePlay Point", "Time Percentage", MemberOffset(&C::m_fQuickReplayPoint), 4,
                                        1, 0.0f, nullptr, 0.0f, 100.0f, 1.0f));
    info.AddProperty(new CFloatProperty("Can Interrupt After", "Time Percentage", MemberOffset(&C::m_fInterruptPoint), 4,
                                        1, 60.0f, nullptr, 0.0f, 100.0f, 1.0f));
    for (const char* name : kObsoleteNames) info.AddIgnoredPropertyName(name);
}

// May hand back `storedClass` itself, so the result is valid no longer than the caller's string.
// ReadSettings passes a pointer into its line buffer and uses the result while that buffer lives.
const char* ChooseAnimationClass(const char* name, const char* storedClass)
{
    switch (KindOfName(name)) {
    case EKind::kWalking: return "CQURNGrannyAnimationFile";
    case EKind::kRanged:
    case EKind::kMelee: return "CQURNGrannyAnimationFileAttack";
    case EKind::kOther: break;
    }
    return storedClass;
}

void ApplyGameKindDefaults(CGrannyAnimationFile& animation, const char* name)
{
    if (!animation.IsKindOf(CQURNGrannyAnimationFile::GetStaticClassInfo())) return;
    auto& game = static_cast<CQURNGrannyAnimationFile&>(animation);
    // An expression from the settings file is kept, and the automatic flag and the attack points
    // then stay as loaded too.
    if (game.m_pSpeedMultiplier) return;
    // One remembered list index for each kind, shared by all animations, which spares a name
    // search on most loads.
    static std::uint32_t walkIndex = kNoIndex, meleeIndex = kNoIndex, rangedIndex = kNoIndex;
    const EKind kind = KindOfName(name);
    if (kind == EKind::kWalking)
        game.m_pSpeedMultiplier = CopyOfGeneralExpression("WalkSpeedExpression", walkIndex);
    else if (kind == EKind::kMelee)
        game.m_pSpeedMultiplier = CopyOfGeneralExpression("MeleeAttackSpeedExpression", meleeIndex);
    else if (kind == EKind::kRanged)
        game.m_pSpeedMultiplier = CopyOfGeneralExpression("RangedAttackSpeedExpression", rangedIndex);
    else
        return;
    // Marks the multiplier as a default and not one from the settings. A name of no game kind has
    // already returned above, even if its settings file chose a game class.
    game.m_bAutoSetSpeedMultiplier = 1;
    // Replaces the 60 % an attack starts with, or whatever the settings gave, once the default
    // expression is in use.
    if (kind != EKind::kWalking) {
        game.SetInterruptPercent(100.0f);
        game.SetQuickReplayPercent(0.0f);
    }
}
