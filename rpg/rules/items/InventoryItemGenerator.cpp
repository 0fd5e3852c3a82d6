/*
 * Creates inventory items from data-driven generators. Generate asks the virtual CreateBaseItem
 * for an item and lets CAdditionShopper spend on it; the mixed, mojo and canned lists pass the
 * request on to another generator, while the basic list ends the chain by cloning an entry of the
 * item list. The RegisterProperties methods tie the fields to their data names. Random choices
 * here share g_FirstRandom, so adding, removing or reordering a draw changes the results that
 * follow it.
 */
#include "rpg/rules/items/InventoryItemGenerator.h"

#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/content/inventory/InventoryItem.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/arrays/ObjectArrayProperty.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/rules/attributes/PartyVariables.h"
#include "rpg/rules/items/AdditionShopper.h"
#include "rpg/rules/items/InventoryAddition.h"
#include "rpg/script/expressions/Expression.h"

#include <memory>

namespace {

constexpr int kBaseItemAttempts = 5;
// Canned lists may name canned objects that lead back to themselves: deeper chains make nothing.
constexpr int kMaxCannedDepth = 32;

// The property is signed while the fields it fills are unsigned; PickWeightedIndex allows for
// that. The 10 matches the members' initial value.
CIntProperty* Weighting(std::uint32_t offset)
{
    return new CIntProperty("Weighting", offset, 4, 1, 10, nullptr, 0, 0);
}

CObjectPointerProperty* NestedGenerator(std::uint32_t offset)
{
    // Naming CInventoryItemGenerator as the class of the pointer is what the unchecked cast in
    // BaseItemOf relies on.
    return new CObjectPointerProperty("Item", offset, sizeof(CObject*), 1,
                                      CInventoryItemGenerator::GetStaticClassInfo(), nullptr, nullptr);
}

template <typename Item>
CObjectArrayProperty* Items(const char* name, std::uint32_t count, std::uint32_t pointer)
{
    // The size covers the pointer and the 32-bit count that the list classes declare right after
    // it, 8 + 4 = 12 bytes with 64-bit pointers. Keep the two members together and in that order.
    return new CObjectArrayProperty(name, count, sizeof(Item*) + 4, pointer, Item::GetStaticClassInfo(), 1, nullptr);
}

// Items are cloned because additions are later put on them; the shared list entry has to stay
// plain. An index past the end of the list or an empty entry gives null.
CInventoryItem* CloneOfListItem(std::uint32_t index)
{
    CInventoryItemList& items = GetInventoryItemList();
    const CInventoryItem* item = index < items.GetCount() ? items.GetAt(index) : nullptr;
    return item ? static_cast<CInventoryItem*>(item->Clone(0, 0)) : nullptr;
}

// A null generator is an ordinary case, such as a list entry with no nested generator, and gives a
// null item.
CInventoryItem* BaseItemOf(CObject* generator, CAICharacterProfile* context)
{
    return generator ? static_cast<CInventoryItemGenerator*>(generator)->CreateBaseItem(context) : nullptr;
}

}  // namespace

// With weights 10, 30 and 10 the sum is 50 and r runs from 0 to 49: 0 to 10 picks entry 0, 11 to
// 40 entry 1, and 41 to 49 entry 2. For a count of 0 the result is still 0, so callers must rule
// out an empty list before using it as an index.
std::uint32_t PickWeightedIndex(const std::uint32_t* first, std::size_t stride, std::uint32_t count,
                                CR250Random& random)
{
    // "Weighting" is read as a signed number: a negative one, stored as a huge unsigned, counts 0.
    const auto weight = [&](std::uint32_t i) {
        // `first` points at the weight inside entry 0, and stepping by the entry size in bytes
        // reaches the same field of entry i. This lets one function serve entry classes of
        // different sizes.
        const std::uint32_t stored =
            *reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const char*>(first) + i * stride);
        return stored > static_cast<std::uint32_t>(INT32_MAX) ? 0u : stored;
    };
    // Summed in 64 bits because a few large weights pass 32 bits: three of 2147483647 add up to
    // 6442450941.
    std::uint64_t sum = 0;
    for (std::uint32_t i = 0; i < count; ++i) sum += weight(i);
    // A list whose weights are all 0 yields entry 0 without using up a random number.
    if (count == 0 || sum == 0) return 0;
    // The draw stays in 32 bits, as the weights' sum does in data of sane size.
    const std::uint32_t r = random.Random(static_cast<std::uint32_t>(sum > UINT32_MAX ? UINT32_MAX : sum));
    std::uint64_t running = 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        running += weight(i);
        if (running >= r) return i;
    }
    // The loop returns whenever r is below the sum; this keeps the result a valid index in any
    // other case.
    return count - 1;
}

