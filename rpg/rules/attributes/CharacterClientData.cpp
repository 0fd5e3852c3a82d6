/*
 * Fills the character sheet a client displays from a profile, the character's entity and the state
 * of the running game. RegisterProperties describes the fields and also keeps the array properties
 * in g_Arrays; FillFromCharacter resizes the arrays through them, so registration must come before
 * the first fill. A fill goes from single values to the reference arrays, the attributes, the
 * skills, the inventories and the remaining owned objects. It works in place: owned objects are
 * made when first needed and updated afterwards. Trade prices are worked out here as well, from
 * canned expressions and the merchant's multiplier.
 */
#include "rpg/rules/attributes/CharacterClientData.h"

#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/ai/search/SearchForTrapsAndSecrets.h"
#include "rpg/content/inventory/InventoryClientData.h"
#include "rpg/content/merchants/MerchantAI.h"
#include "rpg/content/merchants/MerchantSession.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/content/quests/QuestStatusManager.h"
#include "rpg/core/maths/IntegerConversion.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/rules/attributes/CharacterAttribute.h"
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"
#include "rpg/rules/character/CharacterFaction.h"
#include "rpg/rules/character/CharacterTrait.h"
#include "rpg/rules/character/GenderNames.h"
#include "rpg/rules/character/Race.h"
#include "rpg/rules/character/Spirit.h"
#include "rpg/rules/combat/TargetBodyPart.h"
#include "rpg/rules/modifiers/CharacterPerk.h"
#include "rpg/rules/skills/SkillDescription.h"
#include "rpg/rules/skills/SkillMessages.h"
#include "rpg/rules/skills/SpellCastTimeTracker.h"
#include "rpg/screens/hud/status/AffectingPlayerArray.h"
#include "rpg/script/expressions/Expression.h"
#include "rpg/script/sequences/NonInteractiveSequence.h"
#include "rpg/session/behaviors/CameraTrakerAI.h"
#include "rpg/session/players/PlayerListClientData.h"
#include "rpg/world/entities/animated/EntityDestructable.h"
#include "rpg/world/entities/characters/EntityCharacter.h"
#include "rpg/world/holder/LayerHolder.h"
#include "rpg/world/travel/PointsOfInterestStates.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// In eighths; a living character never shows 0 hit points.
float Eighths(float value) { return std::nearbyint(value * 8.0f) * 0.125f; }

// The sheet's array properties, kept to size the arrays while filling.
struct SSheetArrays {
    // These are null until RegisterProperties has run. They describe the class, not one sheet, so
    // all sheets share them and each Resize call names the sheet it works on.
    CArrayProperty* selectedPerks = nullptr;
    CArrayProperty* availablePerks = nullptr;
    CArrayProperty* racialTraits = nullptr;
    CArrayProperty* traits = nullptr;
    CArrayProperty* taggedSkills = nullptr;
    CArrayProperty* skills = nullptr;
    CArrayProperty* attributesBase = nullptr;
    CArrayProperty* attributesModified = nullptr;
    CArrayProperty* derivedBase = nullptr;
    CArrayProperty* derivedModified = nullptr;
} g_Arrays;


// The limits are functions, so they follow the lists' current counts instead of the counts at
// registration. Perks and traits allow several selections of one entry, hence the factor.
std::uint32_t PerkLimit() { return GetCharacterPerkList().GetCount() * CCharacterClientData::kMaxSelectionsPerEntry; }
// No factor here: the limit leaves room for each perk once.
std::uint32_t AvailablePerkLimit() { return GetCharacterPerkList().GetCount(); }
std::uint32_t TraitLimit() { return GetCharacterTraitList().GetCount() * CCharacterClientData::kMaxSelectionsPerEntry; }
std::uint32_t SkillLimit() { return GetSkillDescriptionList().GetCount(); }
std::uint32_t AttributeLimit() { return GetCharacterAttributeList().GetCount(); }
std::uint32_t DerivedLimit() { return GetDerivedCharacterAttributeList().GetCount(); }

