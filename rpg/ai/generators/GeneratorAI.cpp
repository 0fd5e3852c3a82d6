/*
 * Turns the party's mojo into a batch of new entities. Generate picks a group by mojo, works out a
 * count from the mojo's place in that group's band, and makes that many independent weighted
 * draws. Each drawn item is spawned, turned, prepared, scattered over the area, put on the map and
 * handed to the after action, in that order. Of the two flags that stop a second run,
 * m_bAlreadyGenerated is set by the caller and m_bStarted by GenerateForMojo itself.
 */
#include "rpg/ai/generators/GeneratorAI.h"

#include "rpg/ai/generators/GeneratorArea.h"
#include "rpg/ai/generators/SpawnableItem.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/maths/R250Random.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/rules/attributes/PartyVariables.h"
#include "rpg/world/collision/LineCollisionQuery.h"
#include "rpg/world/entities/animated/EntityAnimated.h"
#include "rpg/world/map/Layer.h"

#include <cmath>

namespace {

constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kLargestFacing = 6.2830853f;
constexpr float kAnyDirectionTop = 6.2657323f;  // 359 degrees
constexpr const char* kFacingHelp =
    "The new entity will spawn in at \"New Facing Angle\" plus or minus \"Angle Variation\" degrees.";

}  // namespace

IMPLEMENT_CLASS_INFO(CGeneratorAIGroup, CObject, 1.0f)

void CGeneratorAIGroup::RegisterProperties(CClassInfo& info)
{
    using C = CGeneratorAIGroup;
    info.AddProperty(new CFloatProperty("Max Party Mojo", "Mojo", MemberOffset(&C::m_fMaxPartyMojo), 4, 1, 3.0f, nullptr,
                                        0.0f, 100.0f));
    info.AddProperty(new CIntProperty("Quantity to generate min", "entities", MemberOffset(&C::m_nMin), 4, 1, 1, nullptr,
                                      1, 999999));
    info.AddProperty(new CIntProperty("Quantity to generate max", "entities", MemberOffset(&C::m_nMax), 4, 1, 1, nullptr,
                                      1, 999999));
    auto* element = new CObjectPointerProperty("Thing to Generate", 0, sizeof(CObject*), 1,
                                               CSpawnableItem::GetStaticClassInfo(), nullptr, nullptr);
    element->SetDisplayName("Array Item");
    auto* items = new CArrayProperty("Things to Generate", MemberOffset(&C::m_nItems), 16,
                                     MemberOffset(&C::m_nItemsCapacity), MemberOffset(&C::m_ppItems),
                                     MemberOffset(&C::m_ppItems), true, element, 1, nullptr);
    items->SetSecondaryName("m_pItemsToGenerate");
    info.AddProperty(items);
}

IMPLEMENT_CLASS_INFO(CGeneratorAI, CGeneratorBaseAI, 2.0f)

void CGeneratorAI::RegisterProperties(CClassInfo& info)
{
    using C = CGeneratorAI;
    info.AddProperty(new CObjectPointerProperty("Where/Area", MemberOffset(&C::m_pArea), sizeof(CObject*), 1,
                                                CGeneratorArea::GetStaticClassInfo(),
                                                CRectangleGeneratorArea::GetStaticClassInfo(), nullptr));
    auto* groups = new CArrayProperty("What/Groups", MemberOffset(&C::m_nGroups), 16, MemberOffset(&C::m_nGroupsCapacity),
                                      MemberOffset(&C::m_ppGroups), MemberOffset(&C::m_ppGroups), true,
                                      new CObjectPointerProperty("Group", 0, sizeof(CObject*), 1,
                                                                 CGeneratorAIGroup::GetStaticClassInfo(), nullptr,
                                                                 nullptr),
                                      1, nullptr);
    groups->SetSecondaryName("m_pGroup");
    info.AddProperty(groups);
    SGeneratorCustomization::RegisterProperties(info, MemberOffset(&C::m_Custom));
    // -1 ("Any Direction") lies below the range of real facings.
    auto* facing = new CFloatProperty("Where/New Facing Angle", "Degrees", MemberOffset(&C::m_fFacing), 4, 1, 0.0f,
                                      nullptr, kAnyDirection, kLargestFacing, kDegreesPerRadian);
    facing->SetHelpText(kFacingHelp);
    info.AddProperty(facing);
    // Field and limits are in radians, and the last factor serves the degrees shown: kPi reads as
    // 180.
    auto* variation = new CFloatProperty("Where/Angle Variation", "Degrees", MemberOffset(&C::m_fAngleVariation), 4, 1,
                                         0.0f, nullptr, 0.0f, kPi, kDegreesPerRadian);
    variation->SetHelpText(kFacingHelp);
    info.AddProperty(variation);
    info.AddProperty(
        new CBoolProperty("Debug/Has Started Generating", MemberOffset(&C::m_bStarted), 1, 1, false, nullptr));
}