// ---- the base -----------------------------------------------------------------------------------

IMPLEMENT_ABSTRACT_CLASS_INFO(CInventoryItemGenerator, CObject, 1.0f)

void CInventoryItemGenerator::RegisterProperties(CClassInfo& info) { info.AppendCategory("ItemGenerator"); }

CInventoryItem* CInventoryItemGenerator::Generate(CAICharacterProfile* context, float level)
{
    // Each attempt starts from a fresh base item, so a random list may offer a different one. An
    // item that gets no additions is destroyed by its unique_ptr at the end of the pass, and
    // release() hands a successful one to the caller. A null base item ends the search at once
    // instead of using up another attempt.
    for (int attempt = 0; attempt < kBaseItemAttempts; ++attempt) {
        std::unique_ptr<CInventoryItem> item(CreateBaseItem(context));
        if (!item) return nullptr;
        CAdditionShopper shopper;
        if (shopper.BuyAdditions(*item, level)) return item.release();
    }
    return nullptr;
}

// ---- the basic list -----------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CInventoryItemGeneratorBasicItem, CObject, 1.0f)

void CInventoryItemGeneratorBasicItem::RegisterProperties(CClassInfo& info)
{
    using C = CInventoryItemGeneratorBasicItem;
    info.AddProperty(Weighting(MemberOffset(&C::m_nWeighting)));
    info.AddProperty(new CVirtualArrayItemProperty("Item", MemberOffset(&C::m_nItem), 4, 1, &GetInventoryItemList(),
                                                   nullptr, nullptr));
}

IMPLEMENT_CLASS_INFO(CInventoryItemGeneratorBasic, CInventoryItemGenerator, 1.0f)

void CInventoryItemGeneratorBasic::RegisterProperties(CClassInfo& info)
{
    using C = CInventoryItemGeneratorBasic;
    info.AddProperty(Items<CInventoryItemGeneratorBasicItem>("Items", MemberOffset(&C::m_nItems),
                                                             MemberOffset(&C::m_Items)));
}

CInventoryItem* CInventoryItemGeneratorBasic::CreateBaseItem(CAICharacterProfile*)
{
    if (m_nItems == 0) return nullptr;
    // The stride is the size of a whole entry, not of the weight. m_Items[0] may be touched only
    // because the empty list has returned already.
    const std::uint32_t pick =
        PickWeightedIndex(&m_Items[0].m_nWeighting, sizeof(m_Items[0]), m_nItems, g_FirstRandom);
    return CloneOfListItem(m_Items[pick].m_nItem);
}

// ---- the canned list ----------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CInventoryItemGeneratorCannedList, CInventoryItemGenerator, 1.0f)

void CInventoryItemGeneratorCannedList::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CVirtualArrayItemProperty("Canned Item List",
                                                   MemberOffset(&CInventoryItemGeneratorCannedList::m_nCannedItemList),
                                                   4, 1, &GetCannedObjectList(), nullptr, nullptr));
}

CInventoryItem* CInventoryItemGeneratorCannedList::CreateBaseItem(CAICharacterProfile* context)
{
    CNamedResourceList<CCannedObject>& canned = GetCannedObjectList();
    const CCannedObject* object = m_nCannedItemList < canned.GetCount() ? canned.GetAt(m_nCannedItemList) : nullptr;
    // The canned object is searched for a generator of any class derived from
    // CInventoryItemGenerator, so it may hold another list or even another canned list.
    CObject* generator = object ? object->GetObjectOfClass(CInventoryItemGenerator::GetStaticClassInfo()) : nullptr;
    // The counter is shared by all canned lists, since a loop may run through several of them with
    // mixed or mojo lists in between. Calls at depth 0 to 31 go ahead; the 33rd nested call finds
    // 32 and returns null. That return comes before the increment, so increments and decrements
    // stay paired.
    static int depth = 0;
    if (depth >= kMaxCannedDepth) return nullptr;
    ++depth;
    CInventoryItem* item = BaseItemOf(generator, context);
    --depth;
    return item;
}

