#include "rpg/world/parts/SimpleLayerPart.h"

#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/BoundedInts.h"
#include "rpg/world/entities/EntityBase.h"
#include "rpg/world/map/Layer.h"

#include <cmath>

IMPLEMENT_ABSTRACT_CLASS_INFO(CSimpleLayerPart, CLayerPart, 1.0f)

void CSimpleLayerPart::RegisterProperties(CClassInfo& info)
{
    using C = CSimpleLayerPart;
    info.AddProperty(new CFloatProperty("Position/X", MemberOffset(&C::m_fX), 4, 1, 0.0f, &SetterOf<&C::SetX>, 0.0f,
                                        0.0f));
    info.AddProperty(new CFloatProperty("Position/Y", MemberOffset(&C::m_fY), 4, 1, 0.0f, &SetterOf<&C::SetY>, 0.0f,
                                        0.0f));
}

void RefileAndRedraw(CLayerPart& part)
{
    if (part.GetMap()) part.GetMap()->GetSortList().Update(&part);
    part.InvalidateScreenRect();
}

std::uint32_t CSimpleLayerPart::WriteToBlock(CMessageBlock& block, bool asPartOfTree)
{
    if (asPartOfTree) return 0;
    WriteCreationData(block);
    // Only the low 16 bits are sent: the sums may wrap.
    std::uint32_t x = static_cast<std::uint32_t>(TruncateToBoundedInt(m_fX));
    std::uint32_t y = static_cast<std::uint32_t>(TruncateToBoundedInt(m_fY));
    for (const CLayerPart* ancestor = GetParent(); ancestor; ancestor = ancestor->GetParent())
        if (ancestor->IsKindOf(CEntityBase::GetStaticClassInfo())) {
            x += static_cast<std::uint32_t>(ancestor->GetXInt());
            y += static_cast<std::uint32_t>(ancestor->GetYInt());
        }
    block.WriteU16(static_cast<std::uint16_t>(x));
    block.WriteU16(static_cast<std::uint16_t>(y));
    return 1;
}

void CSimpleLayerPart::ReadFromBlock(CMessageBlock& block)
{
    ReadCreationData(block);
    std::uint16_t x = 0, y = 0;
    block.ReadU16(x);
    block.ReadU16(y);
    m_fX = static_cast<float>(static_cast<std::int16_t>(x));
    m_fY = static_cast<float>(static_cast<std::int16_t>(y));
}

void CSimpleLayerPart::SetPosition(float x, float y)
{
    OnPositionChanged();
    m_fX = x;
    m_fY = y;
    OnPositionChanged();
}

std::int32_t CSimpleLayerPart::GetXInt() const { return RoundToBoundedInt(m_fX); }
std::int32_t CSimpleLayerPart::GetYInt() const { return RoundToBoundedInt(m_fY); }

const char* CSimpleLayerPart::GetTypeName() const { return GetClassInfo()->GetShortName(); }

void CSimpleLayerPart::OnPositionChanged() { RefileAndRedraw(*this); }
