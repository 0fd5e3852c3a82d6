/*
 * Implements one item: its display texts, its equipped state, the additions that change its value
 * and extend its name, and its way onto the ground. The whole name and whole description are
 * caches built from the localized texts; AddAddition appends to them, so they can hold more than
 * those texts. The damage part of the description is refreshed in place once the global stamp,
 * advanced by AdvanceItemDescriptionStamp, has moved on. RegisterProperties stores the picture
 * array property that the constructor and ResetToDefaults need. After reading, the item list gives
 * an item its original index and an addition group.
 */
#include "rpg/content/inventory/InventoryItem.h"

#include "rpg/ai/plugins/PlugInEvents.h"
#include "rpg/content/interaction/AIInteractionKind.h"
#include "rpg/content/inventory/InventoryGroupingCategory.h"
#include "rpg/content/profile/AICharacterProfile.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/text/LocalizedCaption.h"
#include "rpg/core/text/TextRoutines.h"
#include "rpg/models/ModelList.h"
#include "rpg/rules/actions/ActionGiveInventoryItem.h"
#include "rpg/rules/character/CharacterSlotType.h"
#include "rpg/rules/items/InventoryAddition.h"
#include "rpg/rules/items/InventoryAdditionGroup.h"
#include "rpg/rules/items/ItemLevelToMonetaryValueConversionTable.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/map/Layer.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace {

constexpr const char* kDamageToken = "%s[damage]";
// Has to match the length of kDamageToken: 2 for %s and 8 for [damage]. This many characters are
// cut out of the text.
constexpr int         kDamageTokenLength = 10;
constexpr double      kDescriptionStampPeriod = 0.5;
// The position of a name is its grade value, so the order here has to follow the grade values.
constexpr const char* kGradeNames[CInventoryItem::kGradeCount] = {"Basic", "Better", "Special"};

std::uint32_t g_nDescriptionStamp = 0;
double        g_fStampAccumulator = 9e9;  // so that the first update advances the stamp

CArrayProperty* g_pImagesProperty = nullptr;  // borrowed: the class's registered property

// A list index looked up by name once, and again while the list lacks it.
std::uint32_t KeptIndex(CVirtualArrayBase& list, const char* name, std::uint32_t& kept)
{
    // kNoIndex is tested first, so it is never passed to GetItemName. A failed search leaves
    // kNoIndex in kept, and the next call searches again.
    if (kept == kNoIndex || list.GetItemName(kept) == nullptr) kept = list.FindIndexByName(name, 0);
    return kept;
}
}  // namespace

IMPLEMENT_CLASS_INFO(CInventoryItem, CInventoryItemBase, 1.0f)

CInventoryItem::CInventoryItem()
{
    // Construction, unlike the registered default, marks the damage text as not yet located.
    GetStaticClassInfo();  // registers the picture array
    // The property pointer is set during class registration, so the call above has to come first.
    g_pImagesProperty->Resize(this, kGradeCount, kNoIndex, true);
}