// ---- the mixed list -----------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CInventoryItemGeneratorMixedListItem, CObject, 1.0f)

void CInventoryItemGeneratorMixedListItem::RegisterProperties(CClassInfo& info)
{
    using C = CInventoryItemGeneratorMixedListItem;
    info.AddAlias("CInventoryItemGeneratorListItem");
    info.AddProperty(Weighting(MemberOffset(&C::m_nWeighting)));
    info.AddProperty(NestedGenerator(MemberOffset(&C::m_pItem)));
}

IMPLEMENT_CLASS_INFO(CInventoryItemGeneratorMixedList, CInventoryItemGenerator, 1.0f)

void CInventoryItemGeneratorMixedList::RegisterProperties(CClassInfo& info)
{
    using C = CInventoryItemGeneratorMixedList;
    info.AddAlias("CInventoryItemGeneratorList");
    info.AddProperty(Items<CInventoryItemGeneratorMixedListItem>("Items", MemberOffset(&C::m_nItems),
                                                                 MemberOffset(&C::m_Items)));
}

CInventoryItem* CInventoryItemGeneratorMixedList::CreateBaseItem(CAICharacterProfile* context)
{
    if (m_nItems == 0) return nullptr;
    const std::uint32_t pick =
        PickWeightedIndex(&m_Items[0].m_nWeighting, sizeof(m_Items[0]), m_nItems, g_FirstRandom);
    // An entry without a nested generator keeps its share of the draw and yields null, which makes
    // Generate give up for that call.
    return BaseItemOf(m_Items[pick].m_pItem, context);
}

// ---- the mojo list ------------------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CInventoryItemGeneratorMojoListItem, CObject, 1.0f)

void CInventoryItemGeneratorMojoListItem::RegisterProperties(CClassInfo& info)
{
    using C = CInventoryItemGeneratorMojoListItem;
    info.AddAlias("CInventoryItemGeneratorListItem");
    info.AddProperty(new CFloatProperty("Max Mojo", MemberOffset(&C::m_fMaxMojo), 4, 1, 2.0f, nullptr, 0.0f, 0.0f));
    info.AddProperty(NestedGenerator(MemberOffset(&C::m_pItem)));
}

IMPLEMENT_CLASS_INFO(CInventoryItemGeneratorMojoList, CInventoryItemGenerator, 1.0f)

void CInventoryItemGeneratorMojoList::RegisterProperties(CClassInfo& info)
{
    using C = CInventoryItemGeneratorMojoList;
    info.AddAlias("CInventoryItemGeneratorList");
    info.AddProperty(new CObjectPointerProperty("Mojo Expression", MemberOffset(&C::m_pMojoExpression),
                                                sizeof(CObject*), 1, CExpression::GetStaticClassInfo(), nullptr,
                                                nullptr));
    info.AddProperty(Items<CInventoryItemGeneratorMojoListItem>("Items", MemberOffset(&C::m_nItems),
                                                                MemberOffset(&C::m_Items)));
}

void CInventoryItemGeneratorMojoList::ResetToDefaults()
{
    CInventoryItemGenerator::ResetToDefaults();
    // Set after the base reset and only when the pointer is still null, so an expression already
    // in place is neither replaced nor leaked.
    if (!m_pMojoExpression) m_pMojoExpression = new CAverageMojo;
}

CInventoryItem* CInventoryItemGeneratorMojoList::CreateBaseItem(CAICharacterProfile* context)
{
    if (m_nItems == 0) return nullptr;
    const float mojo = CExpression::EvaluateOrZero(m_pMojoExpression, context);
    // The last entry serves any mojo above every maximum. With maxima 2, 5 and 9, a mojo of 2
    // picks entry 0, 3 picks entry 1, and 12 falls back to entry 2. Nothing sorts the entries, so
    // they need ascending maxima: a smaller maximum placed after a larger one is never the first
    // match. No random number is drawn at this level.
    std::uint32_t pick = m_nItems - 1;
    for (std::uint32_t i = 0; i < m_nItems; ++i) {
        if (m_Items[i].m_fMaxMojo >= mojo) {
            pick = i;
            break;
        }
    }
    return BaseItemOf(m_Items[pick].m_pItem, context);
}