// An array of profile-array form whose elements are `element`, refused beyond `limit`.
template <typename T>
CArrayProperty* SheetArray(CArrayProperty*& kept, const char* name, std::uint32_t member, CProperty* element,
                           CArrayProperty::CountLimit limit)
{
    using A = TProfileArray<T>;
    // `member` is the offset of the whole TProfileArray within the sheet. Adding the offsets of
    // its count, capacity and data lets the property work directly on the array's own fields. The
    // pointer is stored through `kept`, which is how g_Arrays gets filled.
    kept = new CArrayProperty(name, member + offsetof(A, m_nCount), sizeof(A), member + offsetof(A, m_nCapacity),
                              member + offsetof(A, m_pData), member, true, element, 1, nullptr);
    // The function itself is passed, not its result. CopyReferences cuts to the same limits, so a
    // filled sheet stays within what the receiving side accepts.
    kept->SetMessageCountLimit(limit);
    return kept;
}

CVirtualArrayItemProperty* Reference(const char* name, std::uint32_t offset, CVirtualArrayBase* list)
{
    // The field is a 4-byte index into `list`. As an array element it has offset 0, because the
    // element is the index itself.
    return new CVirtualArrayItemProperty(name, offset, 4, 1, list, nullptr, nullptr);
}

CObjectPointerProperty* Owned(const char* name, std::uint32_t offset, CClassInfo* classInfo)
{
    // Describes a pointer field that holds an object of `classInfo`; its size is that of a
    // pointer, not of the object.
    return new CObjectPointerProperty(name, offset, sizeof(CObject*), 1, classInfo, nullptr, nullptr);
}

// Copies a profile's reference array into the sheet's, cut to what a receiver accepts.
void CopyReferences(CCharacterClientData& sheet, CArrayProperty& array, const TProfileArray<std::uint32_t>& from,
                    TProfileArray<std::uint32_t>& to, std::uint32_t limit)
{
    // With 12 references and a limit of 10, the first 10 are copied and the last 2 left out.
    const std::uint32_t count = std::min(from.GetCount(), limit);
    // The array must have its new size before the copy, which writes straight to m_pData and
    // checks nothing. Each element is then overwritten, so an array of the right size needs no
    // clearing.
    if (to.GetCount() != count) array.Resize(&sheet, count);
    std::copy(from.begin(), from.begin() + count, to.m_pData);
}

// The canned object's expression evaluated for the profile; 0 without one. The kept index is
// looked up again whenever the list has changed.
float CannedPrice(const char* name, SKeptIndex& kept, CAICharacterProfile& profile)
{
    CNamedResourceList<CCannedObject>& canned = GetCannedObjectList();
    // `kept` belongs to one name: a caller with two names needs two of them. The test against the
    // count on the next line turns an index outside the list into a null object.
    const std::uint32_t index = canned.FindKept(name, kept);
    const CCannedObject* object = index < canned.GetCount() ? canned.GetAt(index) : nullptr;
    // A missing canned object and one without an expression both end as null here, which gives the
    // price 0.
    CObject* held = object ? object->GetObjectOfClass(CExpression::GetStaticClassInfo()) : nullptr;
    return CExpression::EvaluateOrZero(static_cast<CExpression*>(held), &profile);
}

template <typename T>
T* Ensure(T*& member)
{
    // The pointer is taken by reference, so the new object is stored in the sheet itself. Later
    // calls return that same object, with whatever it held before.
    if (!member) {
        member = new T;
        member->ResetToDefaults();
    }
    return member;
}

}  // namespace

IMPLEMENT_CLASS_INFO(CCharacterSkillClientData, CObject, 1.0f)

void CCharacterSkillClientData::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterSkillClientData;
    info.AddProperty(new CIntProperty("Skill Base", MemberOffset(&C::m_nSkillBase), 4, 1, 0, nullptr, -300, 3000));
    info.AddProperty(new CIntProperty("Skill Modified", MemberOffset(&C::m_nSkillModified), 4, 1, 0, nullptr, -300, 3000));
    info.AddProperty(new CBoolProperty("Visable", MemberOffset(&C::m_bVisible), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("Selectable", MemberOffset(&C::m_bSelectable), 1, 1, false, nullptr));
    info.AddProperty(new CBoolProperty("HasAModifiedChildLeaf", MemberOffset(&C::m_bHasAModifiedChildLeaf), 1, 1, false,
                                       nullptr));
    info.AddProperty(new CIntProperty("Mana Cost Per Cast", MemberOffset(&C::m_nManaCostPerCast), 4, 1, 0, nullptr, 0, 300));
}

IMPLEMENT_CLASS_INFO(CCharacterClientData, CObject, 1.0f)

