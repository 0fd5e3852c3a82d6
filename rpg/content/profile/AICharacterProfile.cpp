/*
 * Computes what a character is worth in play: attributes, derived attributes, skills, experience,
 * levels and perks, from stored base values plus permanent and temporary modifiers.
 * RegisterProperties must run before the rest, because it fills the shared g_Arrays pointers
 * through which the methods resize, append to and remove from the profile's arrays.
 * InitializeStats then sizes these arrays and applies race, traits, spirit, tagged skills and
 * presets in a fixed order. Derived values come from expressions that read the profile back
 * through its own getters, so evaluation can nest, and results stay briefly in a cache that
 * changes to the inputs must invalidate. A file-wide flag switches the getters to values without
 * temporary parts while a base value is worked out.
 */
#include "rpg/content/profile/AICharacterProfile.h"

#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/content/inventory/InventoryItemSlotArray.h"
#include "rpg/content/log/GameEventLog.h"
#include "rpg/content/profile/FixSelectionMessage.h"
#include "rpg/content/profile/QueuedDamage.h"
#include "rpg/core/maths/FiniteRange.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/shell/messages/CannedAction.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/models/granny/composite/QURNCharacterCompositeGrannyPluginForCEntityBase.h"
#include "rpg/models/hue/HueRemapHolderList.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/attributes/CharacterLevels.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/attributes/SkillSpendingLevels.h"
#include "rpg/rules/attributes/ValueTripleProperty.h"
#include "rpg/rules/character/CharacterFaction.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/rules/character/CharacterTrait.h"
#include "rpg/rules/character/GenderNames.h"
#include "rpg/rules/character/Race.h"
#include "rpg/rules/character/Spirit.h"
#include "rpg/rules/critical/CriticalHitEffect.h"
#include "rpg/rules/modifiers/CharacterPerk.h"
#include "rpg/rules/modifiers/NonAccumulatingModifier.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/parts/LayerPart.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// How old a cached derived value may be before GetDerivedAttributeValue computes it again. It is
// also the longest that a change made without InvalidateDerivedCache can stay unseen, measured in
// the seconds passed to AgeDerivedCache.
constexpr float         kCacheSeconds   = 0.1f;
// Added to a record's age to push it far beyond kCacheSeconds. Repeated additions stop changing a
// float of that size long before it could overflow, so a record may be invalidated as often as
// needed.
constexpr float         kStaleSeconds   = 9.0e9f;
// Skill families and derived expressions that read skills nest no deeper than this.
constexpr std::uint32_t kMaxValueDepth  = 64;

// Shared by all profiles and not passed as an argument, because the expressions in between call
// back into the getters without knowing about it. Whoever sets it must put the former value back,
// as GetDerivedAttributeBaseValue does, or later reads would silently lose their temporary
// modifiers.
bool g_bBaseValues    = false;  // values leave out temporary parts while set
// Lets other code ask through IsProfileResetInProgress whether a removal it sees is part of a
// reset.
bool g_bResetRunning  = false;  // ClearTemporaryState runs

// The array properties, kept to resize the arrays from code.
struct SArrayProperties {
    // These pointers are null until RegisterProperties has built the properties, and the methods
    // below use them unchecked. They belong to the class, not to one profile: the profile to work
    // on is passed as the first argument of Resize, AppendElement and RemoveAt.
    CArrayProperty* skills = nullptr;
    CArrayProperty* skillModifiers = nullptr;
    CArrayProperty* racialTraits = nullptr;
    CArrayProperty* traits = nullptr;
    CArrayProperty* tagSkills = nullptr;
    CArrayProperty* perks = nullptr;
    CArrayProperty* availablePerks = nullptr;
    CArrayProperty* attributes = nullptr;
    CArrayProperty* attributeTemporary = nullptr;
    CArrayProperty* attributePermanent = nullptr;
    CArrayProperty* derivedTemporary = nullptr;
    CArrayProperty* derivedPermanent = nullptr;
    CArrayProperty* nonAccumulating = nullptr;
    CArrayProperty* criticalHits = nullptr;
    CArrayProperty* queuedDamage = nullptr;
    CArrayProperty* equipmentSlots = nullptr;
} g_Arrays;

// Describes a TProfileArray member to the property system by the offsets of its count, capacity
// and data fields, and keeps the pointer so code can resize the array later. The attribute,
// derived attribute and skill value arrays run parallel to a resource list and pass that list as
// itemNames, so element i belongs to list entry i. Arrays of chosen indexes or objects pass null.
template <typename T>
CArrayProperty* ArrayOf(CArrayProperty*& keep, const char* name, std::uint32_t member, CProperty* element,
                        CVirtualArrayBase* itemNames)
{
    using A = TProfileArray<T>;
    // member is the offset of the whole array object within the profile; adding offsetof gives the
    // place of each field. Fields moved within TProfileArray are followed, but the element type T
    // must match the member's real type because sizeof(A) and the offsets come from it.
    keep = new CArrayProperty(name, member + offsetof(A, m_nCount), sizeof(A), member + offsetof(A, m_nCapacity),
                              member + offsetof(A, m_pData), member, true, element, 0, itemNames);
    return keep;
}

// The offset is 0 because the property describes a value at the start of an array element, not a
// field of the profile.
CProperty* FloatElement(const char* name) { return new CFloatProperty(name, 0, 4, 0, 0.0f, nullptr, 0.0f, 0.0f); }

// The element is a 4-byte index into the given list. Its meaning depends on the list, which is why
// users of such arrays check the index or the pointer they get from GetAt.
CProperty* IndexElement(const char* name, CVirtualArrayBase* list)
{
    return new CVirtualArrayItemProperty(name, 0, 4, 0, list, nullptr, nullptr);
}

// The element is a pointer restricted to elementClass. The static_casts on array entries further
// down rely on this class being the right one.
CProperty* ObjectElement(const char* name, CClassInfo* elementClass)
{
    return new CObjectPointerProperty(name, 0, sizeof(CObject*), 0, elementClass, nullptr, nullptr);
}

// Keeps a modifier read from a file within plus or minus kMaxModifierMagnitude, so later sums and
// roundings start from bounded numbers.
void BoundModifier(float& value)
{
    const float limit = CAICharacterProfile::kMaxModifierMagnitude;
    value = ClampFinite(value, -limit, limit, 0.0f);
}

// The index of a derived attribute by name, kept until the list changes; kNoIndex when missing
// (reported when asked).
std::uint32_t DerivedIndex(const char* name, SKeptIndex& kept, bool report)
{
    return GetDerivedCharacterAttributeList().FindKept(name, kept, report);
}

}  // namespace

IMPLEMENT_CLASS_INFO(CAICharacterProfile, CAIBase, 2.0f)

