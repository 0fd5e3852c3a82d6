/*
 * Stores a frame's blit type as an index into the blit type list, together with a cached
 * black-bias flag. Both the property and SetBlackBias change the index through SetBlitTypeIndex,
 * which keeps the two in step.
 */
#include "rpg/world/StandAloneFrame.h"

#include "rpg/graphics2d/BlitTypeList.h"
#include "rpg/graphics2d/BlitTypeProperty.h"
#include "rpg/graphics2d/blends/PaletteBlendBlitType.h"

IMPLEMENT_CLASS_INFO(CStandAloneFrame, CFrame, 1.0f)

void CStandAloneFrame::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(NewBlitTypeProperty("Blit Type", MemberOffset(&CStandAloneFrame::m_nBlitType), "Normal",
                                         &CStandAloneFrame::SetBlitTypeIndex));
}

// Static and taking a CObject because the property calls it as its setter. Writing m_nBlitType
// directly would leave m_bBlackBias stale.
void CStandAloneFrame::SetBlitTypeIndex(CObject& object, std::uint32_t index)
{
    auto& frame        = static_cast<CStandAloneFrame&>(object);
    frame.m_nBlitType  = index;
    frame.m_bBlackBias = GetBlitTypeList()->GetBlitType(index) == GetBlendBlackBiasBlitType();
}

CBlitType* CStandAloneFrame::GetBlitType() const { return GetBlitTypeList()->GetBlitType(m_nBlitType); }

void CStandAloneFrame::SetBlackBias(bool on)
{
    const char* name = on ? "Blend Black Bias" : "Transparent Mask";
    SetBlitTypeIndex(*this, GetBlitTypeList()->FindIndexByName(name, kNoIndex));
}
