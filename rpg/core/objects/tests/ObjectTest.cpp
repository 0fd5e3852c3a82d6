/*
 * Exercises the object and property system through small test classes: defaults, dynamic values,
 * copying, descriptions, and the text, binary and network forms. The tests build objects on the
 * stack, push them through the helpers that load, write or read them in memory, and compare fields
 * and dynamic values with exact expected results. MoodOf and SetMood give the tests short access
 * to one dynamic int property. The expected texts are compared character by character, so property
 * order, tabs and line ends are part of what is checked.
 */
#include "rpg/core/files/CurrentFileName.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/resources/ObjectComment.h"
#include "rpg/core/properties/Property.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/core/tests/ObjectTestClasses.h"
#include "rpg/core/text/Str.h"

#include "rpg/session/net/messages/MessageBlock.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Returns -1 when the object holds no value, which keeps a missing value apart from a stored 0.
int MoodOf(const CObject& object)
{
    const void* value = object.GetDynamicValue(CTestShape::GetMoodProperty());
    return value ? *static_cast<const int*>(value) : -1;
}

// Creates the value on first use, so a test can call this on a fresh object.
void SetMood(CObject& object, int mood)
{
    *static_cast<int*>(object.GetOrCreateDynamicValue(CTestShape::GetMoodProperty())) = mood;
}

TEST(Object, ResetToDefaultsSetsEveryPropertyAndDropsDynamicValues)
{
    CTestBox box;
    // Without a dynamic value set beforehand, the count of 0 below would hold even if the reset
    // left dynamic values alone.
    SetMood(box, 5);
    box.ResetToDefaults();
    EXPECT_EQ(box.m_nWidth, 1);
    EXPECT_EQ(box.m_nHeight, 2);
    EXPECT_EQ(box.m_nDepth, 3);
    EXPECT_EQ(box.GetDynamicValueCount(), 0u);
}

TEST(Object, DynamicValuesAreCreatedOnceAndRemoved)
{
    CTestShape shape;
    const CProperty& mood = CTestShape::GetMoodProperty();
    EXPECT_FALSE(shape.HasDynamicValue(mood));
    void* value = shape.CreateDynamicValue(mood);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*static_cast<int*>(value), 0);  // constructed
    // A second create yields null and leaves the existing value in place, while
    // GetOrCreateDynamicValue hands back the same address.
    EXPECT_EQ(shape.CreateDynamicValue(mood), nullptr);
    EXPECT_EQ(shape.GetOrCreateDynamicValue(mood), value);
    // Removing through the property and removing through the object act on the same value, so the
    // second call finds nothing left and returns false.
    EXPECT_TRUE(mood.RemoveDynamicValue(shape));
    EXPECT_FALSE(shape.RemoveDynamicValue(mood));
    EXPECT_EQ(shape.GetDynamicValueCount(), 0u);
}

TEST(Object, CopyBetweenSiblingsCopiesTheCommonParentAndResetsTheRest)
{
    CTestBox box;
    box.m_nWidth = 10;
    box.m_nHeight = 20;
    box.m_nDepth = 30;
    SetMood(box, 7);
    CTestCircle circle;
    // 99 differs from the default radius of 4, so the check below can tell a reset from a field
    // that was left alone.
    circle.m_nRadius = 99;
    circle.CopyPropertiesFrom(box);
    EXPECT_EQ(circle.m_nWidth, 10);
    EXPECT_EQ(circle.m_nHeight, 20);
    EXPECT_EQ(circle.m_nRadius, 4);
    EXPECT_EQ(MoodOf(circle), 7);

    // The copy of the dynamic values is the circle's own.
    SetMood(box, 8);
    // If the two objects shared storage, the 8 just written to the box would show up here in place
    // of 7.
    EXPECT_EQ(MoodOf(circle), 7);
    EXPECT_FALSE(circle.IsEqualTo(box));

    CObject* clone = box.Clone(0, 0);
    ASSERT_NE(clone, nullptr);
    // Equality is checked from both sides because each call runs on a different object.
    EXPECT_TRUE(clone->IsEqualTo(box));
    EXPECT_TRUE(box.IsEqualTo(*clone));
    static_cast<CTestBox*>(clone)->m_nDepth = 31;
    EXPECT_FALSE(clone->IsEqualTo(box));
    // Clone returns a heap object that the caller must delete.
    delete clone;
}

TEST(Object, DescriptionNamesTheClassAndTheFirstTwoDescribedValues)
{
    // "Dynamic Properties" is described too: its text is the count, empty without values.
    CTestCircle circle;
    circle.m_nWidth = 5;
    circle.m_nRadius = 6;
    CStr description;
    circle.GetDescription(description, nullptr);
    // The dynamic count is empty text, so two spaces stand between the class name and the width 5.
    // The radius 6 is left out because two values have already been used.
    EXPECT_STREQ(description.GetCString(), "TestCircle  5 ");
    SetMood(circle, 1);
    circle.GetDescription(description, "Circle");
    // The second argument, "Circle", is cut from the class name, turning "TestCircle" into "Test".
    // The single dynamic value now gives the count text "1".
    EXPECT_STREQ(description.GetCString(), "Test 1 5 ");
    CObject plain;
    plain.GetDescription(description, nullptr);
    EXPECT_STREQ(description.GetCString(), "Object  ");
}