void CInventoryItem::RegisterProperties(CClassInfo& info)
{
    using C = CInventoryItem;
    auto* name = CStringProperty::CStringPropertyLocalized("Display Name", MemberOffset(&C::m_DisplayName),
                                                           sizeof(CLocalizedText), 1, "unnamed", nullptr);
    name->SetDisplayName("Identified Name");  // the older name, read as well
    info.AddProperty(name);
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Description", MemberOffset(&C::m_Description),
                                                               sizeof(CLocalizedText), 0, kDamageToken, nullptr));
    using A = TProfileArray<std::uint32_t>;
    // Count, capacity and data pointer lie inside the TProfileArray member, so each offset below
    // is the member's own plus the offset within the array type.
    const std::uint32_t images = MemberOffset(&C::m_InventoryWindowModelIndexPerGrade);
    g_pImagesProperty = new CArrayProperty(
        "Model/Inventory Window Images", images + offsetof(A, m_nCount), sizeof(A), images + offsetof(A, m_nCapacity),
        images + offsetof(A, m_pData), images, true,
        new CVirtualArrayItemProperty("Model/Inventory Window Image", 0, 4, 0, &GetModelList(), nullptr, nullptr), 0,
        nullptr);
    info.AddProperty(g_pImagesProperty);
    info.AddProperty(new CStringProperty("Debug/Whole Item Display Name", MemberOffset(&C::m_WholeItemDisplayName),
                                         sizeof(CStr), 0, "", nullptr));
    info.AddProperty(new CStringProperty("Debug/Whole Item Description", MemberOffset(&C::m_WholeItemDescription),
                                         sizeof(CStr), 0, "", nullptr));
    info.AddProperty(new CIntProperty("Debug/Damage Location", MemberOffset(&C::m_nDamageLocation), 4, 0, 0, nullptr,
                                      0, 0));
    info.AddProperty(new CIntProperty("Debug/Damage Length", MemberOffset(&C::m_nDamageLength), 4, 0, 0, nullptr, 0, 0));
    info.AddProperty(new CIntProperty("Debug/Number Of Additions Added", MemberOffset(&C::m_nAdditionsAdded), 4, 0, 0,
                                      nullptr, 0, 0));
    info.AddProperty(new CVirtualArrayItemProperty("Slot Used In", MemberOffset(&C::m_nSlotUsedIn), 4, 1,
                                                   &GetCharacterSlotTypeList(), nullptr, nullptr));
    info.AddProperty(new CEnumProperty("Debug/Sub Slot Used In", MemberOffset(&C::m_nSubSlotUsedIn), 4, 0, 0, nullptr,
                                       0, 0));
    auto* hands = new CEnumProperty("Number Hands Needed", MemberOffset(&C::m_nHandsNeeded), 4, 0, 0, nullptr, 0, 0);
    hands->AddValueName(0, "None");
    hands->AddValueName(1, "One");
    hands->AddValueName(2, "Two");
    info.AddProperty(hands);
    info.AddProperty(new CIntProperty("Debug/Unique Select ID", MemberOffset(&C::m_nUniqueSelectID), 4, 0, 0, nullptr,
                                      0, 0));
    info.AddProperty(new CBoolProperty("Debug/IsCurrentlyUsedByPlayer", MemberOffset(&C::m_bIsCurrentlyUsedByPlayer),
                                       1, 0, false, nullptr));
    auto* category = new CVirtualArrayItemProperty("Catagory for display Grouping",
                                                   MemberOffset(&C::m_nGroupingCategory), 4, 0,
                                                   &GetInventoryGroupingCategoryList(), nullptr, nullptr);
    category->SetDisplayName("Grouping Catagory");  // the older name, read as well
    info.AddProperty(category);
    auto* grade = new CEnumProperty("Debug/Item Grade", MemberOffset(&C::m_nItemGrade), 4, 0, kBasic, nullptr, 0, 0);
    AddItemGradeNames(*grade);
    info.AddProperty(grade);
    info.AddProperty(new CVirtualArrayItemProperty("Origonal Item", MemberOffset(&C::m_nOriginalItem), 4, 0,
                                                   &GetInventoryItemList(), nullptr, nullptr));
    // Entry 0 is "!Unknown", no group.
    info.AddProperty(new CVirtualArrayItemProperty("Inventory Addition Group", MemberOffset(&C::m_nAdditionGroup), 4,
                                                   1, &GetInventoryAdditionGroupList(), nullptr, nullptr));
}

void AddItemGradeNames(CEnumProperty& property)
{
    for (std::uint32_t i = 0; i < CInventoryItem::kGradeCount; ++i) property.AddValueName(i, kGradeNames[i]);
}

void CInventoryItem::ResetToDefaults()
{
    CInventoryItemBase::ResetToDefaults();
    // One picture per grade, each none.
    g_pImagesProperty->Resize(this, kGradeCount, kNoIndex, true);
    // -1 stands for no damage text found. The registered default is 0, which is a valid position,
    // so this has to follow the base reset.
    m_nDamageLocation = -1;
}

const CStr& CInventoryItem::GetWholeItemDisplayName()
{
    // Built only while empty: additions append to this copy, and the localized name itself stays
    // as it was.
    if (m_WholeItemDisplayName.IsEmpty()) m_WholeItemDisplayName = m_DisplayName.GetText();
    return m_WholeItemDisplayName;
}

CStr CInventoryItem::BuildDamageText(CAICharacterProfile* profile)
{
    // The record carries the actor and profile to DescribeDamageRange, which leaves its result in
    // the record's text. Without a profile the actor is null too.
    PlugInDamageRangeRecord description(profile ? profile->GetActor() : nullptr, profile, ", ");
    DescribeDamageRange(description);
    return description.text;
}