void CCharacterClientData::RegisterProperties(CClassInfo& info)
{
    using C = CCharacterClientData;
    // The flags are single bytes in the sheet, which is why the property size is 1 and the member
    // type std::uint8_t.
    auto flag = [&](const char* name, std::uint8_t C::*member) {
        info.AddProperty(new CBoolProperty(name, MemberOffset(member), 1, 1, false, nullptr));
    };
    info.AddProperty(new CStringProperty("Name", MemberOffset(&C::m_Name), sizeof(CStr), 1, "", nullptr));
    info.AddProperty(Reference("Race", MemberOffset(&C::m_nRace), &GetRaceList()));
    info.AddProperty(Reference("Gender", MemberOffset(&C::m_nGender), &GetGenderNames()));
    info.AddProperty(Reference("Faction", MemberOffset(&C::m_nFaction), &GetCharacterFactionList()));
    info.AddProperty(Reference("Selected Skill", MemberOffset(&C::m_nSelectedSkill), &GetSkillDescriptionList()));
    info.AddProperty(new CFloatProperty("SpellFractionVisable", MemberOffset(&C::m_fSpellFraction), 4, 1, 1.0f, nullptr,
                                        0.0f, 1.0f));
    info.AddProperty(new CEnumProperty("Character Level", MemberOffset(&C::m_nCharacterLevel), 4, 1, 0, nullptr, 0, 100));
    info.AddProperty(new CEnumProperty("Skill Points Spendable", MemberOffset(&C::m_nSkillPoints), 4, 1, 0, nullptr, 0,
                                       10000));
    info.AddProperty(new CEnumProperty("Experience Points", MemberOffset(&C::m_nExperiencePoints), 4, 1, 0, nullptr, 0,
                                       16777215));
    info.AddProperty(new CFloatProperty("Hit Points", MemberOffset(&C::m_fHitPoints), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(new CFloatProperty("Mana", MemberOffset(&C::m_fMana), 4, 1, 0.0f, nullptr, 0.0f, 0.0f));
    flag("Is Allowed To Select Another Perk", &C::m_bMayChoosePerk);
    flag("Searching For Traps", &C::m_bSearchingForTraps);
    flag("Camera Is Tracking Player", &C::m_bCameraTracking);
    flag("Picking Locks", &C::m_bPickingLocks);
    flag("Attack Override", &C::m_bAttackOverride);
    flag("Server Left Window Open", &C::m_bServerLeftWindowOpen);
    flag("Server Right Window Open", &C::m_bServerRightWindowOpen);
    flag("Server HUD Window Open", &C::m_bServerHudWindowOpen);
    info.AddProperty(Reference("Spirit", MemberOffset(&C::m_nSpirit), &GetSpiritList()));
    info.AddProperty(new CEnumProperty("Body Part Targeted", MemberOffset(&C::m_nBodyPartTargeted), 4, 1, 0, nullptr, 0,
                                       0));
    info.AddProperty(new CFloatProperty("Attack Accuracy", MemberOffset(&C::m_fAttackAccuracy), 4, 1, 0.5f, nullptr,
                                        0.0f, 1.0f));
    flag("NonInteractiveSequenceIsPlaying", &C::m_bCutScenePlaying);
    flag("Game Is Paused", &C::m_bGamePaused);
    info.AddProperty(SheetArray<std::uint32_t>(g_Arrays.selectedPerks, "Selected Perks", MemberOffset(&C::m_SelectedPerks),
                                               Reference("Perk", 0, &GetCharacterPerkList()), &PerkLimit));
    info.AddProperty(SheetArray<std::uint32_t>(g_Arrays.availablePerks, "Availabale Perks",
                                               MemberOffset(&C::m_AvailablePerks),
                                               Reference("Perk", 0, &GetCharacterPerkList()), &AvailablePerkLimit));
    info.AddProperty(SheetArray<std::uint32_t>(g_Arrays.racialTraits, "Racial Traits", MemberOffset(&C::m_RacialTraits),
                                               Reference("Racial Trait", 0, &GetCharacterTraitList()), &TraitLimit));
    info.AddProperty(SheetArray<std::uint32_t>(g_Arrays.traits, "Traits", MemberOffset(&C::m_Traits),
                                               Reference("Trait", 0, &GetCharacterTraitList()), &TraitLimit));
    info.AddProperty(SheetArray<std::uint32_t>(g_Arrays.taggedSkills, "Tagged Skills", MemberOffset(&C::m_TaggedSkills),
                                               Reference("Skill", 0, &GetSkillDescriptionList()), &SkillLimit));
    // Skills are kept as a count, an allocated size and a pointer in separate fields, not as a
    // TProfileArray, so the property is put together by hand. 16 stands where SheetArray passes
    // sizeof(A). The elements are pointers to owned objects, not plain indices.
    g_Arrays.skills = new CArrayProperty(
        "Skills", MemberOffset(&C::m_nSkills), 16, MemberOffset(&C::m_nSkillsAlloc), MemberOffset(&C::m_Skills),
        MemberOffset(&C::m_Skills), true, Owned("Skill", 0, CCharacterSkillClientData::GetStaticClassInfo()), 1, nullptr);
    g_Arrays.skills->SetMessageCountLimit(&SkillLimit);
    info.AddProperty(g_Arrays.skills);
    // Makes a new element property for each array. The minimum is a parameter because derived
    // attributes may go down to -300 while primary ones stop at 0.
    auto values = [](const char* name, std::int32_t minimum) {
        return new CIntProperty(name, 0, 4, 1, 0, nullptr, minimum, 3000);
    };
    info.AddProperty(SheetArray<std::int32_t>(g_Arrays.attributesBase, "Attributes Base",
                                              MemberOffset(&C::m_AttributeBaseValue), values("Attribute Base", 0),
                                              &AttributeLimit));
    info.AddProperty(SheetArray<std::int32_t>(g_Arrays.attributesModified, "Attributes Modified",
                                              MemberOffset(&C::m_AttributeModifiedValue),
                                              values("Attribute Modified", 0), &AttributeLimit));
    info.AddProperty(SheetArray<std::int32_t>(g_Arrays.derivedBase, "Derived Attributes Base",
                                              MemberOffset(&C::m_DerivedAttributeBaseValue),
                                              values("Derived Attribute Base", -300), &DerivedLimit));
    info.AddProperty(SheetArray<std::int32_t>(g_Arrays.derivedModified, "Derived Attributes Modified",
                                              MemberOffset(&C::m_DerivedAttributeModifiedValue),
                                              values("Derived Attribute Modified", -300), &DerivedLimit));
    info.AddProperty(Owned("Players Inventory", MemberOffset(&C::m_pPlayersInventory),
                           CInventoryClientData::GetStaticClassInfo()));
    info.AddProperty(Owned("Merchants Inventory", MemberOffset(&C::m_pMerchantsInventory),
                           CInventoryClientData::GetStaticClassInfo()));
    info.AddProperty(Owned("Points Of Interest States", MemberOffset(&C::m_pPointsOfInterest),
                           CPointsOfInterestStates::GetStaticClassInfo()));
    info.AddProperty(Owned("Player List", MemberOffset(&C::m_pPlayerList), CPlayerListClientData::GetStaticClassInfo()));
    info.AddProperty(Owned("Affecting Player Icons", MemberOffset(&C::m_pAffectingIcons),
                           CAffectingPlayerArray::GetStaticClassInfo()));
    info.AddProperty(Owned("Quest Status Manager", MemberOffset(&C::m_pQuestStatus),
                           CQuestStatusManager::GetStaticClassInfo()));
}

const CCharacterSkillClientData* CCharacterClientData::GetSkill(std::uint32_t index) const
{
    // `index` is the skill's position in the skill description list, as FillSkills makes one entry
    // for each position. An index beyond the filled entries gives null.
    return index < m_nSkills ? static_cast<const CCharacterSkillClientData*>(m_Skills[index]) : nullptr;
}

void CCharacterClientData::FillFromCharacter(CAICharacterProfile& profile, CLayerPart* character)
{
    // Hit points come only from an entity of this kind; for another kind, or no character,
    // `entity` is null and they are set to 0. The kind is tested first because static_cast checks
    // nothing itself.
    auto* entity = character && character->IsKindOf(CEntityDestructable::GetStaticClassInfo())
                       ? static_cast<CEntityDestructable*>(character)
                       : nullptr;
    const CLayerHolder* game = CLayerHolder::GetSession();

    m_Name = profile.GetUserAssignedName();
    m_nRace = profile.GetRaceIndex();
    m_nGender = profile.GetGender();
    m_nFaction = GetCharacterFaction(profile);
    m_nSelectedSkill = profile.GetSelectedSkill();

    // How much of the selected skill's spell has passed; others' characters to hundredths.
    CSpellCastTimeTracker* tracker = GetSpellCastTimeTracker(entity);
    const float remaining = tracker ? tracker->GetRemainingTime(m_nSelectedSkill) : 0.0f;
    const float duration = GetSpellDuration(m_nSelectedSkill, &profile);
    // A spell of 4 seconds with 1 second remaining gives 1 - 1/4 = 0.75. Without a running cast,
    // or with a duration of 0, the value is 1; the test on the duration also prevents a division
    // by zero.
    m_fSpellFraction = duration > 0.0f && remaining > 0.0f ? 1.0f - remaining / duration : 1.0f;
    // 0.3333 becomes 0.33, so progress smaller than a hundredth mostly leaves the sheet's value
    // unchanged. The first player's character keeps the full precision; without a session the
    // value is rounded.
    if (!game || character != game->GetFirstPlayerCharacter())
        m_fSpellFraction = std::nearbyint(m_fSpellFraction * 100.0f) * 0.01f;

    // Negative values are raised to 0 before the cast, as -1 would otherwise turn into 4294967295.
    // The same holds for the two lines below.
    m_nCharacterLevel = static_cast<std::uint32_t>(std::max(0, profile.GetCharacterLevel()));
    m_nSkillPoints = static_cast<std::uint32_t>(std::max(0, profile.GetSkillPoints()));
    m_nExperiencePoints = static_cast<std::uint32_t>(std::max(0, profile.GetExperiencePoints()));
    // 3 perks earned with 2 selected gives true; 3 and 3 gives false.
    m_bMayChoosePerk = profile.GetPerksEarned() != static_cast<std::int32_t>(profile.GetSelectedPerks().GetCount());

    m_bSearchingForTraps = CAISearchForTrapsAndSecrets::IsSearching(character);
    m_bCameraTracking = character && character->FindAI(CCameraTrakerAI::GetStaticClassInfo(), false) != nullptr;
    const CEntityCharacter* player = AsCharacter(character);
    // `player` is tested first because the functions take a reference; for anything AsCharacter
    // gives null for, both flags are 0.
    m_bPickingLocks = player && IsTryingToPickLock(*player);
    m_bAttackOverride = player && IsForceAttack(*player);
    m_nSpirit = GetCharacterSpirit(profile);
    // Data without body parts has nothing to aim at; the sheet keeps index 0 then.
    m_nBodyPartTargeted = GetTargetBodyPartList().GetCount() > 0 ? GetTargetedBodyPartIndex(&profile) : 0;
    m_fAttackAccuracy = ::GetAttackAccuracy(profile);
    m_bCutScenePlaying = CNonInteractiveSequence::IsPlaying();
    m_bGamePaused = game && game->IsPaused();
    // Without a session the three window flags keep their earlier values.
    if (game) {
        // The windows are judged by how far the view has been narrowed from 0 to 800 across and
        // 600 down. A view with left 200, right 800 and bottom 450 means the left and the HUD
        // window are open and the right one is closed.
        const RECT& view = game->GetViewRectangle();
        m_bServerLeftWindowOpen = view.left > 0;
        m_bServerRightWindowOpen = view.right < 800;
        m_bServerHudWindowOpen = view.bottom < 600;
    }

    // Rounded to eighths: 10.3 * 8 = 82.4, which becomes 82 and gives 10.25. Changes too small to
    // reach another eighth do not alter the sheet.
    m_fMana = Eighths(profile.GetManaAvailable());
    const float hitPoints = entity ? entity->GetHitPoints() : 0.0f;
    // Anything above 0 but below 1 is shown as 1: 0.05 would otherwise round to 0 and look dead.
    // From 1 upwards the value is rounded to eighths, so 1.3 becomes 1.25.
    m_fHitPoints = hitPoints > 0.0f && hitPoints < 1.0f ? 1.0f : Eighths(hitPoints);

    CopyReferences(*this, *g_Arrays.selectedPerks, profile.GetSelectedPerks(), m_SelectedPerks, PerkLimit());
    CopyReferences(*this, *g_Arrays.availablePerks, profile.GetAvailablePerks(), m_AvailablePerks, AvailablePerkLimit());
    CopyReferences(*this, *g_Arrays.racialTraits, profile.GetSelectedRacialTraits(), m_RacialTraits, TraitLimit());
    CopyReferences(*this, *g_Arrays.traits, profile.GetSelectedTraits(), m_Traits, TraitLimit());
    CopyReferences(*this, *g_Arrays.taggedSkills, profile.GetTagSkills(), m_TaggedSkills, SkillLimit());

    CDerivedCharacterAttributeList& derived = GetDerivedCharacterAttributeList();
    const std::uint32_t derivedCount = derived.GetCount();
    // Both arrays get one slot for each list entry, since readers find an attribute by its list
    // index. They must be resized before the loop writes to them.
    g_Arrays.derivedBase->Resize(this, derivedCount);
    g_Arrays.derivedModified->Resize(this, derivedCount);
    for (std::uint32_t i = 0; i < derivedCount; ++i) {
        const CDerivedCharacterAttribute* attribute = derived.GetAt(i);
        float base = 0.0f, modified = 0.0f;
        const bool shown = attribute && attribute->IsDisplayed();
        // A hidden or missing attribute, or one the profile has no value for, is written as 0
        // instead of being left out; leaving it out would shift the later indices. `base` is used
        // only when the call reports success.
        m_DerivedAttributeBaseValue[i] =
            shown && profile.GetDerivedAttributeBaseValue(i, base) ? RoundToInt32(base) : 0;
        m_DerivedAttributeModifiedValue[i] =
            shown && profile.GetDerivedAttributeValue(i, modified) ? RoundToInt32(modified) : 0;
    }

    const std::uint32_t attributeCount = GetCharacterAttributeList().GetCount();
    g_Arrays.attributesBase->Resize(this, attributeCount);
    g_Arrays.attributesModified->Resize(this, attributeCount);
    for (std::uint32_t i = 0; i < attributeCount; ++i) {
        // Base is the permanent value and modified the current one, so a screen can compare the
        // two. Both are rounded to whole numbers for the sheet.
        m_AttributeBaseValue[i] = RoundToInt32(profile.GetAttributePermanentValue(i));
        m_AttributeModifiedValue[i] = RoundToInt32(profile.GetAttributeValue(i));
    }

    // Skills and inventories need the profile and the character together; the objects below are
    // refreshed from the save game, the player list, the character and the quest manager.
    FillSkills(profile, character);
    FillInventories(profile, character);
    Ensure(m_pPointsOfInterest)->RefreshFromSaveGame();
    Ensure(m_pPlayerList)->Rebuild();
    Ensure(m_pAffectingIcons)->CopyForClient(character);
    // The leading :: picks the global function for the game's own manager; the plain call is this
    // class's member, the sheet's copy, made on first use. Without a global manager the sheet's
    // quest data stays as it was.
    if (const CQuestStatusManager* quests = ::GetQuestStatusManager()) GetQuestStatusManager().CopyFrom(*quests);
}

CQuestStatusManager& CCharacterClientData::GetQuestStatusManager() { return *Ensure(m_pQuestStatus); }

void CCharacterClientData::FillSkills(CAICharacterProfile& profile, CLayerPart* entity)
{
    CNamedResourceList<CSkillDescription>& skills = GetSkillDescriptionList();
    const std::uint32_t count = skills.GetCount();
    // Entries are rebuilt only when the number of skills changes; otherwise the existing objects
    // are updated. Shrinking to 0 first leaves no old entry in the array, as the loop overwrites
    // each pointer with a new object.
    if (m_nSkills != count) {
        g_Arrays.skills->Resize(this, 0);
        g_Arrays.skills->Resize(this, count);
        for (std::uint32_t i = 0; i < count; ++i) {
            auto* entry = new CCharacterSkillClientData;
            entry->ResetToDefaults();
            m_Skills[i] = entry;
        }
    }
    // The flags are cleared in a pass of their own because the next loop sets them on other
    // entries. If skill 3 marks its parent 7, clearing inside that loop would wipe the mark on
    // reaching 7.
    for (std::uint32_t i = 0; i < count; ++i) static_cast<CCharacterSkillClientData*>(m_Skills[i])->m_bHasAModifiedChildLeaf = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto& entry = *static_cast<CCharacterSkillClientData*>(m_Skills[i]);
        CSkillDescription* skill = skills.GetAt(i);
        entry.m_nSkillBase = profile.GetSkillUnmodifiedValue(i);
        entry.m_nSkillModified = profile.GetSkillValue(i);
        // An empty list position still gets its two values, but its other fields stay as they
        // were.
        if (!skill) continue;
        // Two separate requirement lists are tested, so a skill can be visible and yet not
        // selectable.
        entry.m_bVisible = profile.MeetsRequirements(skill->GetCastAndDisplayRequirements(),
                                                     skill->GetCastAndDisplayRequirementCount());
        entry.m_bSelectable = profile.MeetsRequirements(skill->GetCastRequirements(), skill->GetCastRequirementCount());
        // The cost is asked for by message: the skill handles it with this entity as context, and
        // the answer is read back from m_fValue and rounded.
        CGetManaUseMessage mana(entity);
        skill->HandleMessage(&mana);
        entry.m_nManaCostPerCast = RoundToInt32(mana.m_fValue);
        // Only a skill whose value is built on its parent's, and which something has changed,
        // marks its ancestors. With base 40 and modified 40 there is nothing to mark.
        if (skill->GetValueType() != CSkillDescription::kParentMinusDifferential ||
            entry.m_nSkillBase == entry.m_nSkillModified)
            continue;
        // Marks every ancestor; the list's first entry ends the walk, and so does a loop.
        std::uint32_t steps = 0;
        // With parents 9 to 4 to 2 to 0, skill 9 marks 4 and 2 and the walk stops at 0, which is
        // never marked. The step count cannot exceed the number of skills, so parents that form a
        // ring still end the walk.
        for (std::uint32_t parent = skill->GetParentSkill(); parent != 0 && parent < count && steps < count; ++steps) {
            static_cast<CCharacterSkillClientData*>(m_Skills[parent])->m_bHasAModifiedChildLeaf = 1;
            const CSkillDescription* up = skills.GetAt(parent);
            parent = up ? up->GetParentSkill() : 0;
        }
    }
}

// Returns the factors for both directions of trade. Without a merchant the multiplier is 1 and the
// canned prices stand alone.
STradePriceFactors GetTradePriceFactors(CAICharacterProfile& profile, CLayerPart* entity)
{
    // The kept indices are static so that a lookup made in one call serves the next. There is one
    // for each name, because sharing one would mix up the two positions.
    static SKeptIndex s_BuyPrice;
    static SKeptIndex s_SellPrice;
    const CMerchantAI* merchantAI = CMerchantAI::GetFromLayerPart(GetMerchantInventoryPlayerIsTalkingTo(entity));
    const float multiplier = merchantAI ? merchantAI->GetPriceMultiplier() : 1.0f;
    STradePriceFactors factors;
    factors.sell = CannedPrice("Sell Price", s_SellPrice, profile);
    // The multiplier affects selling only when it is above 1, but buying at any value. At 1.5 both
    // factors grow by half; at 0.8 the buy factor falls to 0.8 of its price and the sell factor
    // stays the same.
    if (multiplier > 1.0f) factors.sell *= multiplier;
    factors.buy = CannedPrice("Buy Price", s_BuyPrice, profile) * multiplier;
    return factors;
}

void CCharacterClientData::FillInventories(CAICharacterProfile& profile, CLayerPart* entity)
{
    // Both factors are worked out once, before either inventory is filled: the player's goods are
    // priced with `sell`, the merchant's with `buy`.
    const STradePriceFactors factors = GetTradePriceFactors(profile, entity);
    Ensure(m_pPlayersInventory)->Fill(entity, factors.sell, entity, false);
    // This runs with or without a trade going on, so the merchant's inventory object exists after
    // the first fill and is refreshed by each later one.
    Ensure(m_pMerchantsInventory)->Fill(GetMerchantInventoryPlayerIsTalkingTo(entity), factors.buy, entity, true);
}

void CCharacterClientData::Reset()
{
    // The order matters: the fields are destroyed, then constructed anew in the same memory, and
    // only then given their defaults, which need live fields to be written to. Owned objects are
    // made again by the next fill.
    DestroyOwnFields();
    ConstructOwnFields();
    ResetToDefaults();
}

// Every caller shares this one sheet. Reset rebuilds the fields in place, so a reference to the
// sheet stays valid across it, but pointers to its skills or owned objects should not be kept.
CCharacterClientData& GetLocalCharacterClientData()
{
    // Made once and kept to the end: objects live in the pooled allocator.
    static CCharacterClientData* local = new CCharacterClientData;
    return *local;
}