TEST(Object, DynamicValuesInTextFormLiveInTheDynamicPropertiesBlock)
{
    CTestShape shape;
    // Mood and Feeling stand beside Width here, outside a block, and still reach the dynamic
    // value.
    ASSERT_TRUE(LoadText(shape, "CTestShape\r\n{\r\n\tWidth=4\r\n\tMood=3\r\n\tFeeling=6\r\n}\r\n"));
    // Two lines of one dynamic property fill one value, the second text replacing the first.
    EXPECT_EQ(shape.GetDynamicValueCount(), 1u);
    EXPECT_EQ(MoodOf(shape), 6);
    // Writing uses the block form with the name Mood, even though the last line read was called
    // Feeling. Height appears with 2 although the loaded text did not mention it.
    EXPECT_EQ(WriteText(shape), "CTestShape\r\n{\r\n\tDynamic Properties=1\r\n\t{\r\n\t\tMood=6\r\n\t}\r\n"
                                "\tWidth=4\r\n\tHeight=2\r\n}\r\n");

    CTestShape copy;
    // Loading the written text back shows that the reader takes the block form as well as the
    // loose lines used above.
    ASSERT_TRUE(LoadText(copy, WriteText(shape)));
    EXPECT_TRUE(copy.IsEqualTo(shape));
}

TEST(Object, EveryObjectKeepsAComment)
{
    CTestBox box;  // reports unknown properties, but "Comment" is a dynamic property of every class
    EXPECT_EQ(FindObjectComment(box), nullptr);
    ASSERT_TRUE(LoadText(box, "CTestBox\r\n{\r\nComment=A big box\r\nDepth=4\r\n}\r\n"));
    const CStr* comment = FindObjectComment(box);
    ASSERT_NE(comment, nullptr);
    EXPECT_STREQ(comment->GetCString(), "A big box");
    // The comment is written inside the dynamic block and counts as one value. Width and Height
    // keep their defaults of 1 and 2.
    EXPECT_EQ(WriteText(box), "CTestBox\r\n{\r\n\tDynamic Properties=1\r\n\t{\r\n\t\tComment=A big box\r\n\t}\r\n"
                              "\tWidth=1\r\n\tHeight=2\r\n\tDepth=4\r\n}\r\n");
}

TEST(Object, DynamicValueLinesOfZeroOrNothingStoreNothing)
{
    for (const char* line : {"Mood=0", "Mood="}) {
        CTestShape shape;
        ASSERT_TRUE(LoadText(shape, std::string("CTestShape\r\n{\r\n") + line + "\r\n}\r\n")) << line;
        // The count shows that no value was created, which a check for a stored 0 could not show.
        EXPECT_EQ(shape.GetDynamicValueCount(), 0u) << line;
    }
}

TEST(Object, DynamicPropertiesCountDecidesWhetherABlockFollows)
{
    CTestShape shape;
    // "0": no block; the next line is an ordinary property line.
    ASSERT_TRUE(LoadText(shape, "CTestShape\r\n{\r\nDynamic Properties=0\r\nWidth=9\r\n}\r\n"));
    EXPECT_EQ(shape.m_nWidth, 9);
    // Any other count: the next line is taken as the opening brace, whatever it holds.
    ASSERT_TRUE(LoadText(shape, "CTestShape\r\n{\r\nDynamic Properties=2\r\nWidth=9\r\nMood=5\r\n}\r\nWidth=7\r\n}\r\n"));
    // Width=9 is consumed in place of the brace, Mood=5 is read inside the block, and the first
    // closing brace ends that block. Width=7 is then an ordinary line of the object, so the result
    // is 7. The stated count of 2 is not enforced, since one value is enough.
    EXPECT_EQ(shape.m_nWidth, 7);
    EXPECT_EQ(MoodOf(shape), 5);
}

TEST(Object, UnmatchedLinesAndTheBlocksAfterThemAreSkipped)
{
    CTestCircle circle;
    // Portrait is followed by a block with another block nested in it, and both must be skipped as
    // a unit. Other has no block, so skipping it must not swallow the Width line after it.
    ASSERT_TRUE(LoadText(circle, "CTestCircle\r\n{\r\n"
                                 "Portrait=CPicture\r\n{\r\n\tInner=1\r\n\t{\r\n\t}\r\n}\r\n"
                                 "Unknown=5\r\n"
                                 "Radius=8\r\n"
                                 "Other=CThing\r\n"
                                 "Width=3\r\n"
                                 "}\r\n"));
    EXPECT_EQ(circle.m_nRadius, 8);
    EXPECT_EQ(circle.m_nWidth, 3);
}