CStr CInventoryItem::GetWholeItemDescription(CAICharacterProfile* profile)
{
    // The span check compares the damage length with the room left after its start, so large saved
    // numbers cannot overflow a sum. With 20 characters and a span from 15, a length of 5 passes
    // and 6 does not.
    const int length = m_WholeItemDescription.GetLength();
    // A saved damage span outside the text cannot be refreshed in place: build the text afresh.
    const bool spanValid = m_nDamageLocation == -1 ||
                           (m_nDamageLocation >= 0 && m_nDamageLength >= 0 &&
                            m_nDamageLocation <= length && m_nDamageLength <= length - m_nDamageLocation);
    if (m_WholeItemDescription.IsEmpty() || !spanValid) {
        m_nDescriptionStamp = g_nDescriptionStamp;
        CStr text = m_Description.GetText();
        m_nDamageLocation = text.Find(kDamageToken);
        m_nDamageLength = kDamageTokenLength;
        // With "Hits for %s[damage]." the token is found at 9 and its 10 characters are cut; if
        // the damage text is "3 to 5", the span starts at 9 with length 6.
        if (m_nDamageLocation != -1) {
            text.Delete(m_nDamageLocation, kDamageTokenLength);
            const CStr damage = BuildDamageText(profile);
            text.Insert(m_nDamageLocation, damage);
            m_nDamageLength = damage.GetLength();
        }
        m_WholeItemDescription = text;
    } else if (m_nDescriptionStamp != g_nDescriptionStamp) {
        // Only the span is replaced, so text that additions have appended behind it survives. The
        // new length is kept for the next refresh, since the damage text may grow or shrink. Until
        // the stamp moves, the cached text is returned whichever profile asks.
        m_nDescriptionStamp = g_nDescriptionStamp;
        if (m_nDamageLocation != -1) {
            m_WholeItemDescription.Delete(m_nDamageLocation, m_nDamageLength);
            const CStr damage = BuildDamageText(profile);
            m_WholeItemDescription.Insert(m_nDamageLocation, damage);
            m_nDamageLength = damage.GetLength();
        }
    }
    return m_WholeItemDescription;
}

CStr CInventoryItem::GetDescriptionWithWeight(CAICharacterProfile* profile)
{
    static const CLocalizedCaption weightCaption("Weight = %d");
    // This works on a copy, so the weight line does not get into the cached description.
    CStr text = GetWholeItemDescription(profile);
    CStr weight = weightCaption;
    CStr number;
    number.SetInt(GetEncumbrance());
    weight.ReplaceFirst("%d", number);
    // The line break goes in only between two non-empty parts. An encumbrance of 12 adds "Weight =
    // 12" in the untranslated wording.
    if (!text.IsEmpty() && !weight.IsEmpty()) text.AppendChar('\n');
    text.Append(weight);
    return text;
}

std::uint32_t CInventoryItem::GetInventoryWindowImage() const
{
    const std::uint32_t* image = m_InventoryWindowModelIndexPerGrade.At(m_nItemGrade);
    return image ? *image : 0;
}

bool CInventoryItem::IsQuestItem() const
{
    static std::uint32_t kept = kNoIndex;
    const std::uint32_t quest = KeptIndex(GetInventoryGroupingCategoryList(), "Quest Items", kept);
    // Without that category no item counts as a quest item, not even one whose own category is
    // kNoIndex.
    return quest != kNoIndex && m_nGroupingCategory == quest;
}

void CInventoryItem::OnEquipped(std::uint32_t subSlot, CLayerPart* character)
{
    // A second call while equipped changes nothing, not even the sub slot, and sends no second
    // notice.
    if (m_bIsCurrentlyUsedByPlayer) return;
    m_bIsCurrentlyUsedByPlayer = 1;
    m_nSubSlotUsedIn = subSlot;
    PlugInSelectionRecord selection;
    selection.profile = CAICharacterProfile::GetFromLayerPart(character);
    if (character && character->IsKindOf(CEntityAnimated::GetStaticClassInfo())) selection.character = character;
    NotifySelected(selection);
}

void CInventoryItem::OnUnequipped(CLayerPart* character)
{
    // Mirrors OnEquipped: an item not in use gets no NotifyDeselected, and the state is cleared
    // before the call.
    if (!m_bIsCurrentlyUsedByPlayer) return;
    m_bIsCurrentlyUsedByPlayer = 0;
    m_nSubSlotUsedIn = kUnequippedSubSlot;
    PlugInSelectionRecord selection;
    selection.profile = CAICharacterProfile::GetFromLayerPart(character);
    if (character && character->IsKindOf(CEntityAnimated::GetStaticClassInfo())) selection.character = character;
    NotifyDeselected(selection);
}

