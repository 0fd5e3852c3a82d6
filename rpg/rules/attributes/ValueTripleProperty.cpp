/*
 * Reads a triple of floats through the vector property and then clamps each component in place, so
 * text and binary input end in the same range. The clamping does not order the components among
 * themselves: a minimum above the maximum stays so.
 */
#include "rpg/rules/attributes/ValueTripleProperty.h"

#include <algorithm>

namespace {

void Limit(SVector3& triple)
{
    for (float* component : {&triple.x, &triple.y, &triple.z}) *component = std::clamp(*component, -9999.0f, 9999.0f);
}

}  // namespace

CValueTripleProperty::CValueTripleProperty(const char* name, std::uint32_t fieldOffset, float defaultValue,
                                           float defaultMinimum, float defaultMaximum)
    : CVector3Property(name, fieldOffset, sizeof(SVector3), 0, defaultValue, defaultMinimum, defaultMaximum, nullptr)
{
}

void CValueTripleProperty::ReadValueText(void* holder, const char* text, CFileStream* stream) const
{
    CVector3Property::ReadValueText(holder, text, stream);
    Limit(MemberAs<SVector3>(holder));
}

bool CValueTripleProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    // A failed read returns before the clamp, leaving the member as the base reader left it.
    if (!CVector3Property::ReadBinary(holder, stream)) return false;
    Limit(MemberAs<SVector3>(holder));
    return true;
}