TEST(Object, UnknownPropertiesOfAReportingClassAreFatal)
{
    CTestBox box;
    // Clears earlier records so that the caption and text checked below come from this load.
    ResetMessageBoxRecord();
    // The scope supplies the file name that the error message quotes.
    CCurrentFileNameScope fileName("Boxes/Big.txt");
    // The fatal error ends the process, so the load runs inside a helper that captures the exit
    // code and lets the test go on.
    auto code = CatchProcessExit([&] { LoadText(box, "CTestBox\r\n{\r\nColour=Red\r\n}\r\n"); });
    EXPECT_EQ(code, std::optional<UINT>(static_cast<UINT>(-1)));
    EXPECT_EQ(LastMessageBox().caption, "\"RuvaZuzur Explanation\" - Fatal Error");
    EXPECT_EQ(LastMessageBox().text, "Found unknown property \"Colour\" with a value of \"Red\" for class CTestBox "
                                     "while processing file \"Boxes/Big.txt\"");

    // Dynamic properties are known to it.
    EXPECT_TRUE(LoadText(box, "CTestBox\r\n{\r\nMood=2\r\n}\r\n"));
    EXPECT_EQ(MoodOf(box), 2);
}

TEST(Object, DynamicValuesInBinaryForm)
{
    CTestCircle circle;
    circle.ResetToDefaults();
    SetMood(circle, 12);
    const std::string bytes =
        WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { circle.WriteBinary(stream); });
    CTestCircle copy;
    EXPECT_TRUE(ReadFromMemory(bytes, StreamMode::File, [&](CObjectFileStream& stream) { return copy.ReadBinary(stream); }));
    EXPECT_TRUE(copy.IsEqualTo(circle));

    // A name that is no dynamic property of the class fails the read.
    std::string renamed = bytes;
    // "Mode" is as long as "Mood", so the layout of the bytes stays intact and the name alone is
    // wrong.
    renamed.replace(renamed.find("Mood"), 4, "Mode");
    EXPECT_FALSE(ReadFromMemory(renamed, StreamMode::File, [&](CObjectFileStream& stream) { return copy.ReadBinary(stream); }));
}

TEST(Object, NetworkFormSendsABitPerPropertyAndWhatChanged)
{
    CTestShape shape, baseline;
    shape.ResetToDefaults();
    baseline.ResetToDefaults();
    CMessageBlock same;
    shape.WriteToMessage(same, &baseline);
    // Three single bits fit in one byte, and 7 is binary 111, one set bit for each unchanged
    // property.
    EXPECT_EQ(same.GetSize(), 1u);
    EXPECT_EQ(same.ReadBits(3), 7u);  // three properties, all unchanged

    // Without a baseline every property is sent: "Dynamic Properties" as its list bit.
    SetMood(shape, 3);
    CMessageBlock full;
    shape.WriteToMessage(full, nullptr);
    CTestShape received;
    received.ReadFromMessage(full);
    EXPECT_EQ(received.GetDynamicValueCount(), 0u);  // the list, but not its values
    // Property 0 of the base class is "Dynamic Properties", the entry whose state after the read
    // is checked here.
    const CProperty& dynamicProperties = *CObject::GetStaticClassInfo()->GetProperty(0);
    EXPECT_FALSE(dynamicProperties.ShouldWrite(&received));
    CStr text;
    dynamicProperties.GetValueText(&received, text);
    EXPECT_TRUE(text.IsEmpty());

    CMessageBlock dropped;
    // The baseline object holds no dynamic values. After its message is read, the receiver must
    // still be able to take a new value, which gives the count of 1.
    baseline.WriteToMessage(dropped, nullptr);
    received.ReadFromMessage(dropped);
    SetMood(received, 1);
    EXPECT_EQ(received.GetDynamicValueCount(), 1u);
}

// Counts the calls it gets, so a test can tell one visit from none or several.
class CountingVisitor : public CObjectVisitor {
public:
    void VisitObject(CObject&) override { ++m_nSeen; }
    int m_nSeen = 0;
};

TEST(Object, VisitShowsTheObject)
{
    CTestShape shape;
    CountingVisitor visitor;
    shape.Visit(visitor);
    EXPECT_EQ(visitor.m_nSeen, 1);
    EXPECT_EQ(shape.GetMemorySize(), sizeof(CTestShape));
    EXPECT_TRUE(shape.IsKindOf(CObject::GetStaticClassInfo()));
    // The kind test accepts a class's ancestors but not its descendants: a shape is an object, yet
    // it is not a box.
    EXPECT_FALSE(shape.IsKindOf(CTestBox::GetStaticClassInfo()));
}

TEST(Object, MemberOffsetsMatchTheMembers)
{
    CTestBox box;
    const char* base = reinterpret_cast<const char*>(&box);
    EXPECT_EQ(MemberOffset(&CTestBox::m_nDepth), static_cast<std::uint32_t>(reinterpret_cast<const char*>(&box.m_nDepth) - base));
    // The inherited member is tested too, because a pointer to it has the type of the class that
    // declares it and not of CTestBox.
    EXPECT_EQ(MemberOffset(&CTestBox::m_nWidth), static_cast<std::uint32_t>(reinterpret_cast<const char*>(&box.m_nWidth) - base));
}

}  // namespace
