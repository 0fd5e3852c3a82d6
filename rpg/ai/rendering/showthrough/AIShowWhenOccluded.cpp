/*
 * Measures how much of an entity is still visible and draws it again, faintly, while too little
 * is. UpdateSyncedData supplies the client object; its Render collects the sprites, counts their
 * pixels, steps the opacity and then draws the overlay. Both passes borrow the sprites, changing
 * one field for a single draw and restoring it.
 */
#include "rpg/ai/rendering/showthrough/AIShowWhenOccluded.h"

#include "rpg/ai/rendering/showthrough/AIAlwaysOcclude.h"
#include "rpg/ai/rendering/showthrough/PartRenderObjects.h"
#include "rpg/ai/rendering/showthrough/PixelCountBlitType.h"
#include "rpg/session/multiplayer/SyncedDataPackage.h"
#include "rpg/session/multiplayer/SyncedToClientDataArray.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/render/EntityRenderObject.h"

#include <algorithm>

IMPLEMENT_CLASS_INFO(CAIShowWhenOccluded, CLayerPartAI, 1.0f)

void CAIShowWhenOccluded::RegisterProperties(CClassInfo& info) { info.SetCategory("AI/Rendering"); }

void CAIShowWhenOccluded::UpdateSyncedData(CLayerPart* part)
{
    part->GetSyncedDataId();  // makes the package on first use
    part->GetSyncedToClientDataPackage()->GetDataForWriting().AddNew(CClientRenderAIShowWhenOccluded::GetStaticClassInfo());
}

IMPLEMENT_CLASS_INFO(CClientRenderAIShowWhenOccluded, CClientRenderAI, 1.0f)

void CClientRenderAIShowWhenOccluded::RegisterProperties(CClassInfo&) {}

bool CClientRenderAIShowWhenOccluded::IsCovered(std::uint32_t total, std::uint32_t matches)
{
    // Widened to 64 bits because matches * 100 overflows 32 bits above 42,949,672. The division
    // drops the fraction: 449 of 1000 gives 44, covered, while 450 gives 45, not covered.
    return total == 0 || std::uint64_t{matches} * 100 / total < kVisiblePercent;
}

void CClientRenderAIShowWhenOccluded::StepOpacity(bool covered)
{
    // Anything below one step drops to exactly 0, so a rounding remainder cannot keep the overlay
    // alive.
    m_fOpacity = covered ? std::min(m_fOpacity + kStep, kMaxOpacity) : (m_fOpacity < kStep ? 0.0f : m_fOpacity - kStep);
}

void CClientRenderAIShowWhenOccluded::Render(const SClientRenderContext& context)
{
    auto* frame = static_cast<CFrameInterface*>(context.argument);
    if (!frame || !context.part || !context.part->IsKindOf(CEntityBase::GetStaticClassInfo())) return;
    const CRenderList& objects = CollectPartRenderObjects(*context.part);
    // Reset even when counting is skipped, so an entity inside an always-occlude rectangle has a
    // total of 0 and fades out at half opacity.
    CPixelCountBlitType::ResetCounters();
    bool covered = false;
    if (!IsInsideAlwaysOccludeRect(*context.part)) {
        CPixelCountBlitType* counting = GetPixelCountBlitType();
        for (std::uint32_t i = 0; i < objects.GetCount(); ++i) {
            auto* sprite = dynamic_cast<CEntityRenderObject*>(objects.GetAt(i));
            if (sprite) {
                CBlitType* const own = sprite->m_pBlitType;
                sprite->m_pBlitType = counting;
                sprite->Draw(frame);
                sprite->m_pBlitType = own;
            }
            // Judged on the running totals, so the value after the last object decides.
            covered = IsCovered(CPixelCountBlitType::GetTotal(), CPixelCountBlitType::GetMatches());
        }
    }
    StepOpacity(covered);
    if (m_fOpacity <= 0.0f) return;
    // With nothing counted, the full 0.45 is drawn as 0.225.
    const float opacity = CPixelCountBlitType::GetTotal() == 0 ? m_fOpacity * 0.5f : m_fOpacity;
    for (std::uint32_t i = 0; i < objects.GetCount(); ++i) {
        auto* sprite = dynamic_cast<CEntityRenderObject*>(objects.GetAt(i));
        if (!sprite) continue;
        const float own = sprite->m_fOpacity;
        sprite->m_fOpacity = opacity;
        sprite->Draw(frame);
        sprite->m_fOpacity = own;
    }
}