void CInventoryItem::AddAddition(const CInventoryAddition& addition, std::int32_t numberToAdd)
{
    AddPlugInsFrom(addition, addition.ReplacesMatchingPlugIns());
    SetValue(GetValue(nullptr) + addition.GetValue(nullptr));
    // The sum is made in 64 bits because two large weights could overflow 32. 5 plus -8 gives 0,
    // and a sum beyond INT32_MAX is held there.
    const std::int64_t weight = std::int64_t{m_nEncumbrance} + addition.GetStoredEncumbrance();
    m_nEncumbrance = static_cast<std::int32_t>(std::clamp<std::int64_t>(weight, 0, INT32_MAX));
    if (addition.IsMagic()) m_bIsMagic = 1;
    // The grade only rises: an item of grade 1 with an addition of grade 0 stays at 1.
    m_nItemGrade = std::max(m_nItemGrade, addition.GetItemGrade());
    // For both models 0 means that the addition brings none and the item keeps its own; a window
    // model replaces the pictures of all grades.
    if (addition.GetGroundModel() != 0) m_nGroundModel = addition.GetGroundModel();
    if (addition.GetInventoryWindowModel() != 0)
        for (std::uint32_t i = 0; i < m_InventoryWindowModelIndexPerGrade.GetCount(); ++i)
            m_InventoryWindowModelIndexPerGrade[i] = addition.GetInventoryWindowModel();
    // The item takes clones because the addition may be a temporary copy, as in
    // AddAdditionForMoney.
    for (std::uint32_t i = 0; i < addition.GetRequirementCount(); ++i)
        if (const CObject* requirement = addition.GetRequirement(i))
            if (CObject* copy = requirement->Clone(0, 0)) AppendRequirement(copy);

    const CStr name = addition.GetName();
    // This call fills the whole name if it is still empty, which the appends below rely on; whole
    // refers to that same member.
    const CStr& whole = GetWholeItemDisplayName();
    if (!whole.IsEmpty() && !name.IsEmpty()) {
        // numberToAdd is the planned total, or 0 for none given. With a total of 3, additions A, B
        // and C turn Sword into "Sword of A, B and C"; with 0 it becomes "Sword of A and B and C".
        if (m_nAdditionsAdded == 0) m_WholeItemDisplayName.Append(" of ");
        else if (numberToAdd != 0 && m_nAdditionsAdded + 1 != numberToAdd) m_WholeItemDisplayName.Append(", ");
        else m_WholeItemDisplayName.Append(" and ");
    }
    m_WholeItemDisplayName.Append(name);

    // The addition's text goes at the end, so a damage span located earlier keeps its position.
    CStr description = GetWholeItemDescription(CAICharacterProfile::GetLocalPlayerProfile());
    const CStr filled = addition.GetFilledDescription();
    if (!description.IsEmpty() && !filled.IsEmpty()) description.Append("\n");
    description.Append(filled);
    m_WholeItemDescription = description;
    // Counted last, because the joining words above depend on how many additions came before this
    // one.
    ++m_nAdditionsAdded;
}

void CInventoryItem::AddAdditionAtMinimum(const CInventoryAddition& addition, std::int32_t numberToAdd)
{
    AddAdditionForMoney(addition, addition.GetMinimumValue(), numberToAdd);
}

float CInventoryItem::AddAdditionForMoney(const CInventoryAddition& addition, float money, std::int32_t numberToAdd)
{
    // The list's addition is a template: a priced copy is applied and thrown away.
    std::unique_ptr<CInventoryAddition> priced(static_cast<CInventoryAddition*>(addition.Clone(0, 0)));
    if (!priced) return 0.0f;
    // SetMoney has to come first, since AddAddition reads the copy's values and texts as they
    // stand.
    const float cost = priced->SetMoney(money);
    AddAddition(*priced, numberToAdd);
    return cost;
}

void CInventoryItem::AddAdditionForItemLevel(const CInventoryAddition& addition, std::int32_t level,
                                             std::int32_t numberToAdd)
{
    AddAdditionForMoney(addition, GetMonetaryValueForItemLevel(level), numberToAdd);
}

