/*
 * Connects polygon members to the generic property interface: the overrides find the polygon
 * inside its holder through MemberAs, then pass it to the polygon's own assignment or to the text
 * and binary functions of Poly2DForms. The only state added here is the borrowed default polygon.
 */
#include "rpg/graphics2d/polygons/Poly2DProperty.h"

#include "rpg/graphics2d/polygons/Poly2D.h"
#include "rpg/graphics2d/polygons/Poly2DForms.h"

CPoly2DProperty::CPoly2DProperty(const char* name, std::uint32_t fieldOffset, std::uint32_t valueSize,
                                 std::uint32_t descriptionFlag, const CPoly2D* defaultPolygon)
    : CProperty(name, nullptr, fieldOffset, valueSize, descriptionFlag), m_pDefault(defaultPolygon)
{
}

CProperty* CPoly2DProperty::Clone() const
{
    return new CPoly2DProperty(*this);
}

void CPoly2DProperty::CopyValue(void* destination, const void* source, const CProperty& sourceProperty) const
{
    // The source is found through sourceProperty, not this property, because the two holders may
    // keep their polygons at different places.
    MemberAs<CPoly2D>(destination) = sourceProperty.MemberAs<CPoly2D>(source);
}

void CPoly2DProperty::SetToDefault(void* holder) const
{
    MemberAs<CPoly2D>(holder).Clear();
    if (m_pDefault != nullptr)
        MemberAs<CPoly2D>(holder) = *m_pDefault;
}

void CPoly2DProperty::GetValueText(const void* holder, CStr& text) const
{
    FormatPolygonText(MemberAs<CPoly2D>(holder), text);
}

void CPoly2DProperty::ReadValueText(void* holder, const char* text, CFileStream*) const
{
    ParsePolygonText(text, &MemberAs<CPoly2D>(holder));
}

void CPoly2DProperty::WriteBinary(const void* holder, CFileStream& stream) const
{
    WritePolygonBinary(MemberAs<CPoly2D>(holder), stream);
}

bool CPoly2DProperty::ReadBinary(void* holder, CFileStream& stream) const
{
    return ReadPolygonBinary(stream, &MemberAs<CPoly2D>(holder));
}

void* CPoly2DProperty::NewValueArray(std::uint32_t count) const
{
    return new CPoly2D[count];
}

void CPoly2DProperty::DeleteValueArray(void* values) const
{
    // The cast restores the element type that NewValueArray allocated; delete[] needs it to run
    // the polygon destructors.
    delete[] static_cast<CPoly2D*>(values);
}