// ---- the additional-magic list ------------------------------------------------------------------

IMPLEMENT_CLASS_INFO(CInventoryItemGeneratorAdditionalMagicItem, CObject, 1.0f)

void CInventoryItemGeneratorAdditionalMagicItem::RegisterProperties(CClassInfo& info)
{
    using C = CInventoryItemGeneratorAdditionalMagicItem;
    info.AddProperty(Weighting(MemberOffset(&C::m_nWeighting)));
    auto* addition = new CVirtualArrayItemProperty("Addition", MemberOffset(&C::m_nAddition), 4, 1,
                                                   &GetInventoryAdditionList(), nullptr, nullptr);
    addition->SetDisplayName("Additional Magic");  // the older name, read as well
    info.AddProperty(addition);
    auto* level = new CIntProperty("Level", MemberOffset(&C::m_nLevel), 4, 1, 0, nullptr, 0, 60);
    level->SetHelpText("Detimins the \"addition ammount\" by converting the level to monary value and the addition "
                       "value to amount conversion.");
    info.AddProperty(level);
}

IMPLEMENT_CLASS_INFO(CInventoryItemGeneratorAdditionalMagic, CInventoryItemGeneratorBasic, 1.0f)

void CInventoryItemGeneratorAdditionalMagic::RegisterProperties(CClassInfo& info)
{
    using C = CInventoryItemGeneratorAdditionalMagic;
    for (const char* older : {"CInventoryItemGeneratorWeapon", "CInventoryItemGeneratorMiscellaneousMagic",
                              "CInventoryItemGeneratorArmor"})
        info.AddAlias(older);
    info.AddProperty(new CFloatProperty("Chance Has Additional Magic", "%", MemberOffset(&C::m_fChance), 4, 1, 0.2f,
                                        nullptr, 0.0f, 1.0f, 100.0f));
    info.AddProperty(Items<CInventoryItemGeneratorAdditionalMagicItem>("Additional Magic",
                                                                       MemberOffset(&C::m_nAdditionalMagic),
                                                                       MemberOffset(&C::m_AdditionalMagic)));
    info.AddIgnoredPropertyName("Chance Has A Plus");
    info.AddIgnoredPropertyName("Chance Is Holy Or Damned");
}

// Draws in a fixed order: the base item, the chance, then the weighted addition. The addition is
// put on before Generate passes the item to the shopper, so the shopper sees an item that already
// carries it.
CInventoryItem* CInventoryItemGeneratorAdditionalMagic::CreateBaseItem(CAICharacterProfile* context)
{
    CInventoryItem* item = CInventoryItemGeneratorBasic::CreateBaseItem(context);
    if (!item) return nullptr;
    // Drawn before the empty-list test below, so this number is used up even if there is no
    // additional magic to choose from.
    const float u = g_FirstRandom.RandomFloat(0.0f, 1.0f);
    // The chance is a fraction: at 0.2, a draw of 0.15 goes on to pick an addition and 0.7 returns
    // the plain item.
    if (u > m_fChance || m_nAdditionalMagic == 0) return item;
    const CInventoryItemGeneratorAdditionalMagicItem& magic = m_AdditionalMagic[PickWeightedIndex(
        &m_AdditionalMagic[0].m_nWeighting, sizeof(m_AdditionalMagic[0]), m_nAdditionalMagic, g_FirstRandom)];
    CInventoryAdditionList& additions = GetInventoryAdditionList();
    const CInventoryAddition* addition = magic.m_nAddition < additions.GetCount() ? additions.GetAt(magic.m_nAddition)
                                                                                  : nullptr;
    // An index that leads to no addition costs only the extra magic; the base item is still
    // returned.
    if (!addition) return item;
    if (magic.m_nLevel != 0) item->AddAdditionForItemLevel(*addition, magic.m_nLevel, 0);
    else item->AddAdditionAtMinimum(*addition, 0);
    return item;
}
