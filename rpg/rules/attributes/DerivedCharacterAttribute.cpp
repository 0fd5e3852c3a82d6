/*
 * Describes derived character attributes to the property system, clamps computed values to an
 * attribute's limits and holds the one list of these attributes. A missing limit is stored as the
 * number kNoLimit, and two places must agree on it: CDerivedLimitProperty, which turns it into
 * words and back, and ClampDerivedValue, which skips that side. The list is created on first
 * request, and RegisterDerivedCharacterAttributeFolder then gives it its folder and an alias.
 */
#include "rpg/rules/attributes/DerivedCharacterAttribute.h"

#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/script/expressions/Expression.h"

#include <cstring>

namespace {

// A limit whose absent value (exactly 424242) reads and writes as a word.
class CDerivedLimitProperty : public CFloatProperty {
public:
    // kNoLimit is also the default, so an attribute that sets no limit has none. It lies outside
    // the -100000 to 100000 passed to the base class, which keeps it apart from real limits in
    // that range.
    CDerivedLimitProperty(const char* name, std::uint32_t offset, const char* noneText)
        : CFloatProperty(name, offset, 4, 0, CDerivedCharacterAttribute::kNoLimit, nullptr, -100000.0f, 100000.0f),
          m_pszNone(noneText)
    {
    }

    // The exact float comparison works because 424242 is a whole number small enough for a float
    // to hold without rounding, and it is stored by plain assignment.
    void GetValueText(const void* holder, CStr& text) const override
    {
        if (MemberAs<float>(holder) == CDerivedCharacterAttribute::kNoLimit)
            text = m_pszNone;
        else
            CFloatProperty::GetValueText(holder, text);
    }
    // The word must match exactly, including case. Other text, and null text with its stream, goes
    // to the base class to be read as a number.
    void ReadValueText(void* holder, const char* text, CFileStream* stream) const override
    {
        if (text && std::strcmp(text, m_pszNone) == 0)
            MemberAs<float>(holder) = CDerivedCharacterAttribute::kNoLimit;
        else
            CFloatProperty::ReadValueText(holder, text, stream);
    }
    // Keeps the derived type, and with it the handling of the word, in the copy. The copy shares
    // the m_pszNone pointer, so the text must outlive every copy; the string literals passed below
    // do.
    CProperty* Clone() const override { return new CDerivedLimitProperty(*this); }

private:
    const char* m_pszNone;  // borrowed: static text
};

}  // namespace

IMPLEMENT_CLASS_INFO(CDerivedCharacterAttribute, CObject, 1.0f)

void CDerivedCharacterAttribute::RegisterProperties(CClassInfo& info)
{
    using C = CDerivedCharacterAttribute;
    info.AddProperty(new CObjectPointerProperty("Expression", MemberOffset(&C::m_pExpression), sizeof(CObject*), 0,
                                                CExpression::GetStaticClassInfo(), nullptr, nullptr));
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Short Name", MemberOffset(&C::m_ShortName),
                                                               sizeof(CLocalizedText), 1, "", nullptr));
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Long Name", MemberOffset(&C::m_LongName),
                                                               sizeof(CLocalizedText), 0, "", nullptr));
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Description", MemberOffset(&C::m_Description),
                                                               sizeof(CLocalizedText), 0, "", nullptr));
    // Each limit has its own word, so "No Maximum" is not recognised as a missing minimum.
    info.AddProperty(new CDerivedLimitProperty("Minimum Value", MemberOffset(&C::m_fMinimum), "No Minimum"));
    info.AddProperty(new CDerivedLimitProperty("Maximum Value", MemberOffset(&C::m_fMaximum), "No Maximum"));
    auto* fractional = new CBoolProperty("Allow Modification By Fractional Amounts", MemberOffset(&C::m_bFractional),
                                         1, 0, true, nullptr);
    fractional->SetHelpText("When unchecked, all modifications get rounded to the nearest whole number");
    info.AddProperty(fractional);
    info.AddProperty(new CBoolProperty("Display In Attributes Window", MemberOffset(&C::m_bAttributesWindow), 1, 0,
                                       false, nullptr));
    info.AddProperty(new CIntPairProperty("Position", MemberOffset(&C::m_Position), sizeof(SIntPair), 0, 0, 0, nullptr));
    info.AddProperty(new CBoolProperty("Display In Character Creation Summary", MemberOffset(&C::m_bCreationSummary),
                                       1, 0, false, nullptr));
    info.AddProperty(new CIntProperty("Character Creation Summary Sort Order", MemberOffset(&C::m_nCreationSortOrder),
                                      4, 0, 0, nullptr, 0, 0));
    // This property carries two names, and the member is named after the display name, not the one
    // passed to the constructor.
    auto* forceSend = new CBoolProperty("Display Some Other Place", MemberOffset(&C::m_bForceSend), 1, 0, false, nullptr);
    forceSend->SetDisplayName("Force Send");
    forceSend->SetHelpText("Send the value to the client even when it is hidden from the attribute lists, for values "
                           "the client shows in a special way (the hit points on the HUD)");
    info.AddProperty(forceSend);
    info.AddProperty(new CBoolProperty("Include in character Import and Export", MemberOffset(&C::m_bImportExport), 1,
                                       0, true, nullptr));
}

// With limits 0 and 95, a value of 120 becomes 95 and -5 becomes 0; with no maximum, 120 stays.
// The maximum is applied last, so it wins if the limits cross: with minimum 10 and maximum 5, a
// value of 7 is raised to 10 and then lowered to 5.
void ClampDerivedValue(const CDerivedCharacterAttribute& attribute, float& value)
{
    const float minimum = attribute.GetMinimum();
    const float maximum = attribute.GetMaximum();
    // Without the kNoLimit test, a missing minimum would raise every smaller value to 424242.
    if (minimum != CDerivedCharacterAttribute::kNoLimit && value < minimum) value = minimum;
    if (maximum != CDerivedCharacterAttribute::kNoLimit && value > maximum) value = maximum;
}

CDerivedCharacterAttributeList& GetDerivedCharacterAttributeList()
{
    // Built on the first call, so the list exists whenever a caller asks for it, whatever the
    // order of start-up.
    static CDerivedCharacterAttributeList list("DerivedCharacterAttribute", nullptr);
    return list;
}

void RegisterDerivedCharacterAttributeFolder()
{
    CDerivedCharacterAttributeList& list = GetDerivedCharacterAttributeList();
    list.SetFolder("Derived Character Attributes", "Resources|Derived Character Attributes", 0);
    // Repeated calls set the folder again but add the alias only once per run.
    static bool aliased = false;
    if (!aliased) list.AddAlias("Derived Character Attributes/Perk and Trait Support/Extra Skill Points Per Level",
                                "Skill Points Per Level");
    aliased = true;
}