void CGeneratorAI::Update(CLayerPart* part, float timeStep)
{
    // Either flag alone stops the update; m_bStarted also covers a direct GenerateForMojo call,
    // which leaves m_bAlreadyGenerated as it was.
    if (timeStep <= 0.0f || m_bStarted || m_bAlreadyGenerated) return;
    // Done before it runs, so that its after action cannot force it into a second run.
    m_bAlreadyGenerated = 1;
    Generate(part);
}

std::int32_t CGeneratorAI::FindGroupForMojo(float mojo, float& fraction) const
{
    fraction = 0.0f;
    if (m_nGroups == 0) return -1;
    // Starts at the last group, so a mojo above every top falls there. With tops 3, 5 and 10, mojo
    // 4 picks index 1 and mojo 15 index 2. The first match wins, which is why the groups must
    // ascend.
    std::uint32_t index = m_nGroups - 1;
    for (std::uint32_t i = 0; i < m_nGroups; ++i) {
        const auto* group = static_cast<const CGeneratorAIGroup*>(m_ppGroups[i]);
        if (group && group->m_fMaxPartyMojo >= mojo) {
            index = i;
            break;
        }
    }
    const auto* group = static_cast<const CGeneratorAIGroup*>(m_ppGroups[index]);
    // A band starts where the group before it ends; the first starts at 1, as does one after a
    // null entry. With tops 3 and 5, mojo 4 gives (4 - 3) / (5 - 3) = 0.5; in a first band up to
    // 3, mojo 0 gives -0.5.
    const auto* below = index > 0 ? static_cast<const CGeneratorAIGroup*>(m_ppGroups[index - 1]) : nullptr;
    const float bottom = index == 0 ? 1.0f : (below ? below->m_fMaxPartyMojo : 1.0f);
    const float top = group ? group->m_fMaxPartyMojo : bottom;
    // Equal ends would divide by zero; a null group lands here too, its top having been set to the
    // bottom.
    fraction = top != bottom ? (mojo - bottom) / (top - bottom) : 1.0f;
    return static_cast<std::int32_t>(index);
}

std::int32_t CGeneratorAI::CountForFraction(const CGeneratorAIGroup& group, float fraction)
{
    // Linear inside the band and beyond it: quantities 2 to 6 give 4 at fraction 0.5 and 10 at
    // fraction 2. The negated test below also turns a NaN into 0.
    const float count = static_cast<float>(group.m_nMin) + static_cast<float>(group.m_nMax - group.m_nMin) * fraction;
    if (!(count > 0.0f)) return 0;
    // Capped before the cast, since a float beyond the integer's range has no defined conversion.
    // Below the cap, adding 0.5 rounds to the nearest count, 2.5 becoming 3.
    if (count >= static_cast<float>(kMaxEntitiesPerGenerate)) return kMaxEntitiesPerGenerate;
    return static_cast<std::int32_t>(count + 0.5f);
}

void CGeneratorAI::Generate(CLayerPart* part) { GenerateForMojo(part, GetPartyMojo()); }

void CGeneratorAI::GenerateForMojo(CLayerPart* part, float mojo)
{
    m_bStarted = 1;
    float fraction = 0.0f;
    const std::int32_t index = FindGroupForMojo(mojo, fraction);
    // The index can be that of a null last entry, so the group is tested as well.
    if (index < 0 || !m_ppGroups[index]) return;
    auto& group = *static_cast<CGeneratorAIGroup*>(m_ppGroups[index]);
    const std::int32_t count = CountForFraction(group, fraction);
    for (std::int32_t i = 0; i < count; ++i) GenerateFromGroup(part, group);
}