CLayerPart* CInventoryItem::DropOnGround(CLayer* map, CLayerPart* character, const SFloatPair& offset, float radius,
                                         float yxRatio)
{
    // Tested before anything is created, so a null answer leaves the item with the caller;
    // MakePass in the item generator relies on this to delete its copy.
    if (m_nGroundModel == 0 || !map || !character) return nullptr;
    auto* entity = new CEntityAnimated;
    entity->ResetToDefaults();
    entity->SetModel(m_nGroundModel);
    SFloatPoint place;
    character->GetMapPosition(place);
    place.x += offset.first;
    place.y += offset.second;
    // The start position is set before the search, so the entity stays there if no place is found;
    // it is added to the map either way.
    entity->SetMapPosition(place);
    CLineCollisionQuery query;
    if (map->FindPlaceForPart(*entity, query, place, radius, yxRatio, false)) entity->SetMapPosition(place);
    map->AddLayerPart(entity);

    auto* pickUp = new CActionGiveCustomInventoryItem;
    pickUp->ResetToDefaults();
    // From here the ground entity leads to this item: the entity gets the specifier, the specifier
    // the action, and the action the item. A caller that gets a non-null answer must not delete
    // the item.
    pickUp->SetInventoryItemToGive(this);
    pickUp->SetDeleteTrigger(true);
    pickUp->SetNotifyPlayer(false);
    auto* specifier = new CAIInteractionSpecifier;
    specifier->ResetToDefaults();
    specifier->SetAction(pickUp);
    specifier->SetHighlightSelfTime(2.0f);
    specifier->SetInteractionType("GetCloseThenPickUp");
    entity->AddAI(specifier);
    *static_cast<CStr*>(entity->GetOrCreateDynamicValue(GetCommentProperty())) = GetWholeItemDisplayName();
    return entity;
}

void CInventoryItem::SetStackSize(std::int32_t count)
{
    const std::int32_t instances = GetItemCount();
    // A count below 2 needs no sharing out, and leaving here also keeps the division below away
    // from zero.
    if (instances < 2) return;
    const float value = GetValue(nullptr);
    // The default rounding mode rounds halves to even: 10 over 4 instances is worth 2 each.
    float each = std::nearbyint(value / static_cast<float>(instances));
    // Rounding could make cheap pieces worth nothing: 1 over 4 instances is 0.25, rounds to 0 and
    // becomes 1. A total of 0 stays 0.
    if (value > 0.0f && each < 1.0f) each = 1.0f;
    SetValue(each);
    AddInstances(count);
}

void CInventoryItem::ReadCustomProperties(const char* name, const char* value, CFileStream* stream)
{
    if (CStr(name).CompareNoCase(CStr("Inventory Window")) != 0) {
        CInventoryItemBase::ReadCustomProperties(name, value, stream);
        return;
    }
    // The older single picture stands for every grade present now.
    const std::uint32_t model = GetModelList().FindOrReport(value, 0);
    for (std::uint32_t i = 0; i < m_InventoryWindowModelIndexPerGrade.GetCount(); ++i)
        m_InventoryWindowModelIndexPerGrade[i] = model;
}

void CInventoryItem::AssignGroupFromEntry(const char* entryName)
{
    static std::uint32_t unknown = 0;
    unknown = GetInventoryAdditionGroupList().FindIndexByName("!Unknown", unknown);
    // Only an item still in the "!Unknown" group is assigned one, so a group already set is kept.
    // The entry name is tried first, then the slot type's name; if neither matches, the group
    // stays as it is.
    if (m_nAdditionGroup != unknown || !entryName) return;
    std::int32_t group = FindInventoryAdditionGroupByWord(GetFileNamePart(entryName));
    if (group < 0)
        if (const char* slotType = GetCharacterSlotTypeList().GetItemName(m_nSlotUsedIn))
            group = FindInventoryAdditionGroupByWord(GetFileNamePart(slotType));
    if (group >= 0) m_nAdditionGroup = static_cast<std::uint32_t>(group);
}

void CInventoryItemList::CompleteReadItem(const char* entryName, CObject& object)
{
    if (!object.IsKindOf(CInventoryItem::GetStaticClassInfo())) return;
    auto& item = static_cast<CInventoryItem&>(object);
    const std::uint32_t index = FindIndexByName(entryName, 0);
    // The original index is left alone when the list does not know the name; the group step runs
    // in either case.
    if (index != kNoIndex) item.SetOriginalItem(index);
    item.AssignGroupFromEntry(entryName);
}

CInventoryItemList& GetInventoryItemList()
{
    static CInventoryItemList list("InventoryItem", nullptr);
    return list;
}

void AdvanceItemDescriptionStamp(double elapsedSeconds)
{
    g_fStampAccumulator += elapsedSeconds;
    if (g_fStampAccumulator > kDescriptionStampPeriod) {
        // The rest is dropped, not carried over: after steps of 0.3 and 0.4 seconds the stamp
        // moves by one and counting restarts at 0. A single step of 3 seconds also moves it by
        // only one.
        g_fStampAccumulator = 0.0;
        ++g_nDescriptionStamp;
    }
}

std::uint32_t GetItemDescriptionStamp() { return g_nDescriptionStamp; }