void CAICharacterProfile::RegisterProperties(CClassInfo& info)
{
    using C = CAICharacterProfile;
    // The names given to the properties are the keys by which stored objects name their values. A
    // changed spelling, even of an odd-looking name, would no longer match data that already uses
    // it.
    auto* weaponMode = new CIntProperty("Weapon Mode", MemberOffset(&C::m_nWeaponMode), 4, 0, kPrimaryWeapon, nullptr,
                                        0, 0);
    weaponMode->AddValueName(kPrimaryWeapon, "Primary Weapon");
    weaponMode->AddValueName(kSecondaryWeapon, "Secondary Weapon");
    info.AddProperty(weaponMode);
    info.AddProperty(new CStringProperty("QURN/User Assigned Name", MemberOffset(&C::m_UserAssignedName), sizeof(CStr),
                                         1, "", nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("QURN/Gender", MemberOffset(&C::m_nGender), 4, 0, &GetGenderNames(),
                                                   "Male", nullptr));
    info.AddProperty(new CIntProperty("QURN/Head", MemberOffset(&C::m_nHead), 4, 0, 0, nullptr, 0, 0));
    info.AddProperty(new CVirtualArrayItemProperty("QURN/Hue Remapper", MemberOffset(&C::m_nHueRemapper), 4, 0,
                                                   &GetHueRemapHolderList(), nullptr, nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("QURN/Race", MemberOffset(&C::m_nRace), 4, 0, &GetRaceList(), nullptr,
                                                   nullptr));
    info.AddProperty(new CFloatProperty("QURN/Mana Available", MemberOffset(&C::m_fManaAvailable), 4, 0, 0.0f, nullptr,
                                        0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("QURN/NumSecondsToRebroadcastFollow", MemberOffset(&C::m_fFollowRebroadcast), 4,
                                        0, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CIntProperty("QURN/Experience Points", MemberOffset(&C::m_nExperiencePoints), 4, 0, 0, nullptr,
                                      0, 0));
    info.AddProperty(new CIntProperty("QURN/Character Level", MemberOffset(&C::m_nCharacterLevel), 4, 0, 1, nullptr, 0,
                                      0));
    info.AddProperty(new CIntProperty("QURN/Skill Points", MemberOffset(&C::m_nSkillPoints), 4, 0, 0, nullptr, 0, 0));
    info.AddProperty(new CVirtualArrayItemProperty("QURN/Selected Skill", MemberOffset(&C::m_nSelectedSkill), 4, 0,
                                                   &GetSkillDescriptionList(), nullptr, nullptr));
    info.AddProperty(new CVirtualArrayItemProperty("Debug/Skill To Select When Shoot Sequence Ends",
                                                   MemberOffset(&C::m_nSkillAfterShot), 4, 0,
                                                   &GetSkillDescriptionList(), nullptr, nullptr));
    info.AddProperty(new CIntProperty("QURN/Selected Weapon Index", MemberOffset(&C::m_nSelectedWeaponIndex), 4, 0, 0,
                                      nullptr, 0, 0));
    // In these triples x is the current value, y the lower bound and z the upper bound. The skill
    // triples follow the same layout.
    info.AddProperty(ArrayOf<SVector3>(
        g_Arrays.attributes, "QURNCharacterAttributes/CharacterAttribute Values",
        MemberOffset(&C::m_CharacterAttributeUserSelectValueArray),
        new CValueTripleProperty("QURNCharacterAttributes/CharacterAttribute", 0, 0.0f, 0.0f, 0.0f),
        &GetCharacterAttributeList()));
    info.AddProperty(ArrayOf<float>(g_Arrays.attributeTemporary, "Modifiers/Character Attribute Modifiers",
                                    MemberOffset(&C::m_CharacterAttributeTemporaryModifierArray),
                                    FloatElement("Modifiers/Character Attribute Modifier"),
                                    &GetCharacterAttributeList()));
    info.AddProperty(ArrayOf<float>(g_Arrays.attributePermanent, "Modifiers/Character Attribute Permanent Modifiers",
                                    MemberOffset(&C::m_CharacterAttributePermanentModifierArray),
                                    FloatElement("Modifiers/Character Attribute Permanent Modifier"),
                                    &GetCharacterAttributeList()));
    info.AddProperty(ArrayOf<float>(g_Arrays.derivedTemporary, "Modifiers/Derived Character Attribute Temporary Modifiers",
                                    MemberOffset(&C::m_DerivedCharacterAttributeTemporaryModifiersArray),
                                    FloatElement("Modifiers/Derived Character Attribute Temporary Modifier"),
                                    &GetDerivedCharacterAttributeList()));
    info.AddProperty(ArrayOf<float>(g_Arrays.derivedPermanent, "Modifiers/Derived Character Attribute Permanent Modifiers",
                                    MemberOffset(&C::m_DerivedCharacterAttributePermanentModifiersArray),
                                    FloatElement("Modifiers/Derived Character Attribute Permanent Modifier"),
                                    &GetDerivedCharacterAttributeList()));
    info.AddProperty(ArrayOf<CObject*>(g_Arrays.nonAccumulating, "Modifiers/Non-Accumulating Modifier",
                                       MemberOffset(&C::m_NonAccumulatingModifiers),
                                       ObjectElement("Modifiers/Non-Accumulating Modifier",
                                                     CNonAccumulatingModifier::GetStaticClassInfo()),
                                       nullptr));
    // Because this flag is a property, it travels with the profile. Begin therefore leaves a
    // profile read with the flag set as it is, instead of replacing its attributes with those of
    // the race.
    info.AddProperty(new CBoolProperty("Debug/Character Was Initialized", MemberOffset(&C::m_bInitialized), 1, 0, false,
                                       nullptr));
    info.AddProperty(new CBoolProperty("Debug/Has Attached Head Particles", MemberOffset(&C::m_bHasHeadParticles), 1, 0,
                                       false, nullptr));
    info.AddProperty(new CIntProperty("Debug/m_ClientPlayerID", MemberOffset(&C::m_nClientPlayerID), 4, 0, 0, nullptr, 0,
                                      0));
    info.AddProperty(new CBoolProperty("Debug/Is Shooting", MemberOffset(&C::m_bIsShooting), 1, 0, false, nullptr));
    info.AddProperty(ArrayOf<SVector3>(g_Arrays.skills, "QURNSkills/Skill Values", MemberOffset(&C::m_SkillArrayPrivate),
                                       new CValueTripleProperty("QURNSkills/Skill", 0, 0.0f, 0.0f, 0.0f),
                                       &GetSkillDescriptionList()));
    info.AddProperty(ArrayOf<float>(g_Arrays.skillModifiers, "Modifiers/Skill Modifiers",
                                    MemberOffset(&C::m_SkillModifierArray), FloatElement("Modifiers/Skill Modifier"),
                                    &GetSkillDescriptionList()));
    info.AddProperty(ArrayOf<std::uint32_t>(g_Arrays.racialTraits, "Traits/Selected Racial Traits",
                                            MemberOffset(&C::m_SelectedRacialTraits),
                                            IndexElement("Traits/Racial Trait", &GetCharacterTraitList()), nullptr));
    info.AddProperty(ArrayOf<std::uint32_t>(g_Arrays.traits, "Traits/Selected Traits", MemberOffset(&C::m_SelectedTraits),
                                            IndexElement("Traits/Trait", &GetCharacterTraitList()), nullptr));
    info.AddProperty(ArrayOf<std::uint32_t>(g_Arrays.tagSkills, "Selected TagSkills",
                                            MemberOffset(&C::m_TagSkillsSelected),
                                            IndexElement("TagSkill", &GetSkillDescriptionList()), nullptr));
    info.AddProperty(ArrayOf<std::uint32_t>(g_Arrays.perks, "Perks/Selected Perks", MemberOffset(&C::m_SelectedPerks),
                                            IndexElement("Perks/Perk", &GetCharacterPerkList()), nullptr));
    info.AddProperty(ArrayOf<std::uint32_t>(g_Arrays.availablePerks, "Perks/Availabel Perks",
                                            MemberOffset(&C::m_AvailablePerks),
                                            IndexElement("Perks/Perk", &GetCharacterPerkList()), nullptr));
    info.AddProperty(new CIntProperty("Perks/Number of perks earned", MemberOffset(&C::m_nPerksEarned), 4, 0, 0, nullptr,
                                      0, 0));
    info.AddProperty(new CIntProperty("Perks/CharacterLevelWasAtWhenLastPerkGiven", MemberOffset(&C::m_nLevelAtLastPerk),
                                      4, 0, 0, nullptr, 0, 0));
    info.AddProperty(new CBoolProperty("Critical Hits/Can Be Knocked Around", MemberOffset(&C::m_bCanBeKnockedAround), 1,
                                       0, true, nullptr));
    info.AddProperty(ArrayOf<std::uint32_t>(g_Arrays.criticalHits, "Critical Hits/Critical Hit",
                                            MemberOffset(&C::m_CriticalHitsApplied),
                                            IndexElement("Critical Hits/Critical Hit", &GetCriticalHitEffectList()), nullptr));
    info.AddProperty(new CObjectReferenceProperty("Debug/Actor", MemberOffset(&C::m_pActor), sizeof(CObject*), 0,
                                                  CLayerPart::GetStaticClassInfo(), nullptr));
    // The default of 5 seconds is repeated in BoundReadValues for unusable input; change both
    // together.
    info.AddProperty(new CFloatProperty("Damage Queue/Damage Application Period", MemberOffset(&C::m_fDamagePeriod), 4,
                                        0, 5.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Damage Queue/Seconds Since Last Queued Damage Application",
                                        MemberOffset(&C::m_fSecondsSinceDamage), 4, 0, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(ArrayOf<CObject*>(g_Arrays.queuedDamage, "Damages Queue/Damages", MemberOffset(&C::m_QueuedDamage),
                                       ObjectElement("Damage Queue/Damage", CQueuedDamage::GetStaticClassInfo()),
                                       nullptr));
    info.AddProperty(ArrayOf<CObject*>(g_Arrays.equipmentSlots, "Equipment Slots",
                                       MemberOffset(&C::m_InventoryItemSlotArrayArray),
                                       ObjectElement("Equipment Slot", CInventoryItemSlotArray::GetStaticClassInfo()),
                                       nullptr));
    // These three names have no member behind them here and are registered as names to ignore.
    info.AddIgnoredPropertyName("Portrait");
    info.AddIgnoredPropertyName("Mana");
    info.AddIgnoredPropertyName("Delay Between Damage Application");
    CGameCharacterEventLog::AddEventLogProperty(info);
    AddSpiritProperty(info);
    AddFactionProperty(info);
}

CAICharacterProfile::CAICharacterProfile()
{
    // The defaults come first, because the assignment after them would otherwise be overwritten by
    // the property's own default of 0.
    ResetToDefaults();
    // This differs from the registered default of 0, so a later ResetToDefaults on the same object
    // does not bring the 1 back.
    m_fFollowRebroadcast = 1.0f;
    // One cache record for each derived attribute known now. The list may hold more later, so
    // InitializeStats and GetDerivedAttributeValue extend the vector when needed.
    m_DerivedCache.resize(GetDerivedCharacterAttributeList().GetCount());
}

CAICharacterProfile::~CAICharacterProfile() { DestroyOwnFields(); }

// ---- reading -----------------------------------------------------------------------------------

void CAICharacterProfile::OnLoaded(CLoadContext* context)
{
    // Done before the base class runs, so its loading step already finds bounded values.
    BoundReadValues();
    CAIBase::OnLoaded(context);
}

bool CAICharacterProfile::ReadCustomBinary(CFileStream& stream)
{
    // The last step of a binary read: every property has been read.
    BoundReadValues();
    return CAIBase::ReadCustomBinary(stream);
}

// Reached from OnLoaded and from the end of ReadCustomBinary. Running it twice does no harm, since
// values already in range pass through unchanged.
void CAICharacterProfile::BoundReadValues()
{
    // The level starts at 1, not 0: a stored 0 or -5 becomes 1. The perk counters below may be 0,
    // which stands for no perk so far.
    m_nCharacterLevel = std::clamp(m_nCharacterLevel, 1, kMaxCharacterLevel);
    m_nLevelAtLastPerk = std::clamp(m_nLevelAtLastPerk, 0, kMaxCharacterLevel);
    m_nPerksEarned = std::clamp(m_nPerksEarned, 0, kMaxCharacterLevel);
    m_nExperiencePoints = std::clamp(m_nExperiencePoints, 0, kMaxExperiencePoints);
    // Unlike experience, skill points may be negative, so the range is symmetric around 0. A
    // negative balance simply makes UpgradeSkill refuse until it has been made up.
    m_nSkillPoints = std::clamp(m_nSkillPoints, -kMaxSkillPoints, kMaxSkillPoints);
    for (TProfileArray<float>* modifiers :
         {&m_SkillModifierArray, &m_CharacterAttributeTemporaryModifierArray,
          &m_CharacterAttributePermanentModifierArray, &m_DerivedCharacterAttributeTemporaryModifiersArray,
          &m_DerivedCharacterAttributePermanentModifiersArray})
        for (std::uint32_t i = 0; i < modifiers->GetCount(); ++i) BoundModifier((*modifiers)[i]);
    // The damage queue: a period that is no number or below 0 is the default one, and an entry
    // whose time or rate is no number would deal damage that is none; it is dropped.
    if (!(m_fDamagePeriod >= 0.0f && std::isfinite(m_fDamagePeriod))) m_fDamagePeriod = 5.0f;
    // Negative times are kept; a value that is infinite or no number is replaced, because adding
    // frame time to it could never bring it back to a usable count.
    if (!std::isfinite(m_fSecondsSinceDamage)) m_fSecondsSinceDamage = 0.0f;
    // Runs from the back, so removing entry i shifts only entries that have already been looked
    // at. With three entries it visits 2, 1, 0; with none the condition fails at once, before the
    // unsigned index is used.
    for (std::uint32_t i = m_QueuedDamage.GetCount(); i-- > 0;) {
        // The cast rests on the element class registered for the queue. Empty entries are passed
        // over, not removed.
        const auto* queued = static_cast<const CQueuedDamage*>(m_QueuedDamage[i]);
        if (queued && !(std::isfinite(queued->m_fSecondsRemaining) && std::isfinite(queued->m_fAmountEachSecond)))
            DeleteQueuedDamage(i);
    }
}

// ---- look-ups ----------------------------------------------------------------------------------

CAICharacterProfile* CAICharacterProfile::GetFromLayerPart(CLayerPart* part)
{
    // Returns null for a null part or one without a profile, so callers can chain a look-up such
    // as GetPlayerCharacter without checking the part first. The cast is valid because the search
    // asks for this class.
    if (!part) return nullptr;
    return static_cast<CAICharacterProfile*>(part->FindAI(GetStaticClassInfo(), false));
}

CAICharacterProfile* CAICharacterProfile::GetLocalPlayerProfile()
{
    return GetFromLayerPart(CLayerHolder::GetPlayerCharacter(0));
}

CAICharacterProfile* CAICharacterProfile::GetPlayerProfile(std::uint32_t player)
{
    return GetFromLayerPart(CLayerHolder::GetPlayerCharacter(player));
}

// The cast matches the CLayerPart class registered for this reference and the parameter type of
// SetActor. The result is null before Begin and after ClearTemporaryState.
CLayerPart* CAICharacterProfile::GetActor() const { return static_cast<CLayerPart*>(m_pActor); }

void CAICharacterProfile::SetActor(CLayerPart* part) { m_pActor = part; }

CRace* CAICharacterProfile::GetRace() const
{
    // An index outside the list falls back to race 0, and an empty list gives null, so callers
    // test the result before use.
    CNamedResourceList<CRace>& races = GetRaceList();
    if (races.GetCount() == 0) return nullptr;
    return races.GetAt(m_nRace < races.GetCount() ? m_nRace : 0);
}

CStr CAICharacterProfile::GetHeadModelName() const
{
    CStr name;
    // Deliberately stricter than GetRace: a race index outside the list gives an empty name here
    // instead of the head of race 0.
    const CRace* race = m_nRace < GetRaceList().GetCount() ? GetRace() : nullptr;
    // m_nHead counts from 0 while the model names count from 1. A race head name of "Abc" with
    // m_nHead 2 gives "Abc3".
    if (race) name.Format("%s%d", race->GetHeadModelName().GetCString(), m_nHead + 1);
    return name;
}

// ---- the AI --------------------------------------------------------------------------------------

void CAICharacterProfile::Begin(CLayerPart* part)
{
    SetActor(part);
    // A full set-up overwrites the chosen attributes with those of the race, so it must not run
    // again on a profile that already has its values.
    if (!m_bInitialized) InitializeStats(true);
    // Head model and skill selection concern player characters alone. Passing true keeps a head
    // override that the model already has.
    if (part && (part->GetFlags() & CLayerHolder::GetPlayerCategoryBit()) != 0) {
        UpdateHeadModel(part, true);
        SelectDefaultSkill();
    }
}

// ---- set-up -------------------------------------------------------------------------------------

void CAICharacterProfile::InitializeStats(bool full)
{
    // Passing full as true also replaces the attribute values with the race's own; false keeps
    // those the profile holds. The order below matters: modifiers are cleared, then traits and
    // spirit act, then the skills' initial expressions are evaluated, and presets come last
    // because they override the results.
    InvalidateDerivedCache();
    m_bInitialized = 1;
    // Shrinking to 0 first throws the old elements away, so the ones made by the second call start
    // fresh. A single Resize to the same count would keep the old modifiers, and a repeated set-up
    // would add to them.
    const auto zeroed = [this](CArrayProperty* array, std::uint32_t count) {
        array->Resize(this, 0);
        array->Resize(this, count);
    };
    const std::uint32_t skills = GetSkillDescriptionList().GetCount();
    const std::uint32_t attributes = GetCharacterAttributeList().GetCount();
    const std::uint32_t derived = GetDerivedCharacterAttributeList().GetCount();
    zeroed(g_Arrays.skillModifiers, skills);
    zeroed(g_Arrays.attributePermanent, attributes);
    zeroed(g_Arrays.attributeTemporary, attributes);
    zeroed(g_Arrays.derivedTemporary, derived);
    zeroed(g_Arrays.derivedPermanent, derived);
    // The vector is extended but not shrunk. Records already in it were made stale at the top of
    // this method.
    if (m_DerivedCache.size() < derived) m_DerivedCache.resize(derived);

    CRace* race = GetRace();
    if (full && race) {
        InvalidateDerivedCache();
        g_Arrays.attributes->Resize(this, race->GetAttributeCount(), kNoIndex, true);
        // The copy needs the Resize above, which makes room for as many triples as the race
        // supplies. That count comes from the race and may differ from the attribute list, so the
        // getters look triples up through At and handle a missing one.
        std::copy(race->GetAttributes(), race->GetAttributes() + race->GetAttributeCount(),
                  m_CharacterAttributeUserSelectValueArray.m_pData);
    }
    // Existing triples are kept, so their bounds feed the reset just below; the count is set only
    // for a profile that has no skills yet.
    if (m_SkillArrayPrivate.GetCount() == 0) g_Arrays.skills->Resize(this, skills);
    // Sets each skill to the value nearest 0 that its bounds allow: bounds 5 and 100 give 5,
    // bounds -10 and 100 give 0. InitializeSkillValues adds the initial value to x, so without
    // this reset a second set-up would add it twice. Taking the larger of y and z as upper bound
    // keeps std::clamp defined when z lies below y; the same form recurs in later clamps.
    for (SVector3* triple = m_SkillArrayPrivate.m_pData; triple != m_SkillArrayPrivate.m_pData + m_SkillArrayPrivate.m_nCount;
         ++triple)
        triple->x = std::clamp(0.0f, triple->y, std::max(triple->y, triple->z));
    // The points are replaced, not added to, so unspent points are lost in a new set-up. Without a
    // race they stay as they are.
    if (race) m_nSkillPoints = race->GetStartingSkillPoints();
    ResetEquipmentSlots();
    // Must come before InitializeSkillValues: initial skill values are expressions over this
    // profile, and they should see what the traits and the spirit have changed.
    ApplyTraitsAndSpirit();
    InitializeSkillValues();

    // Presets exist on this kind of race alone, hence the class check before the cast.
    if (race && race->IsKindOf(CRaceWithPresets::GetStaticClassInfo())) {
        const auto* presets = static_cast<const CRaceWithPresets*>(race);
        for (std::uint32_t i = 0; i < presets->GetDerivedPresetCount(); ++i) {
            const CPresetDerivedCharacterAttribute* preset = presets->GetDerivedPreset(i);
            const CDerivedCharacterAttribute* attribute =
                preset ? GetDerivedCharacterAttributeList().GetAt(preset->GetAttribute()) : nullptr;
            // Presets are applied one by one, so the expression of a later preset that reads an
            // earlier attribute already gets that attribute's adjusted value.
            float value = 0.0f;
            if (!attribute || !attribute->GetExpression() || !attribute->GetExpression()->Evaluate(this, value))
                continue;
            InvalidateDerivedCache();
            // The preset is stored as the difference from what the expression gives now. For a
            // preset of 20 and an expression result of 12 the modifier grows by 8. The attribute
            // can still move afterwards when its inputs change, and permanent modifiers already
            // present count on top.
            AddDerivedPermanentModifier(preset->GetAttribute(), preset->GetValue() - value);
        }
        for (std::uint32_t i = 0; i < presets->GetSkillPresetCount(); ++i) {
            const CPresetSkill* preset = presets->GetSkillPreset(i);
            SVector3* triple = preset ? m_SkillArrayPrivate.At(preset->GetSkill()) : nullptr;
            // Replaces the value worked out by InitializeSkillValues, including a tag bonus, but
            // stays within the skill's final bounds.
            if (triple) triple->x = std::clamp(preset->GetValue(), triple->y, std::max(triple->y, triple->z));
        }
    }
}

void CAICharacterProfile::InitializeSkillValues()
{
    CSkillDescriptionList& list = GetSkillDescriptionList();
    for (std::uint32_t i = 0; i < m_SkillArrayPrivate.GetCount(); ++i) {
        const CSkillDescription* skill = list.GetAt(i);
        // A list entry that yields no skill leaves its triple untouched, so the indexes of the
        // other skills stay aligned.
        if (!skill) continue;
        SVector3& triple = m_SkillArrayPrivate[i];
        // The bounds are set twice. First they hold the narrower range allowed for a starting
        // value, and after the clamp they become the skill's lasting minimum and maximum. With an
        // initial range of 0 to 50, a computed 60 starts at 50 and can grow later up to the
        // maximum.
        triple.y = skill->GetInitialRange().first;
        triple.z = skill->GetInitialRange().second;
        float initial = 0.0f;
        if (skill->GetInitialValue() && skill->GetInitialValue()->Evaluate(this, initial)) {
            triple.x = std::clamp(triple.x + initial, triple.y, std::max(triple.y, triple.z));
        } else {
            // Taken when the skill has no initial expression or it cannot be evaluated: the start
            // is 450, or the lower end of the initial range if that is higher.
            triple.z = 450.0f;
            triple.x = triple.y > 450.0f ? triple.y : 450.0f;
        }
        // From here on the triple holds the bounds used by upgrades, tag bonuses and
        // ClampToSkillRange.
        triple.z = static_cast<float>(skill->GetMaximumValue());
        triple.y = static_cast<float>(skill->GetMinimumValue());
    }
    // Returning early also avoids looking up the canned bonus, and the report if it is missing,
    // for a character that has no tagged skills.
    if (m_TagSkillsSelected.GetCount() == 0) return;
    CNamedResourceList<CCannedObject>& canned = GetCannedObjectList();
    const CCannedObject* bonusObject = canned.GetAt(canned.FindOrReport("Skill point bonus to tagged skills", 0));
    CObject* held = bonusObject ? bonusObject->GetObjectOfClass(CExpression::GetStaticClassInfo()) : nullptr;
    const float bonus = CExpression::EvaluateOrZero(static_cast<CExpression*>(held), this);
    // Runs after the loop above, so the bonus is limited by the lasting bounds and not by the
    // starting range: a start of 50 with a bonus of 20 gives 70 where the maximum allows it.
    // Indexes without a skill triple are skipped.
    for (std::uint32_t tag : m_TagSkillsSelected) {
        SVector3* triple = m_SkillArrayPrivate.At(tag);
        if (triple) triple->x = std::clamp(triple->x + bonus, triple->y, std::max(triple->y, triple->z));
    }
}

void CAICharacterProfile::ApplyTraitsAndSpirit()
{
    CNamedResourceList<CCharacterTrait>& traits = GetCharacterTraitList();
    for (const TProfileArray<std::uint32_t>* selected : {&m_SelectedRacialTraits, &m_SelectedTraits})
        for (std::uint32_t index : *selected) {
            // Selections are stored as plain indexes, so one that lies outside the present trait
            // list is skipped.
            CCharacterTrait* trait = index < traits.GetCount() ? traits.GetAt(index) : nullptr;
            PlugInSelectionRecord selection{this, nullptr};
            if (trait) trait->NotifySelected(selection);
        }
    const SCharacterTraitContext context{this, 0};
    if (CSpirit* spirit = GetSpiritList().GetAt(GetCharacterSpirit(*this))) spirit->Apply(context);
}

void CAICharacterProfile::ResetEquipmentSlots()
{
    // The slots name items that the inventory owns: dropping the arrays never deletes an item.
    g_Arrays.equipmentSlots->Resize(this, 0);
    // The slot arrays run parallel to the slot types: entry i holds the slots of type i.
    CNamedResourceList<CCharacterSlotType>& types = GetCharacterSlotTypeList();
    const std::uint32_t count = types.GetCount();
    g_Arrays.equipmentSlots->Resize(this, count, kNoIndex, true);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* slots = new CInventoryItemSlotArray;
        slots->ResetToDefaults();
        const CCharacterSlotType* type = types.GetAt(i);
        // A type that cannot be fetched still gets an array, with no slots in it, so that later
        // entries keep their index.
        slots->Reset(type ? type->GetNumberOfSlots() : 0);
        m_InventoryItemSlotArrayArray[i] = slots;
    }
}

void CAICharacterProfile::ClearTemporaryState()
{
    // The former value is put back at the end, so a nested call does not end the reset of the
    // outer one.
    const bool wasRunning = g_bResetRunning;
    g_bResetRunning = true;
    g_Arrays.criticalHits->Resize(this, 0);
    m_pActor = nullptr;
    // These arrays become empty rather than zero-filled. While the temporary derived array is
    // empty, ComputeDerivedAttribute returns false, so InitializeStats has to size the arrays
    // again before derived values can be read.
    for (CArrayProperty* array : {g_Arrays.derivedTemporary, g_Arrays.attributeTemporary, g_Arrays.skillModifiers})
        array->Resize(this, 0);
    // Removes from the back, so no remaining entry has to move, and reads the count again on each
    // pass.
    while (m_NonAccumulatingModifiers.GetCount() > 0)
        DeleteNonAccumulatingModifier(m_NonAccumulatingModifiers.GetCount() - 1);
    m_nClientPlayerID = 0;
    ClearCharacterFaction(*this, nullptr);
    CDerivedCharacterAttributeList& derived = GetDerivedCharacterAttributeList();
    // Permanent derived modifiers survive when their attribute takes part in import and export;
    // the others count as belonging to the present game and go back to 0. The array keeps its
    // length.
    for (std::uint32_t i = 0; i < m_DerivedCharacterAttributePermanentModifiersArray.GetCount(); ++i) {
        const CDerivedCharacterAttribute* attribute = derived.GetAt(i);
        if (attribute && !attribute->IsIncludedInImportExport())
            m_DerivedCharacterAttributePermanentModifiersArray[i] = 0.0f;
    }
    InvalidateDerivedCache();
    g_bResetRunning = wasRunning;
}

bool CAICharacterProfile::IsProfileResetInProgress() { return g_bResetRunning; }

void CAICharacterProfile::NotifyPerksOfNewActor(CLayerPart* part)
{
    // The new part is set as actor first, so a perk that asks the profile for its actor while
    // handling the message gets the new one.
    SetActor(part);
    CNamedResourceList<CCharacterPerk>& perks = GetCharacterPerkList();
    for (std::uint32_t index : m_SelectedPerks) {
        CFixSelectionMessage message(part);
        if (CCharacterPerk* perk = perks.GetAt(index)) perk->HandleMessage(&message);
    }
}

void CAICharacterProfile::UpdateHeadModel(CLayerPart* part, bool onlyIfEmpty)
{
    // A null part means the actor the profile already knows. Parts outside the player category are
    // left alone.
    if (!part) part = GetActor();
    if (!part || (part->GetFlags() & CLayerHolder::GetPlayerCategoryBit()) == 0) return;
    // Checked here because GetHeadModelName would return an empty name for such a race, and that
    // would then be set as the override.
    if (m_nRace >= GetRaceList().GetCount()) return;
    // Index 0 is not used for a player's model; the replacement is written to the profile itself,
    // so it lasts beyond this call.
    if (m_nHueRemapper == 0) m_nHueRemapper = 1;
    CPluginForCEntityBase* base = CPluginForCEntityBase::GetForLayerPart(part);
    // The class check makes the cast below valid, since a part can carry another kind of plug-in
    // or none.
    if (!base || !base->IsKindOf(CQURNCharacterCompositeGrannyPluginForCEntityBase::GetStaticClassInfo())) return;
    auto* plugin = static_cast<CQURNCharacterCompositeGrannyPluginForCEntityBase*>(base);
    plugin->SetHueRemapper(m_nHueRemapper);
    const std::uint32_t head = GetCharacterSlotTypeList().FindIndexByName("Head", 0);
    if (head == kNoIndex) return;
    // Begin asks for this so that a head slot that already has an override keeps it. Other callers
    // can pass false to force the head that matches the current race and head number.
    if (onlyIfEmpty && plugin->GetOverrideName(head)) return;
    plugin->SetOverrideName(head, GetHeadModelName().GetCString());
}

void CAICharacterProfile::AddTagSkill(std::uint32_t skill)
{
    // There is no check for duplicates: a skill tagged twice gets the tag bonus twice in
    // InitializeSkillValues and takes two calls of RemoveTagSkill to clear.
    InvalidateDerivedCache();
    *static_cast<std::uint32_t*>(g_Arrays.tagSkills->AppendElement(this)) = skill;
}

void CAICharacterProfile::RemoveTagSkill(std::uint32_t skill)
{
    InvalidateDerivedCache();
    // Finds the first match; the distance from begin is the index RemoveAt needs. A skill that is
    // not tagged changes nothing.
    const std::uint32_t* found = std::find(m_TagSkillsSelected.begin(), m_TagSkillsSelected.end(), skill);
    if (found != m_TagSkillsSelected.end())
        g_Arrays.tagSkills->RemoveAt(this, static_cast<std::uint32_t>(found - m_TagSkillsSelected.begin()));
}

void CAICharacterProfile::ClearTagSkills()
{
    InvalidateDerivedCache();
    g_Arrays.tagSkills->Resize(this, 0);
}

bool CAICharacterProfile::IsTagSkill(std::uint32_t skill) const
{
    return std::find(m_TagSkillsSelected.begin(), m_TagSkillsSelected.end(), skill) != m_TagSkillsSelected.end();
}

void CAICharacterProfile::AddTrait(std::uint32_t trait, bool racial)
{
    // This records the choice in the racial or the ordinary list and does no more. The trait is
    // told of its selection in ApplyTraitsAndSpirit, when the stats are next initialized.
    InvalidateDerivedCache();
    *static_cast<std::uint32_t*>((racial ? g_Arrays.racialTraits : g_Arrays.traits)->AppendElement(this)) = trait;
}

void CAICharacterProfile::RemoveTrait(std::uint32_t trait, bool racial)
{
    InvalidateDerivedCache();
    const TProfileArray<std::uint32_t>& list = racial ? m_SelectedRacialTraits : m_SelectedTraits;
    const std::uint32_t* found = std::find(list.begin(), list.end(), trait);
    if (found != list.end())
        (racial ? g_Arrays.racialTraits : g_Arrays.traits)->RemoveAt(this, static_cast<std::uint32_t>(found - list.begin()));
}

void CAICharacterProfile::ClearTraits(bool racial)
{
    InvalidateDerivedCache();
    (racial ? g_Arrays.racialTraits : g_Arrays.traits)->Resize(this, 0);
}

// The object has to be a CNonAccumulatingModifier, the class registered for the elements; the
// parameter type does not enforce it.
void CAICharacterProfile::AppendNonAccumulatingModifier(CObject* modifier)
{
    *static_cast<CObject**>(g_Arrays.nonAccumulating->AppendElement(this)) = modifier;
}

void CAICharacterProfile::AppendCriticalHit(std::uint32_t effect)
{
    *static_cast<std::uint32_t*>(g_Arrays.criticalHits->AppendElement(this)) = effect;
}

void CAICharacterProfile::RemoveCriticalHitAt(std::uint32_t i)
{
    if (i < m_CriticalHitsApplied.GetCount()) g_Arrays.criticalHits->RemoveAt(this, i);
}

// The object has to be a CQueuedDamage, since BoundReadValues casts the entries to that class
// without asking.
void CAICharacterProfile::AppendQueuedDamage(CObject* damage)
{
    *static_cast<CObject**>(g_Arrays.queuedDamage->AppendElement(this)) = damage;
}

void CAICharacterProfile::DeleteQueuedDamage(std::uint32_t i)
{
    // An index past the end is ignored. Later entries move down by one, so a loop that deletes
    // must run backwards.
    if (i < m_QueuedDamage.GetCount()) g_Arrays.queuedDamage->RemoveAt(this, i);
}

void CAICharacterProfile::DeleteNonAccumulatingModifier(std::uint32_t i)
{
    if (i < m_NonAccumulatingModifiers.GetCount()) g_Arrays.nonAccumulating->RemoveAt(this, i);
}

// ---- attribute values ---------------------------------------------------------------------------

float CAICharacterProfile::AttributeSum(std::uint32_t index, bool temporary) const
{
    // Adds the chosen value, the permanent modifier and, if wanted, the temporary one: 5 + 1 - 3
    // gives 3. A part whose array has no such index counts as 0, which also covers the temporary
    // array after ClearTemporaryState has emptied it.
    const SVector3* triple = m_CharacterAttributeUserSelectValueArray.At(index);
    float sum = triple ? triple->x : 0.0f;
    if (const float* permanent = m_CharacterAttributePermanentModifierArray.At(index)) sum += *permanent;
    // The base value flag wins over the argument, so expressions evaluated for a base value get no
    // temporary part even through GetAttributeValue.
    if (temporary && !g_bBaseValues)
        if (const float* modifier = m_CharacterAttributeTemporaryModifierArray.At(index)) sum += *modifier;
    return sum;
}

float CAICharacterProfile::GetAttributeValue(std::uint32_t index) const
{
    // An attribute in play does not fall below 1: a value of 2 with a temporary modifier of -4
    // sums to -2 and reads as 1.
    return std::max(1.0f, AttributeSum(index, true));
}

float CAICharacterProfile::GetAttributeValueUnlimited(std::uint32_t index) const
{
    // Gives the bare sum, so the -2 of a heavily weakened character stays visible. While base
    // values are being computed it behaves like GetAttributePermanentValue, lower limit included.
    return g_bBaseValues ? std::max(1.0f, AttributeSum(index, false)) : AttributeSum(index, true);
}

float CAICharacterProfile::GetAttributePermanentValue(std::uint32_t index) const
{
    return std::max(1.0f, AttributeSum(index, false));
}

std::int32_t CAICharacterProfile::GetAttributeBaseValue(std::uint32_t index) const
{
    const SVector3* triple = m_CharacterAttributeUserSelectValueArray.At(index);
    // The chosen value alone, without modifiers and without the lower limit of 1. An unknown index
    // gives 0.
    return triple ? RoundToInt32(triple->x) : 0;
}

float CAICharacterProfile::GetAttributeMinimum(std::uint32_t index) const
{
    const SVector3* triple = m_CharacterAttributeUserSelectValueArray.At(index);
    return triple ? triple->y : 0.0f;
}

float CAICharacterProfile::GetAttributeMaximum(std::uint32_t index) const
{
    const SVector3* triple = m_CharacterAttributeUserSelectValueArray.At(index);
    return triple ? triple->z : 0.0f;
}

void CAICharacterProfile::SetAttributeValue(std::uint32_t index, std::int32_t value)
{
    SVector3* triple = m_CharacterAttributeUserSelectValueArray.At(index);
    if (!triple) return;
    // Invalidating before the write is enough, because nothing is computed and cached between the
    // two steps. The other setters rely on the same.
    InvalidateDerivedCache();
    triple->x = std::clamp(static_cast<float>(value), triple->y, std::max(triple->y, triple->z));
}

void CAICharacterProfile::AddAttributePermanentModifier(std::uint32_t index, float amount)
{
    // Amounts accumulate, so an effect is taken back by adding its negated amount. An unknown
    // index is ignored.
    InvalidateDerivedCache();
    if (float* modifier = m_CharacterAttributePermanentModifierArray.At(index)) *modifier += amount;
}

void CAICharacterProfile::AddAttributeTemporaryModifier(std::uint32_t index, float amount)
{
    InvalidateDerivedCache();
    if (float* modifier = m_CharacterAttributeTemporaryModifierArray.At(index)) *modifier += amount;
}

// ---- derived attribute values -------------------------------------------------------------------

float CAICharacterProfile::DerivedModifier(const TProfileArray<float>& modifiers, std::uint32_t index) const
{
    const float* modifier = modifiers.At(index);
    return modifier ? *modifier : 0.0f;
}

float CAICharacterProfile::GetDerivedPermanentModifier(std::uint32_t index) const
{
    return DerivedModifier(m_DerivedCharacterAttributePermanentModifiersArray, index);
}

bool CAICharacterProfile::ComputeDerivedAttribute(std::uint32_t index, float& value)
{
    // Counts nested evaluations across attributes and profiles, because an expression can read
    // other derived attributes. One that reads itself, directly or by way of a skill, gets false
    // at 64 levels instead of recursing without end.
    static std::uint32_t depth = 0;
    const CDerivedCharacterAttribute* attribute = GetDerivedCharacterAttributeList().GetAt(index);
    if (!attribute || !attribute->GetExpression() || depth >= kMaxValueDepth) return false;
    ++depth;
    const bool evaluated = attribute->GetExpression()->Evaluate(this, value);
    --depth;
    // Both modifier arrays must reach this index, or the result is false even though the
    // expression worked. By then value may already have been written, so callers must not use it
    // after false.
    if (!evaluated || index >= m_DerivedCharacterAttributePermanentModifiersArray.GetCount()) return false;
    value += m_DerivedCharacterAttributePermanentModifiersArray[index];
    if (index >= m_DerivedCharacterAttributeTemporaryModifiersArray.GetCount()) return false;
    if (!g_bBaseValues) value += m_DerivedCharacterAttributeTemporaryModifiersArray[index];
    // Limits apply last, to the complete sum: an expression of 10 with modifiers of 5 and -3 gives
    // 12, and that 12 is clamped. Modifiers therefore cannot push an attribute out of its range.
    ClampDerivedValue(*attribute, value);
    return true;
}

bool CAICharacterProfile::GetDerivedAttributeValue(std::uint32_t index, float& value)
{
    // Base values bypass the cache in both directions, because its records hold values with
    // temporary modifiers.
    if (g_bBaseValues) return ComputeDerivedAttribute(index, value);
    if (index >= GetDerivedCharacterAttributeList().GetCount()) return false;
    if (index >= m_DerivedCache.size()) m_DerivedCache.resize(index + 1);
    SDerivedCacheRecord& record = m_DerivedCache[index];
    // Age is not read from a clock: it grows by what AgeDerivedCache is given and by
    // InvalidateDerivedCache, so elapsed time must be passed in regularly for records to expire.
    if (record.m_bUsed && record.m_fAge < kCacheSeconds) {
        value = record.m_fValue;
        return true;
    }
    const bool computed = ComputeDerivedAttribute(index, value);
    record.m_bUsed = true;
    record.m_fValue = value;
    record.m_fAge = 0.0f;
    return computed;
}

bool CAICharacterProfile::GetDerivedAttributeBaseValue(std::uint32_t index, float& value)
{
    const CDerivedCharacterAttribute* attribute = GetDerivedCharacterAttributeList().GetAt(index);
    if (!attribute || !attribute->GetExpression()) return false;
    // Saving the former state lets this be called during another base value computation without
    // ending that one. The flag is restored before the result is tested, so a failed evaluation
    // puts it back as well.
    const bool was = g_bBaseValues;
    g_bBaseValues = true;
    const bool evaluated = attribute->GetExpression()->Evaluate(this, value);
    g_bBaseValues = was;
    if (!evaluated) return false;
    // Permanent modifiers belong to the base value and temporary ones do not. A missing permanent
    // entry counts as 0 here, whereas ComputeDerivedAttribute fails on it.
    value += GetDerivedPermanentModifier(index);
    ClampDerivedValue(*attribute, value);
    return true;
}

void CAICharacterProfile::AddDerivedTemporaryModifier(std::uint32_t index, float amount)
{
    InvalidateDerivedCache();
    if (float* modifier = m_DerivedCharacterAttributeTemporaryModifiersArray.At(index)) *modifier += amount;
}

void CAICharacterProfile::AddDerivedPermanentModifier(std::uint32_t index, float amount)
{
    InvalidateDerivedCache();
    if (float* modifier = m_DerivedCharacterAttributePermanentModifiersArray.At(index)) *modifier += amount;
}

void CAICharacterProfile::InvalidateDerivedCache()
{
    // Makes all records too old rather than removing them, so the vector keeps its size. One
    // change can affect many derived attributes through their expressions, hence no attempt to
    // pick out single records.
    for (SDerivedCacheRecord& record : m_DerivedCache) record.m_fAge += kStaleSeconds;
}

void CAICharacterProfile::AgeDerivedCache(float seconds)
{
    for (SDerivedCacheRecord& record : m_DerivedCache) record.m_fAge += seconds;
}

bool CAICharacterProfile::EvaluateDerivedNamed(const char* name, float& value)
{
    // One kept index per name: the names here are the few the rules use.
    struct SKept {
        // Names are compared by their text, so callers may pass any string with the same
        // characters. The index is shared by all profiles, as it depends on the attribute list and
        // not on the character.
        std::string_view name;
        SKeptIndex       index;
        bool             required;
    };
    // The required ones raise the not-found report when the game data lacks them. The vitals of
    // the frame are not: a character of data without them neither regenerates nor decays. The
    // names asked on every blow (the hit points several times, sneaking once) come first.
    static SKept kept[] = {{"(HP) Hit Points", {}, false},           {"Sneak Enabled", {}, true},
                           {"Experience Points Percent", {}, false}, {"Skill Points Per Level", {}, false},
                           {"Levels Per Perk", {}, false},           {"Initial Spell Bonus", {}, true},
                           {"Mana Capacity", {}, false},             {"Mana Replenishment Rate", {}, false},
                           {"HealingRate", {}, false}};
    const std::string_view wanted(name);
    for (SKept& entry : kept) {
        if (entry.name != wanted) continue;
        const std::uint32_t index = DerivedIndex(name, entry.index, entry.required);
        return index != kNoIndex && GetDerivedAttributeValue(index, value);
    }
    // A name without a row in the table gives false and raises no report, so a newly used name
    // needs its own row above.
    return false;
}

bool CAICharacterProfile::IsSneaking()
{
    float sneak = 0.0f;
    // The attribute serves as a switch: it is rounded first, so 0.7 counts as on and 0.4 as off.
    // If it cannot be evaluated, the character does not sneak.
    return EvaluateDerivedNamed("Sneak Enabled", sneak) && RoundToInt32(sneak) >= 1;
}

bool CAICharacterProfile::SwitchDerived(const char* name, SKeptIndex& kept, bool on, const char* startCanned,
                                        const char* stopCanned)
{
    // The decision below must rest on the present state, not on a value up to a tenth of a second
    // old.
    InvalidateDerivedCache();
    const std::uint32_t index = DerivedIndex(name, kept, true);
    float               value = 0.0f;
    // An attribute that is missing or cannot be evaluated counts as 0, that is, switched off.
    const std::int32_t  current = index != kNoIndex && GetDerivedAttributeValue(index, value) ? RoundToInt32(value) : 0;
    const std::int32_t  wanted = on ? 1 : 0;
    // Already in the wanted state: no canned action runs, and false tells the caller that nothing
    // changed.
    if ((current >= 1) == on) return false;
    ExecuteCannedAction(on ? startCanned : stopCanned, CLayerHolder::GetPlayerCharacter(0));
    InvalidateDerivedCache();
    // The switch is kept as a permanent modifier that moves the measured value to exactly 0 or 1:
    // from 0 to on adds 1, from 2 to off adds -2. Adding a fixed 1 or -1 would leave the second
    // case at 1, still on.
    if (index != kNoIndex) AddDerivedPermanentModifier(index, static_cast<float>(wanted - current));
    return true;
}

bool CAICharacterProfile::IsFollowedByCompanions()
{
    // Static, so the name is looked up once for all characters and again only when the list
    // changes.
    static SKeptIndex   s_Follow;
    const std::uint32_t index = DerivedIndex("Companion Follow Enabled", s_Follow, true);
    float                value = 0.0f;
    return index != kNoIndex && GetDerivedAttributeValue(index, value) && RoundToInt32(value) >= 1;
}


// ---- skill values -------------------------------------------------------------------------------

std::int32_t CAICharacterProfile::ClampToSkillRange(std::uint32_t index, std::int32_t value) const
{
    const SVector3* triple = m_SkillArrayPrivate.At(index);
    // Without a triple there are no bounds to apply, so the value passes through unchanged.
    if (!triple) return value;
    // The bounds are cut to whole numbers before the comparison: an upper bound of 99.9 limits the
    // skill to 99.
    const std::int32_t minimum = TruncateToInt32(triple->y);
    const std::int32_t maximum = TruncateToInt32(triple->z);
    return std::clamp(value, minimum, std::max(minimum, maximum));
}

std::int32_t CAICharacterProfile::SumOfChildren(std::uint32_t index, std::uint32_t depth)
{
    const CSkillDescription* skill = GetSkillDescriptionList().GetAt(index);
    if (!skill || depth >= kMaxValueDepth) return 0;
    float sum = 0.0f;
    for (std::uint32_t child : skill->GetChildSkills()) {
        const CSkillDescription* description = GetSkillDescriptionList().GetAt(child);
        // Children of another value type are left out together with everything below them.
        if (!description || description->GetValueType() != CSkillDescription::kNormal) continue;
        // Adds the child's finished value, its modifier and multiplier included outside base value
        // mode, and then the sum of its own children. A child of 10 with a child of 5, beside a
        // sibling of 7, gives 22. The growing depth ends the descent if the family links form a
        // loop.
        sum += static_cast<float>(SkillValue(child, depth + 1) + SumOfChildren(child, depth + 1));
    }
    return TruncateToInt32(sum);
}

std::int32_t CAICharacterProfile::SkillBaseValue(const CSkillDescription* skill, std::uint32_t index,
                                                std::uint32_t depth)
{
    const SVector3* triple = m_SkillArrayPrivate.At(index);
    if (!skill || !triple || depth >= kMaxValueDepth) return 0;
    switch (skill->GetValueType()) {
    case CSkillDescription::kNormal:
        return RoundToInt32(triple->x);
    case CSkillDescription::kSumOfChildren:
        return SumOfChildren(index, depth);
    case CSkillDescription::kParentMinusDifferential: {
        // The parent's full value less the differential, not below 0, plus the skill's own value.
        // With a differential of 40 and an own value of 5, a parent of 60 gives 25 and a parent of
        // 30 gives 5.
        const float parent = static_cast<float>(SkillValue(skill->GetParentSkill(), depth + 1));
        return RoundToInt32(std::max(0.0f, parent - skill->GetValueDifferential())) + RoundToInt32(triple->x);
    }
    default:
        // Marks an unknown value type. GetSkillBaseValue hands it on as it is, while SkillValue
        // and GetSkillUnmodifiedValue bring it into the skill's range.
        return -1;
    }
}

float CAICharacterProfile::SkillMultiplier(const CSkillDescription* skill)
{
    // Skills with children take no multiplier here, except the parent-minus-differential kind. For
    // a sum of children it is already contained in each child: 10 and 20 at a multiplier of 1.5
    // give 15 + 30 = 45, and scaling again would give 67.5.
    if (skill && !skill->GetChildSkills().empty() && skill->GetValueType() != CSkillDescription::kParentMinusDifferential)
        return 1.0f;
    static SKeptIndex   kept;
    const std::uint32_t multiplier = DerivedIndex("SkillMultiplier", kept, true);
    float value = 1.0f;
    // A multiplier that cannot be computed leaves the skill unscaled.
    return GetDerivedAttributeValue(multiplier, value) ? value : 1.0f;
}

std::int32_t CAICharacterProfile::SkillValue(std::uint32_t index, std::uint32_t depth)
{
    const CSkillDescription* skill = GetSkillDescriptionList().GetAt(index);
    const std::int32_t base = SkillBaseValue(skill, index, depth);
    // In base value mode neither the modifier nor the multiplier applies, but the range still
    // does.
    if (g_bBaseValues) return ClampToSkillRange(index, base);
    const float* modifier = m_SkillModifierArray.At(index);
    const float sum = static_cast<float>(base + (modifier ? RoundToInt32(*modifier) : 0));
    // The modifier is added before scaling and the range comes last: a base of 40 with a modifier
    // of 5 at a multiplier of 1.2 gives 54, or 50 if that is the skill's maximum.
    return ClampToSkillRange(index, RoundToInt32(sum * SkillMultiplier(skill)));
}

std::int32_t CAICharacterProfile::GetSkillValue(std::uint32_t index) { return SkillValue(index, 0); }

std::int32_t CAICharacterProfile::GetSkillBaseValue(std::uint32_t index)
{
    // Leaves out this skill's own modifier and multiplier. For skills that build on a parent or on
    // children, the values of those relatives still contain theirs, because base value mode is not
    // switched on here.
    return SkillBaseValue(GetSkillDescriptionList().GetAt(index), index, 0);
}

std::int32_t CAICharacterProfile::GetSkillUnmodifiedValue(std::uint32_t index)
{
    return ClampToSkillRange(index, GetSkillBaseValue(index));
}

void CAICharacterProfile::AddSkillModifier(std::uint32_t index, std::int32_t amount)
{
    InvalidateDerivedCache();
    // The stored modifier is rounded before the amount is added, so it remains a whole number and
    // repeated additions gather no fractions.
    if (float* modifier = m_SkillModifierArray.At(index))
        *modifier = static_cast<float>(RoundToInt32(*modifier) + amount);
}

void CAICharacterProfile::AddToSkillValue(std::uint32_t index, std::int32_t amount, std::int32_t& notApplied)
{
    // Set first, so an unknown index reports the whole amount as not applied.
    notApplied = amount;
    SVector3* triple = m_SkillArrayPrivate.At(index);
    if (!triple) return;
    InvalidateDerivedCache();
    const std::int32_t old = RoundToInt32(triple->x);
    triple->x = std::clamp(static_cast<float>(old + amount), triple->y, std::max(triple->y, triple->z));
    // What the bounds cut off: from 95, adding 10 with a maximum of 100 leaves 5 over; from 3,
    // adding -5 with a minimum of 0 leaves -2.
    notApplied = old + amount - RoundToInt32(triple->x);
}

void CAICharacterProfile::RaiseSkill(std::uint32_t index, std::int32_t current, std::int32_t steps)
{
    const CSkillDescription* skill = GetSkillDescriptionList().GetAt(index);
    SVector3* triple = m_SkillArrayPrivate.At(index);
    if (!skill || !triple) return;
    InvalidateDerivedCache();
    const float top = std::max(triple->y, triple->z);
    // A skill raised from 0 first receives the initial bonus, then the paid steps. With a bonus of
    // 15, an upgrade increase of 3 and 2 steps, a stored 0 becomes 15 and then 21. The bonus
    // depends on the current value alone, whatever kind of skill it is.
    if (current == 0) {
        float bonusValue = 0.0f;
        const std::int32_t bonus =
            EvaluateDerivedNamed("Initial Spell Bonus", bonusValue) ? RoundToInt32(bonusValue) : 0;
        if (bonus > 0) triple->x = std::clamp(static_cast<float>(RoundToInt32(triple->x) + bonus), triple->y, top);
    }
    // Builds on the stored x and not on the value of the skill in play, so modifiers and the
    // multiplier do not become part of the permanent value.
    triple->x = std::clamp(static_cast<float>(RoundToInt32(triple->x) + skill->GetUpgradeIncrease() * steps), triple->y,
                           top);
}

std::int32_t CAICharacterProfile::UpgradeSkill(std::uint32_t index)
{
    const CSkillDescription* skill = GetSkillDescriptionList().GetAt(index);
    const CSkillSpendingLevels* levels = GetSkillSpendingLevels();
    // The price follows the value without the skill's own modifier, so a passing bonus on the
    // skill does not make it dearer to improve.
    const std::int32_t current = GetSkillUnmodifiedValue(index);
    // Both start at 0, so a missing spending table ends in the refusal below.
    std::int32_t cost = 0;
    std::int32_t steps = 0;
    if (levels)
        levels->GetUpgradeCostForCharacter(index, current, m_TagSkillsSelected.m_pData, m_TagSkillsSelected.m_nCount,
                                           cost, steps);
    // A table without a price sells nothing.
    if (!skill || cost <= 0 || m_nSkillPoints < cost || current >= skill->GetMaximumValue()) return cost;
    RaiseSkill(index, current, steps);
    // Returns the points left after a sale, whereas a refusal returned the price above. To learn
    // whether the skill was raised, compare the points before and after the call.
    m_nSkillPoints -= cost;
    return m_nSkillPoints;
}

void CAICharacterProfile::GiveFreeSkillUpgrade(std::uint32_t index, std::int32_t points)
{
    const CSkillSpendingLevels* levels = GetSkillSpendingLevels();
    const std::int32_t current = GetSkillUnmodifiedValue(index);
    // Uses the general price for the current value; tagging is accounted for by doubling the
    // points below.
    const std::int32_t cost = levels ? levels->GetUpgradeCost(current) : 0;
    if (cost <= 0) return;
    if (IsTagSkill(index)) points *= 2;
    // A started upgrade counts as a whole one: 10 points at a price of 4 give 2.5, so 3 upgrades.
    // For a tagged skill the 10 points count as 20 and give 5. The character's own skill points
    // are not charged.
    const auto upgrades = static_cast<std::int32_t>(std::ceil(static_cast<float>(points) / static_cast<float>(cost)));
    RaiseSkill(index, current, upgrades);
}

bool CAICharacterProfile::MeetsRequirements(CObject* const* expressions, std::uint32_t count)
{
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* expression = static_cast<CExpression*>(expressions[i]);
        float value = 0.0f;
        // One requirement that evaluates to false decides the result. An empty entry or one that
        // cannot be evaluated does not stand in the way, and an empty list is met.
        if (expression && expression->Evaluate(this, value) && !IsTrueValue(value)) return false;
    }
    return true;
}

// ---- experience, levels and perks ---------------------------------------------------------------

void CAICharacterProfile::GiveExperiencePoints(std::int32_t amount, bool scaled)
{
    InvalidateDerivedCache();
    if (scaled) {
        float percent = 0.0f;
        // Without a usable percentage a scaled award comes to 0; with 150 percent, 200 points
        // become 300.
        if (!EvaluateDerivedNamed("Experience Points Percent", percent)) percent = 0.0f;
        amount = RoundToInt32(static_cast<float>(amount) * percent * 0.01f);
    }
    // The sum is formed in 64 bits and saturated, so a large award stops at the 32-bit limit
    // instead of wrapping to a negative total.
    m_nExperiencePoints = SaturateToInt32(std::int64_t{m_nExperiencePoints} + amount);
    static const CLocalizedCaption caption("Gained %d experience");
    CStr text(caption.GetCString());
    CStr number;
    number.Format("%d", amount);
    // The number is put in by text replacement rather than by using the localized caption as a
    // format string, so other percent signs in a translated caption stay plain text.
    text.ReplaceFirst("%d", number.GetCString());
    CGameEventLog::GetInstance().AddEvent(kEventTypeEvent, text.GetCString(), GetActor(), -1);
    const CCharacterLevels* levels = GetCharacterLevels();
    // LevelUp then runs once for each level gained, so an award that leads from level 3 to 5 gives
    // the points and perks of both steps. Without a level table the target is 1, and a level above
    // the target is not taken back.
    const std::int32_t target = levels ? levels->GetLevelForExperience(m_nExperiencePoints) : 1;
    while (m_nCharacterLevel < target) LevelUp();
}

void CAICharacterProfile::LevelUp()
{
    ++m_nCharacterLevel;
    float value = 0.0f;
    const std::int32_t points = EvaluateDerivedNamed("Skill Points Per Level", value) ? RoundToInt32(value) : 0;
    ExecuteCannedAction("New Skill Points Available", GetActor());
    // Skill points are added with saturation, and a result of 0 or less from the expression takes
    // nothing away.
    if (points > 0) m_nSkillPoints = SaturateToInt32(std::int64_t{m_nSkillPoints} + points);
    const CCharacterLevels* levels = GetCharacterLevels();
    // Without a level table the first perk comes at level 3.
    const std::int32_t first = levels ? levels->GetFirstPerkLevel() : 3;
    bool grant = m_nCharacterLevel == first;
    if (m_nCharacterLevel > first) {
        // A missing "Levels Per Perk" counts as one level per perk.
        value = 1.0f;
        const std::int32_t per = std::max(1, EvaluateDerivedNamed("Levels Per Perk", value) ? RoundToInt32(value) : 1);
        // Later perks are counted from the level of the last one, not from the first perk level.
        // With a first level of 3 and 3 levels per perk, level 5 gives 5 - 3 = 2 and no perk,
        // level 6 gives 3 and a perk.
        grant = m_nCharacterLevel - m_nLevelAtLastPerk >= per;
    }
    if (grant) {
        m_nLevelAtLastPerk = m_nCharacterLevel;
        ++m_nPerksEarned;
        ExecuteCannedAction("New Perks Available", GetActor());
    }
    // Derived attributes may depend on the level, and the loop in GiveExperiencePoints may call
    // again at once, so the next round has to evaluate with the new level.
    InvalidateDerivedCache();
}

std::int32_t CAICharacterProfile::GetExperienceToNextLevel() const
{
    const CCharacterLevels* levels = GetCharacterLevels();
    // At the top level, or without a level table, there is no next level and the answer is 0.
    // Otherwise it is the gap to the next threshold: 3000 needed and 2400 owned give 600.
    if (!levels || m_nCharacterLevel >= static_cast<std::int32_t>(levels->GetLevelCount())) return 0;
    return SaturateToInt32(std::int64_t{levels->GetExperienceForLevel(m_nCharacterLevel + 1)} - m_nExperiencePoints);
}

void CAICharacterProfile::AwardPerk(bool keepLevel)
{
    ++m_nPerksEarned;
    // Unless keepLevel is set, the award restarts the count towards the next regular perk. With
    // keepLevel it is an extra that leaves the regular rhythm in LevelUp undisturbed.
    if (!keepLevel) m_nLevelAtLastPerk = m_nCharacterLevel;
}

void CAICharacterProfile::SelectPerk(std::uint32_t perk)
{
    // This records the perk and checks nothing: neither CanBeSelectedBy nor the number of perks
    // earned is consulted, so the caller has to do that first.
    InvalidateDerivedCache();
    *static_cast<std::uint32_t*>(g_Arrays.perks->AppendElement(this)) = perk;
}

void CAICharacterProfile::UpdateAvailablePerks()
{
    // Brings the list in line with the present rules by adding and removing single entries, so
    // perks that stay available keep their order and new ones go to the end.
    CNamedResourceList<CCharacterPerk>& perks = GetCharacterPerkList();
    for (std::uint32_t index = 0; index < perks.GetCount(); ++index) {
        const bool allowed = CCharacterPerk::CanBeSelectedBy(index, *this);
        // Searched afresh for each perk, because adding or removing an entry can move the array
        // and would leave an older pointer invalid. The pointer is used before the list changes
        // again.
        const std::uint32_t* found = std::find(m_AvailablePerks.begin(), m_AvailablePerks.end(), index);
        const bool listed = found != m_AvailablePerks.end();
        if (allowed && !listed)
            *static_cast<std::uint32_t*>(g_Arrays.availablePerks->AppendElement(this)) = index;
        else if (!allowed && listed)
            g_Arrays.availablePerks->RemoveAt(this, static_cast<std::uint32_t>(found - m_AvailablePerks.begin()));
    }
}
