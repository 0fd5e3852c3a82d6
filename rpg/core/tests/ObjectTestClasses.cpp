/*
 * Registers the integer properties of the test classes, with a box and a circle each adding one to
 * those of the shape. The registered defaults differ from the members' initial 0, so a test can
 * tell a reset object from a new one.
 */
#include "rpg/core/tests/ObjectTestClasses.h"

#include "rpg/core/objects/dynamic/DynamicPropertyList.h"
#include "rpg/core/tests/TestIntProperty.h"

IMPLEMENT_CLASS_INFO(CTestShape, CObject, 1.0f)
void CTestShape::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CTestIntProperty("Width", MemberOffset(&CTestShape::m_nWidth), 1, 1));
    info.AddProperty(new CTestIntProperty("Height", MemberOffset(&CTestShape::m_nHeight), 2));
    auto* mood = new CTestIntProperty("Mood", 0, 0);
    mood->SetDisplayName("Feeling");
    mood->AddAsDynamicProperty(&info, 0, "How the shape feels");
}

const CProperty& CTestShape::GetMoodProperty()
{
    return *GetStaticClassInfo()->GetDynamicProperties().Find("Mood");
}

IMPLEMENT_CLASS_INFO(CTestBox, CTestShape, 1.0f)
void CTestBox::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CTestIntProperty("Depth", MemberOffset(&CTestBox::m_nDepth), 3));
    // Makes an unmatched property name in a box's text fatal.
    info.SetReportUnknownProperties(true);
}

IMPLEMENT_CLASS_INFO(CTestCircle, CTestShape, 1.0f)
void CTestCircle::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CTestIntProperty("Radius", MemberOffset(&CTestCircle::m_nRadius), 4, 1));
    // Applies to Radius, so it must directly follow that AddProperty call.
    info.GetLastProperty()->SetDisplayName("Size");
    info.AddIgnoredPropertyName("Portrait");
}
