/*
 * Tests what property kinds share: splitting the registration text, matching path names, cloning,
 * writing and reading text lines, and handling loose value blocks. CTestIntProperty serves as a
 * simple concrete kind, and CEmptyTextProperty replaces its text functions to show what the
 * surrounding calls pass on. The tests share no state of their own and can run in any order.
 */
#include "rpg/core/properties/Property.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/core/tests/ObjectTestClasses.h"
#include "rpg/core/tests/TestIntProperty.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Property, RegistrationTextSplitsAtTheFirstSlash)
{
    struct Case {
        const char* text;
        const char* category;
        const char* name;
    };
    // Only the first slash separates category from name, so a later slash stays in the name. A
    // leading slash gives an empty category, and text without a slash is all name.
    const Case cases[] = {
        {"Speed", "", "Speed"},
        {"Action/Script", "Action", "Script"},
        {"Derived Character Attributes/Perk and Trait Support/Extra Skill Points Per Level",
         "Derived Character Attributes", "Perk and Trait Support/Extra Skill Points Per Level"},
        {"/Leading", "", "Leading"},
    };
    for (const Case& c : cases) {
        CTestIntProperty property(c.text, 0);
        EXPECT_STREQ(property.GetCategory().GetCString(), c.category) << c.text;
        EXPECT_STREQ(property.GetName().GetCString(), c.name) << c.text;
        // Without a separate setting, the secondary name equals the name with the category
        // removed.
        EXPECT_STREQ(property.GetSecondaryName().GetCString(), c.name) << c.text;
    }
}

TEST(Property, CategoryPathNames)
{
    CTestIntProperty grouped("Group/Speed", 0);
    // The display name becomes a second accepted ending: both "Group/Speed" and "Group/Velocity"
    // match, without regard to case.
    grouped.SetDisplayName("Velocity");
    CTestIntProperty nested("Derived/Perk Support/Extra Points", 0);
    CTestIntProperty plain("Speed", 0);
    struct Case {
        const CProperty* property;
        const char*      text;
        bool             matches;
    } const cases[] = {
        {&grouped, "Group/Speed", true},     {&grouped, "group/SPEED", true},   {&grouped, "Group/Velocity", true},
        {&grouped, "Speed", false},          {&grouped, "Group/", false},       {&grouped, "Group", false},
        {&grouped, "GroupX/Speed", false},   {&grouped, "Other/Speed", false},  {&grouped, nullptr, false},
        {&nested, "Derived/Perk Support/Extra Points", true}, {&nested, "Perk Support/Extra Points", false},
        {&plain, "/Speed", false},
    };
    // A path needs the full category and the name, so neither "Speed" nor "Group/" matches the
    // grouped property. Null matches nothing and is replaced in the failure message, as a null
    // string must not be streamed.
    for (const Case& c : cases)
        EXPECT_EQ(c.property->IsPathName(c.text), c.matches) << (c.text ? c.text : "(null)");
}

TEST(Property, CloneCopiesEveryField)
{
    // The offset 12 is only stored and compared; no object is read through it.
    CTestIntProperty property("Group/Speed", 12, 5, 1);
    property.SetHelpText("How fast");
    property.SetDisplayName("Velocity");
    property.SetUnitText("Units/Sec");
    property.SetAlwaysWrite(false);
    property.SetDynamic();
    // Clone returns a new object that belongs to the caller, hence the delete at the end.
    CProperty* copy = property.Clone();
    EXPECT_STREQ(copy->GetName().GetCString(), "Speed");
    EXPECT_STREQ(copy->GetCategory().GetCString(), "Group");
    EXPECT_STREQ(copy->GetHelpText().GetCString(), "How fast");
    EXPECT_STREQ(copy->GetDisplayName().GetCString(), "Velocity");
    EXPECT_STREQ(copy->GetUnitText().GetCString(), "Units/Sec");
    EXPECT_FALSE(copy->GetAlwaysWrite());
    EXPECT_TRUE(copy->IsDynamic());
    EXPECT_TRUE(copy->IsInDescription());
    EXPECT_EQ(copy->GetFieldOffset(), 12u);
    // Never set in this test: the secondary offset follows the field offset.
    EXPECT_EQ(copy->GetSecondaryOffset(), 12u);
    EXPECT_EQ(copy->GetValueSize(), sizeof(int));
    EXPECT_EQ(copy->GetRawSize(), sizeof(int));
    delete copy;
}

// A kind whose value text is always empty, and which records what its reader was given.
class CEmptyTextProperty : public CTestIntProperty {
public:
    using CTestIntProperty::CTestIntProperty;
    void GetValueText(const void*, CStr& text) const override { text.Empty(); }
    void ReadValueText(void*, const char* text, CFileStream*) const override { m_lastText = text; }
    // Mutable because ReadValueText is const and still has to record its argument.
    mutable std::string m_lastText;
};

TEST(Property, BaseTextLines)
{
    CEmptyTextProperty property("Nothing", 0);
    int member = 0;
    // The two calls make up one line: the name with "=", then the value with the line end.
    const std::string line = WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) {
        property.WriteName(&member, stream);
        property.WriteValueText(&member, stream);
    });
    EXPECT_EQ(line, "Nothing=\r\n");

    // The name passed in differs from the property's own, yet the text still arrives: matching
    // names is left to the caller.
    property.ReadNamedValue(&member, "Other Name", "the text", nullptr, 0);
    EXPECT_EQ(property.m_lastText, "the text");
}

TEST(Property, ValueBlocksAndArrays)
{
    CTestIntProperty property("Count", 0);
    void* block = property.NewValue();
    property.ConstructValue(block);
    EXPECT_EQ(*static_cast<int*>(block), 0);
    property.DeleteValue(block);

    auto* values = static_cast<int*>(property.NewValueArray(3));
    values[0] = 1;
    values[2] = 3;
    // The destination comes first, so slot 1, not set until now, takes the 3 from slot 2.
    property.CopyRawValue(&values[1], &values[2]);
    EXPECT_EQ(values[1], 3);
    // Arrays have their own release call, paired with NewValueArray; DeleteValue belongs to
    // NewValue.
    property.DeleteValueArray(values);
}

TEST(Property, DynamicPropertiesKeepTheirHelpText)
{
    EXPECT_STREQ(CTestShape::GetMoodProperty().GetHelpText().GetCString(), "How the shape feels");
    EXPECT_TRUE(CTestShape::GetMoodProperty().IsDynamic());
}

}  // namespace
