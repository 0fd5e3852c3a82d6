/*
 * Puts one clone of a chosen canned object on the generator's map and finishes it. Update lets
 * only the first call through, and Generate then looks up, clones, turns, customises, adds and
 * activates the entity before the after action runs. The once-only flag is kept by Update alone,
 * so a direct call to Generate neither tests nor sets it.
 */
#include "rpg/ai/generators/SimpleGeneratorForCannedEntitiesAI.h"

#include "rpg/ai/base/proxies/CannedObject.h"
#include "rpg/ai/generators/SpawnableItem.h"
#include "rpg/core/properties/references/ListItemRefProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/world/entities/EntityBase.h"

IMPLEMENT_CLASS_INFO(CSimpleGeneratorForCannedEntitiesAI, CGeneratorBaseAI, 1.0f)

void CSimpleGeneratorForCannedEntitiesAI::RegisterProperties(CClassInfo& info)
{
    using C = CSimpleGeneratorForCannedEntitiesAI;
    auto* canned = new CVirtualArrayItemProperty("Entity", MemberOffset(&C::m_nCanned), 4, 1, &GetCannedObjectList(),
                                                 nullptr, nullptr);
    canned->SetZeroMeansNone(true);
    canned->SetTolerant(true);
    info.AddProperty(canned);
    SGeneratorCustomization::RegisterProperties(info, MemberOffset(&C::m_Custom));
    // The field holds radians: 57.29578 is 180 / pi, so 1.5708 stands for 90 degrees, and the
    // upper limit 6.2830853 is one full turn.
    auto* facing = new CFloatProperty("New Facing Angle", "Degrees", MemberOffset(&C::m_fFacing), 4, 1, 0.0f, nullptr,
                                      0.0f, 6.2830853f, 57.29578f);
    facing->SetHelpText(
        "The new entity will spawn in at \"New Facing Angle\" plus or minus \"Angle Variation\" degrees.");
    info.AddProperty(facing);
}

void CSimpleGeneratorForCannedEntitiesAI::Update(CLayerPart* part, float)
{
    if (m_bAlreadyGenerated) return;
    // Done before it runs, so that its after action cannot force it into a second run.
    m_bAlreadyGenerated = 1;
    Generate(part);
}

void CSimpleGeneratorForCannedEntitiesAI::Generate(CLayerPart* part)
{
    if (m_nCanned >= GetCannedObjectList().GetCount()) return;
    const CCannedObject* canned = GetCannedObjectList().GetAt(m_nCanned);
    CLayerPart* newPart = canned ? CloneEntity(canned->m_pObject, part) : nullptr;
    // Covers an empty entry and an object that is no entity. The after action is skipped too, and
    // Update does not try again.
    if (!newPart) return;
    Face(newPart, m_fFacing);
    Prepare(m_Custom, part, newPart);
    AddToMap(m_Custom, part, newPart);
    if (newPart->HasFlags(LayerPartFlags::kActive)) newPart->Activate();
    RunAfterAction(m_Custom, part, newPart);
}

void CSimpleGeneratorForCannedEntitiesAI::DrawDebug(CLayerPart* part, CFrameInterface* frame)
{
    static const CColor kArrow(128, 110, 0, 255);
    DrawDebugArrow(*frame, part->GetMapPosition(), m_fFacing, kMapVerticalScale, &kArrow);
}

void CSimpleGeneratorForCannedEntitiesAI::RemoveAIsToAddOfClass(const CClassInfo* classInfo)
{
    // Walking down means that closing a gap moves only entries already looked at. For classes A,
    // B, A and a request for A: index 2 goes, B stays, index 0 goes and B moves to 0.
    for (std::uint32_t i = m_Custom.m_nAIsToAdd; i-- > 0;) {
        CObject* ai = m_Custom.m_ppAIsToAdd[i];
        if (!ai || ai->GetClassInfo() != classInfo) continue;
        delete ai;
        for (std::uint32_t j = i + 1; j < m_Custom.m_nAIsToAdd; ++j) m_Custom.m_ppAIsToAdd[j - 1] = m_Custom.m_ppAIsToAdd[j];
        m_Custom.m_ppAIsToAdd[--m_Custom.m_nAIsToAdd] = nullptr;
    }
}