void CGeneratorAI::GenerateFromGroup(CLayerPart* part, CGeneratorAIGroup& group)
{
    // Negative weights count as 0 here and in the second loop; the two must agree, or the pick
    // could lie past the final sum and nothing would be made.
    std::uint32_t total = 0;
    for (std::uint32_t i = 0; i < group.m_nItems; ++i)
        if (const auto* item = static_cast<const CSpawnableItem*>(group.m_ppItems[i]))
            total += static_cast<std::uint32_t>(item->m_nWeight > 0 ? item->m_nWeight : 0);
    if (total == 0) return;
    // Counting from 1 keeps weightless items out: weights 0, 1 and 3 give running sums 0, 1 and 4,
    // so pick 1 takes the second item and picks 2 to 4 the third.
    const std::uint32_t pick = g_FirstRandom.Random(total) + 1;
    std::uint32_t sum = 0;
    for (std::uint32_t i = 0; i < group.m_nItems; ++i) {
        const auto* item = static_cast<const CSpawnableItem*>(group.m_ppItems[i]);
        if (!item) continue;
        sum += static_cast<std::uint32_t>(item->m_nWeight > 0 ? item->m_nWeight : 0);
        if (pick <= sum) {
            GenerateItem(part, group, i);
            return;
        }
    }
}

float CGeneratorAI::DrawFacing() const
{
    if (m_fFacing == kAnyDirection) return g_SecondRandom.RandomFloat(0.0f, kAnyDirectionTop);
    float angle = g_SecondRandom.RandomFloat(m_fFacing - m_fAngleVariation, m_fFacing + m_fAngleVariation);
    // Within the properties' limits the draw strays less than a full turn outside the circle, so
    // one correction is enough: -0.3 becomes about 5.98.
    if (angle > kTwoPi) angle -= kTwoPi;
    if (angle < 0.0f) angle += kTwoPi;
    return angle;
}

void CGeneratorAI::Place(CLayerPart* part, CLayerPart* newPart)
{
    CLayer* map = part->GetMap();
    for (int attempt = 0; attempt < kPlacementTries; ++attempt) {
        // Each try moves the part to a fresh place, so if the last is blocked too, the part stays
        // there. Without a map there is nothing to test against and the first place stands.
        m_pArea->PlacePart(part, this, newPart);
        if (!map) return;
        CLineCollisionQuery query;
        if (!map->FindBlockingPartAtMapPosition(*newPart, query, nullptr,
                                                LayerPartFlags::kActive | LayerPartFlags::kCollideable,
                                                LayerPartFlags::kTemporarilyExcluded))
            return;
    }
}

void CGeneratorAI::GenerateItem(CLayerPart* part, CGeneratorAIGroup& group, std::uint32_t index)
{
    auto* item = index < group.m_nItems ? static_cast<CSpawnableItem*>(group.m_ppItems[index]) : nullptr;
    CLayerPart* newPart = item ? item->Spawn(part, this) : nullptr;
    if (!newPart) return;
    if (AsAnimatedEntity(newPart)) Face(newPart, DrawFacing());
    // Prepare moves the part onto the generator, so running it after Place would undo the scatter;
    // it may also delete all AIs, so it must precede AddToMap, which adds the new ones. Without an
    // area the part keeps the generator's position.
    Prepare(m_Custom, part, newPart);
    if (m_pArea) Place(part, newPart);
    AddToMap(m_Custom, part, newPart);
    // A part that is already active gets the Activate call; an inactive one is only flagged, and
    // only if it came from a clone by name. Other kinds are left inactive here.
    if (newPart->HasFlags(LayerPartFlags::kActive))
        newPart->Activate();
    else if (item->IsKindOf(CSpawnableCloneByName::GetStaticClassInfo()))
        newPart->AddFlags(LayerPartFlags::kActive);
    RunAfterAction(m_Custom, part, newPart);
}
