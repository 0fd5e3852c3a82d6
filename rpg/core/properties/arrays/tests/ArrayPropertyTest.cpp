/*
 * Checks the array property kinds by running them against one class, CShelf, whose raw fields hold
 * one array per storage form: owned pointers, plain integers, flat strings, integers named after
 * slots, and objects in a block. Each test fetches a property from the class descriptor, passes it
 * a shelf as the holder and then reads the shelf's fields directly, so wrong offsets or stale
 * counts show up at once. Forms are written from one shelf and read into another, as text, binary
 * or network message. The descriptors and slot names are shared by the tests, while the shelves
 * are local, so no test depends on another having run.
 */
#include "rpg/core/arrays/NamedValueArray.h"
#include "rpg/core/objects/Object.h"
#include "rpg/core/objects/StringWrappedInAnObject.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/properties/arrays/ArrayProperty.h"
#include "rpg/core/properties/arrays/ObjectArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"

#include "platform/win32/system/processes/Process.h"
#include "platform/win32/ui/MessageBox.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/core/tests/PropertyTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace array_property_test {

// The element class of the object arrays. Its property default is 1 while the member starts at 0,
// so a 1 in a test shows that the default was applied and not just that the object was
// constructed.
class CShelfItem : public CObject {
    DECLARE_CLASS_INFO(CShelfItem)

public:
    // The call belongs in this destructor: once ~CObject runs, the members of this class are gone
    // and virtual calls no longer reach it.
    ~CShelfItem() override { DestroyOwnFields(); }
    std::int32_t m_nSize = 0;
};

// The order of the names fixes the element indexes: Head is 0, Hands 1 and Feet 2. The property
// keeps using this array after registration, so it must be static; being local, it is also built
// in time whenever registration first asks for it.
CNamedValueArray& Slots()
{
    static CNamedValueArray slots;
    // Later calls find three entries and add nothing; otherwise each call would lengthen the list
    // and with it the default size of "By Slot".
    if (slots.GetCount() == 0)
        for (const char* name : {"Head", "Hands", "Feet"})
            slots.Add(name, 0);
    return slots;
}

// Properties reach these fields by offset only, so each pointer must stay in step with its count
// and, where there is one, its capacity. A null pointer with a count of 0 is the empty array each
// shelf starts with.
class CShelf : public CObject {
    DECLARE_CLASS_INFO(CShelf)

public:
    ~CShelf() override { DestroyOwnFields(); }

    CShelfItem**  m_ppItems = nullptr;    // owned objects, pooled, with a capacity
    std::uint32_t m_nItems = 0;
    std::uint32_t m_nItemCapacity = 0;
    std::int32_t* m_pNumbers = nullptr;   // element arrays of the element property, no capacity
    std::uint32_t m_nNumbers = 0;
    CStr*         m_pNames = nullptr;     // strings, flat form
    std::uint32_t m_nNames = 0;
    std::int32_t* m_pBySlot = nullptr;    // named after the slots
    std::uint32_t m_nBySlot = 0;
    CShelfItem*   m_pThings = nullptr;    // an object array with a capacity
    std::uint32_t m_nThings = 0;
    std::uint32_t m_nThingCapacity = 0;
};

IMPLEMENT_CLASS_INFO(CShelfItem, CObject, 1.0f)
void CShelfItem::RegisterProperties(CClassInfo& info)
{
    // The 1 is the default. The limits 0 and 0 mean no range: tests read sizes such as 5 and 42
    // back unchanged.
    info.AddProperty(new CIntProperty("Size", MemberOffset(&CShelfItem::m_nSize), 4, 0, 1, nullptr, 0, 0));
}

IMPLEMENT_CLASS_INFO(CShelf, CObject, 1.0f)
void CShelf::RegisterProperties(CClassInfo& info)
{
    // The inner property describes one element, hence its offset of 0 from the start of that
    // element. Its name also labels the text lines, giving "Item=" and "Item Count=".
    info.AddProperty(new CArrayProperty(
        "Items", MemberOffset(&CShelf::m_nItems), 24, MemberOffset(&CShelf::m_nItemCapacity),
        MemberOffset(&CShelf::m_ppItems), MemberOffset(&CShelf::m_ppItems), true,
        new CObjectPointerProperty("Item", 0, sizeof(CObject*), 0, CShelfItem::GetStaticClassInfo(), nullptr, nullptr),
        0, nullptr));
    // Default 7, range 0 to 100. Text input of 300 is therefore stored as 100, and an element
    // takes 7 bits in a message, since 101 values need more than 6 bits (64) and fit in 7 (128).
    info.AddProperty(new CArrayProperty("Numbers", MemberOffset(&CShelf::m_nNumbers), 16,
                                        MemberOffset(&CShelf::m_pNumbers),
                                        new CIntProperty("Number", 0, 4, 0, 7, nullptr, 0, 100), 0, nullptr));
    auto* names = new CArrayProperty("Names", MemberOffset(&CShelf::m_nNames), 16, MemberOffset(&CShelf::m_pNames),
                                     new CStringProperty("Name", 0, sizeof(CStr), 0, "", nullptr), 0, nullptr);
    // Without a block and a count line, the elements appear as plain "Name=" lines among the
    // owner's own properties, and each line read appends one string.
    names->SetBlockForm(false);
    names->SetCountLine(false);
    info.AddProperty(names);
    info.AddProperty(new CArrayProperty("By Slot", MemberOffset(&CShelf::m_nBySlot), 16,
                                        MemberOffset(&CShelf::m_pBySlot),
                                        new CIntProperty("Value", 0, 4, 0, 0, nullptr, 0, 0), 0, &Slots()));
    // The pointer offset is passed twice because it is also the member's offset: the array fields
    // begin with the pointer.
    info.AddProperty(new CObjectArrayProperty("Things", MemberOffset(&CShelf::m_nThings), 24,
                                              MemberOffset(&CShelf::m_nThingCapacity),
                                              MemberOffset(&CShelf::m_pThings), MemberOffset(&CShelf::m_pThings),
                                              CShelfItem::GetStaticClassInfo(), 0, nullptr));
}

}  // namespace array_property_test

namespace {

using namespace array_property_test;

// The cast is unchecked, so the name must be one registered as a CArrayProperty. "Things" needs
// the helper below, because CObjectArrayProperty is a sibling class under CArrayPropertyBase.
const CArrayProperty& ArrayOf(const char* name)
{
    return static_cast<const CArrayProperty&>(*CShelf::GetStaticClassInfo()->FindProperty(name));
}

const CObjectArrayProperty& Things()
{
    return static_cast<const CObjectArrayProperty&>(*CShelf::GetStaticClassInfo()->FindProperty("Things"));
}

// An empty shelf gives an empty vector, as null plus 0 is a valid empty range.
std::vector<std::int32_t> NumbersOf(const CShelf& shelf)
{
    return std::vector<std::int32_t>(shelf.m_pNumbers, shelf.m_pNumbers + shelf.m_nNumbers);
}

// ---- text form ----------------------------------------------------------------------------------------

TEST(ArrayProperty, OwnedObjectsAreWrittenAsAnArrayBlock)
{
    const CArrayProperty& items = ArrayOf("Items");
    CShelf shelf;
    // AppendElement returns the address of the new slot. The slot holds a CObject pointer, so the
    // object is stored through CObject** and only then cast down to set its size; from there on
    // the array owns it.
    for (std::int32_t size : {4, 5})
        static_cast<CShelfItem*>(*static_cast<CObject**>(items.AppendElement(&shelf)) = new CShelfItem)->m_nSize = size;
    EXPECT_EQ(WriteLineOf(items, &shelf),
              "Items=Array\r\n{\r\n\tItem Count=2\r\n"
              "\tItem=CShelfItem\r\n\t{\r\n\t\tSize=4\r\n\t}\r\n"
              "\tItem=CShelfItem\r\n\t{\r\n\t\tSize=5\r\n\t}\r\n"
              "}\r\n");

    CShelf back;
    ReadLineInto(items, &back, WriteLineOf(items, &shelf));
    ASSERT_EQ(back.m_nItems, 2u);
    EXPECT_EQ(back.m_ppItems[1]->m_nSize, 5);
    // The two shelves own different objects, so equality here has to compare what the pointers
    // lead to, not the pointers.
    EXPECT_TRUE(items.IsEqual(&shelf, &back, items));
}

TEST(ArrayProperty, ElementLinesPastTheCountGrowTheArray)
{
    const CArrayProperty& numbers = ArrayOf("Numbers");
    CShelf shelf;
    // The count line makes three elements. "number" matches regardless of case, "Other" is skipped
    // without using up an index, and 300 is clamped to 100 in the third slot. The lines for 4 and
    // 5 then append, giving five elements.
    ReadLineInto(numbers, &shelf,
                 "Numbers=Array\r\n{\r\n\tArray Count=3\r\n\tNumber=1\r\n\tnumber=2\r\n\tOther=9\r\n\tNumber=300\r\n"
                 "\tNumber=4\r\n\tNumber=5\r\n}\r\nAfter=1\r\n");
    EXPECT_EQ(NumbersOf(shelf), (std::vector<std::int32_t>{1, 2, 100, 4, 5}));

    // A count line only sizes the array in advance; a huge one is limited by the stream.
    ReadLineInto(numbers, &shelf, "Numbers=Array\r\n{\r\n\tItem Count=2000000000\r\n\tNumber=8\r\n}\r\n");
    // The whole text is shorter than 100 bytes, so a count limited by the rest of the stream stays
    // below that.
    EXPECT_LT(shelf.m_nNumbers, 100u);
    EXPECT_EQ(shelf.m_pNumbers[0], 8);
    // This element held 2 after the previous read, so the 7 also shows that reading starts from
    // fresh elements and does not keep old values.
    EXPECT_EQ(shelf.m_pNumbers[1], 7);  // the element default

    // An empty line ends the block.
    ReadLineInto(numbers, &shelf, "Numbers=Array\r\n{\r\n\tNumber=1\r\n\r\n\tNumber=2\r\n}\r\n");
    EXPECT_EQ(NumbersOf(shelf), (std::vector<std::int32_t>{1}));
}

TEST(ArrayProperty, FlatElementsAreLinesOfTheOwner)
{
    CShelf shelf;
    shelf.ResetToDefaults();
    const CArrayProperty& names = ArrayOf("Names");
    for (const char* name : {"Ann", "Bo"})
        *static_cast<CStr*>(names.AppendElement(&shelf)) = name;
    const std::string text = WriteText(shelf);
    // A single tab puts the lines at the level of the shelf's own properties, and the next check
    // confirms that the array's name appears nowhere.
    EXPECT_NE(text.find("\tName=Ann\r\n\tName=Bo\r\n"), std::string::npos) << text;
    EXPECT_EQ(text.find("Names"), std::string::npos) << text;

    CShelf back;
    ASSERT_TRUE(LoadText(back, text));
    ASSERT_EQ(back.m_nNames, 2u);
    EXPECT_STREQ(back.m_pNames[1].GetCString(), "Bo");
}

TEST(ArrayProperty, CapacityGrowsByDoublingAndShrinksOnlyFarBelow)
{
    const CArrayProperty& items = ArrayOf("Items");
    CShelf shelf;
    std::vector<std::uint32_t> capacities;
    for (std::uint32_t count = 1; count <= 5; ++count) {
        items.Resize(&shelf, count);
        capacities.push_back(shelf.m_nItemCapacity);
    }
    // A count of 1 allocates twice that, 2, which still holds the second element. The third needs
    // more and gets 6, enough for counts 4 and 5.
    EXPECT_EQ(capacities, (std::vector<std::uint32_t>{2, 2, 6, 6, 6}));
    // The last argument asks for an exact capacity, so this gives 64 and not 128. Ten elements
    // then keep the block, while three are so far below it that it shrinks, to exactly 3 and not
    // to twice the count.
    items.Resize(&shelf, 64, kNoIndex, true);
    items.Resize(&shelf, 10);
    EXPECT_EQ(shelf.m_nItemCapacity, 64u);
    items.Resize(&shelf, 3);
    EXPECT_EQ(shelf.m_nItemCapacity, 3u);
}

TEST(ArrayProperty, InsertsAndRemovalsKeepTheOtherElements)
{
    const CArrayProperty& names = ArrayOf("Names");
    CShelf shelf;
    for (const char* name : {"a", "b", "c", "d"})
        *static_cast<CStr*>(names.AppendElement(&shelf)) = name;
    // Removing index 1 leaves a, c, d. Two empty strings inserted at 1 push c and d to 3 and 4,
    // and "x" fills the second of them. The commas in the joined text keep the remaining empty
    // string visible.
    names.RemoveAt(&shelf, 1);
    names.Resize(&shelf, 5, 1);  // two new ones at 1
    *static_cast<CStr*>(names.GetElement(&shelf, 2)) = "x";
    std::string joined;
    for (std::uint32_t i = 0; i < shelf.m_nNames; ++i)
        joined += std::string(shelf.m_pNames[i].GetCString()) + ",";
    EXPECT_EQ(joined, "a,,x,c,d,");
}

TEST(ArrayProperty, NamedElementsLeaveDefaultsOutOfSavedGames)
{
    const CArrayProperty& bySlot = ArrayOf("By Slot");
    CShelf shelf;
    // Gives the array one element per slot name; before this the pointer is null and index 2 does
    // not exist.
    shelf.ResetToDefaults();
    ASSERT_EQ(shelf.m_nBySlot, 3u);
    shelf.m_pBySlot[2] = 6;
    // The mode matters here: a saved game leaves out elements equal to the default 0. Dropping
    // them shifts nothing, because a line is matched by slot name and not by position. The
    // ordinary form below lists all three.
    const std::string saved = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        bySlot.WriteName(&shelf, stream);
        bySlot.WriteValueText(&shelf, stream);
    });
    EXPECT_EQ(saved, "By Slot=Array\r\n{\r\n\tFeet=6\r\n}\r\n");
    EXPECT_EQ(WriteLineOf(bySlot, &shelf), "By Slot=Array\r\n{\r\n\tHead=0\r\n\tHands=0\r\n\tFeet=6\r\n}\r\n");

    CShelf back;
    back.ResetToDefaults();
    back.m_pBySlot[0] = 5;  // a name that the text leaves out keeps its value
    ReadLineInto(bySlot, &back, saved + "\r\n");
    EXPECT_EQ(back.m_pBySlot[0], 5);
    EXPECT_EQ(back.m_pBySlot[2], 6);
}

// An element past the slot names could be written only under an empty name and would be lost
// when that text is read again, so neither a count line nor a value line makes one.
TEST(ArrayProperty, NamedElementsStopAtTheLastName)
{
    const CArrayProperty& bySlot = ArrayOf("By Slot");
    // Both texts ask for more elements than there are names, 5 through a count line and 4 through
    // a bare value, and the array keeps its three.
    for (const char* text : {"By Slot=Array\r\n{\r\nItem Count=5\r\n}\r\n", "By Slot=4\r\n"}) {
        CShelf shelf;
        shelf.ResetToDefaults();
        ReadLineInto(bySlot, &shelf, text);
        EXPECT_EQ(shelf.m_nBySlot, 3u) << text;
    }
}

TEST(ObjectArrayProperty, TextBlocksAndItemsPastTheCount)
{
    const CObjectArrayProperty& things = Things();
    CShelf shelf;
    // The count line is written even for an empty array.
    EXPECT_EQ(WriteLineOf(things, &shelf), "Things=Array\r\n{\r\n\tArray Count=0\r\n}\r\n");

    things.Resize(&shelf, 2);
    shelf.m_pThings[0].m_nSize = 3;
    const std::string two = WriteLineOf(things, &shelf);
    EXPECT_EQ(two,
              "Things=Array\r\n{\r\n\tArray Count=2\r\n"
              "\tArray Item=CShelfItem\r\n\t{\r\n\t\tSize=3\r\n\t}\r\n"
              "\tArray Item=CShelfItem\r\n\t{\r\n\t\tSize=1\r\n\t}\r\n}\r\n");

    // A third item after "Array Count=2" is read and dropped, not written past the array.
    CShelf back;
    std::string three = two;
    // The last closing brace in the text is that of the array block, so the extra item lands
    // inside the block, after the two counted ones.
    three.insert(three.rfind("}\r\n"), "\tArray Item=CShelfItem\r\n\t{\r\n\t\tSize=99\r\n\t}\r\n");
    ReadLineInto(things, &back, three + "After=1\r\n");
    // A count line is binding for an object array, whereas the "Numbers" array above grew from 3
    // to 5 past its count.
    ASSERT_EQ(back.m_nThings, 2u);
    EXPECT_EQ(back.m_pThings[0].m_nSize, 3);
    EXPECT_EQ(back.m_pThings[1].m_nSize, 1);

    // Without a count line every item appends; a huge count is limited by the stream.
    CShelf appended;
    // The "x" is no class name, yet the item loads: all objects here are of the element class, so
    // the text does not choose a type.
    ReadLineInto(things, &appended, "Things=Array\r\n{\r\n\tArray Item=x\r\n\t{\r\n\t\tSize=5\r\n\t}\r\n}\r\n");
    ASSERT_EQ(appended.m_nThings, 1u);
    EXPECT_EQ(appended.m_pThings[0].m_nSize, 5);
    ReadLineInto(things, &appended, "Things=Array\r\n{\r\n\tArray Count=4000000000\r\n}\r\n");
    EXPECT_LT(appended.m_nThings, 100u);
}

TEST(ObjectArrayProperty, ResizeCopiesObjectsAroundTheGap)
{
    const CObjectArrayProperty& things = Things();
    CShelf shelf;
    things.Resize(&shelf, 3);
    for (std::int32_t i = 0; i < 3; ++i)
        shelf.m_pThings[i].m_nSize = 10 + i;
    // Three elements gave a capacity of 6, so the fourth fits in the same block. Moving up within
    // one block has to start at the end: 12 goes to index 3 before 11 goes to index 2, or 12 would
    // be overwritten.
    things.Resize(&shelf, 4, 1);
    EXPECT_EQ(shelf.m_nThingCapacity, 6u);
    std::vector<std::int32_t> sizes;
    for (std::uint32_t i = 0; i < shelf.m_nThings; ++i)
        sizes.push_back(shelf.m_pThings[i].m_nSize);
    EXPECT_EQ(sizes, (std::vector<std::int32_t>{10, 1, 11, 12}));
    // Removes two objects from the front, the 10 and the inserted 1. The capacity stays 6, as an
    // object array does not give up a block that suffices.
    things.Resize(&shelf, 2, 0);
    EXPECT_EQ(shelf.m_pThings[0].m_nSize, 11);
    EXPECT_EQ(shelf.m_pThings[1].m_nSize, 12);
    EXPECT_EQ(shelf.m_nThingCapacity, 6u);
}

TEST(ArrayProperties, CopiesTakeTheSourceArrayOfTheirOwnKindOnly)
{
    const CArrayProperty& numbers = ArrayOf("Numbers");
    const CObjectArrayProperty& things = Things();
    CShelf source, copy;
    for (std::int32_t value : {4, 5, 6})
        *static_cast<std::int32_t*>(numbers.AppendElement(&source)) = value;
    things.Resize(&source, 2);
    source.m_pThings[0].m_nSize = 3;
    source.m_pThings[1].m_nSize = 8;
    *static_cast<std::int32_t*>(numbers.AppendElement(&copy)) = 9;
    // The target starts with fewer numbers and more objects than the source, so the copies below
    // cover both growing and shrinking.
    things.Resize(&copy, 5);

    numbers.CopyValue(&copy, &source, numbers);
    things.CopyValue(&copy, &source, things);
    EXPECT_EQ(NumbersOf(copy), (std::vector<std::int32_t>{4, 5, 6}));
    ASSERT_EQ(copy.m_nThings, 2u);
    EXPECT_EQ(copy.m_pThings[0].m_nSize, 3);
    EXPECT_EQ(copy.m_pThings[1].m_nSize, 8);

    // Taking the other kind's array would read 4-byte integers as CShelfItem objects, or the
    // reverse, so the kinds must match.
    things.CopyValue(&copy, &source, numbers);  // another kind: nothing happens
    numbers.CopyValue(&copy, &source, things);
    // Source and destination share one block here; a copy that emptied the destination first would
    // lose the values it is about to read.
    numbers.CopyValue(&copy, &copy, numbers);   // onto itself: nothing happens
    EXPECT_EQ(NumbersOf(copy), (std::vector<std::int32_t>{4, 5, 6}));
    EXPECT_EQ(copy.m_nThings, 2u);
}

TEST(ArrayProperties, ResetsEmptyTheArrayOrFillTheItemNames)
{
    CShelf shelf;
    const CArrayProperty& items = ArrayOf("Items");
    items.Resize(&shelf, 4);
    items.SetToDefault(&shelf);  // a value array keeps its storage
    EXPECT_EQ(shelf.m_nItems, 0u);
    // Still twice the 4 elements from before the reset, so refilling needs no new allocation.
    EXPECT_EQ(shelf.m_nItemCapacity, 8u);

    Things().Resize(&shelf, 3);
    Things().SetToDefault(&shelf);  // an object array deletes its objects
    EXPECT_EQ(shelf.m_nThings, 0u);
    EXPECT_EQ(shelf.m_nThingCapacity, 0u);
    EXPECT_EQ(shelf.m_pThings, nullptr);

    ArrayOf("By Slot").SetToDefault(&shelf);
    // With item names, the default is one element per name, not an empty array.
    EXPECT_EQ(shelf.m_nBySlot, 3u);
}

// ---- binary form --------------------------------------------------------------------------------------

TEST(ArrayProperties, BinaryFormsRoundTripAndRefuseImpossibleCounts)
{
    CShelf shelf;
    // Fills "By Slot" with its three elements, which the assignment to index 1 below relies on.
    shelf.ResetToDefaults();
    for (std::int32_t value : {3, 1, 4})
        *static_cast<std::int32_t*>(ArrayOf("Numbers").AppendElement(&shelf)) = value;
    *static_cast<CObject**>(ArrayOf("Items").AppendElement(&shelf)) = new CShelfItem;
    shelf.m_pBySlot[1] = 9;
    Things().Resize(&shelf, 2);
    shelf.m_pThings[1].m_nSize = 42;

    const std::string binary = WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { shelf.WriteBinary(stream); });
    CShelf back;
    ASSERT_TRUE(ReadFromMemory(binary, StreamMode::File, [&](CObjectFileStream& stream) { return back.ReadBinary(stream); }));
    EXPECT_TRUE(back.IsEqualTo(shelf));
    EXPECT_EQ(NumbersOf(back), (std::vector<std::int32_t>{3, 1, 4}));
    EXPECT_EQ(back.m_pBySlot[1], 9);
    // Checked directly because object arrays always compare equal, so IsEqualTo above would not
    // notice a lost or wrong item.
    EXPECT_EQ(back.m_pThings[1].m_nSize, 42);

    // Each buffer starts with a 32-bit little-endian count. The lengths are given explicitly
    // because the data contains zero bytes, at which a plain C string would end. The first case
    // claims 2147483647 integers but has room for two; the last names a real class that does not
    // derive from CShelfItem.
    struct Case {
        const char*  property;
        std::string  bytes;
    } const cases[] = {
        {"Numbers", std::string("\xFF\xFF\xFF\x7F", 4) + std::string(8, '\0')},            // far more than the bytes
        {"Things", std::string("\x03\0\0\0", 4) + std::string(20, '\0')},                    // 3 objects need 24 bytes
        {"By Slot", std::string("\x01\0\0\0\x04\0\0\0Toes\0\0\0\0", 16)},                   // a name the slots lack
        {"Items", std::string("\x01\0\0\0\x06\0\0\0CShelf", 14)},                           // not an item
    };
    for (const Case& c : cases) {
        CShelf target;
        const CProperty& property = *CShelf::GetStaticClassInfo()->FindProperty(c.property);
        CMemoryStream stream(c.bytes);
        EXPECT_FALSE(property.ReadBinary(&target, stream)) << c.property;
    }
}

// ---- network form -------------------------------------------------------------------------------------

TEST(ArrayProperty, NetworkSendsOnlyWhatDiffersFromTheBaseline)
{
    const CArrayProperty& numbers = ArrayOf("Numbers");
    CShelf baseline, current, receiver;
    for (std::int32_t value : {10, 20, 30})
        *static_cast<std::int32_t*>(numbers.AppendElement(&baseline)) = value;
    numbers.CopyValue(&current, &baseline, numbers);
    // The receiver must hold the baseline too, since a difference only makes sense on top of the
    // array it was taken against.
    numbers.CopyValue(&receiver, &baseline, numbers);
    current.m_pNumbers[1] = 21;

    // Same count, three element bits and one element of 7 bits (0 to 100): 11 bits.
    CMessageBlock diff;
    numbers.WriteToMessage(&current, &baseline, diff);
    // The size is in bytes: 1 + 3 + 7 = 11 bits round up to 2.
    EXPECT_EQ(diff.GetSize(), 2u);
    numbers.ReadFromMessage(&receiver, diff);
    EXPECT_EQ(NumbersOf(receiver), (std::vector<std::int32_t>{10, 21, 30}));

    // A longer array sends its count; the new elements go without a bit.
    *static_cast<std::int32_t*>(numbers.AppendElement(&current)) = 40;
    // The baseline still has three elements with 20 in the middle, so 21 is sent again along with
    // the new count and the 40.
    CMessageBlock longer;
    numbers.WriteToMessage(&current, &baseline, longer);
    numbers.ReadFromMessage(&receiver, longer);
    EXPECT_EQ(NumbersOf(receiver), (std::vector<std::int32_t>{10, 21, 30, 40}));

    // Without a baseline everything travels; a count that no message could describe is refused.
    CShelf fresh;
    CMessageBlock whole;
    numbers.WriteToMessage(&current, nullptr, whole);
    numbers.ReadFromMessage(&fresh, whole);
    EXPECT_TRUE(numbers.IsEqual(&fresh, &current, numbers));
    CMessageBlock huge;
    // Builds the message by hand: false says that the count differs from the baseline, so a 32-bit
    // count follows.
    huge.WriteBool(false);
    huge.WriteU32(3000000000u);
    // Clears what earlier message boxes left behind, so the caption checked below can only come
    // from this read. The refusal ends the process, and CatchProcessExit turns that exit into a
    // value so that the test can go on.
    ResetMessageBoxRecord();
    EXPECT_TRUE(CatchProcessExit([&] { numbers.ReadFromMessage(&fresh, huge); }).has_value());
    EXPECT_EQ(LastMessageBox().caption, "\"RuvaZuzur Explanation\" - Improperly formatted network message");
}

TEST(StringWrappedInAnObject, CarriesOneStringAndDescribesItself)
{
    CStringWrappedInAnObject wrapped;
    wrapped.m_String = "Hello";
    CStr description;
    wrapped.GetDescription(description, nullptr);
    EXPECT_STREQ(description.GetCString(), "Hello");
    EXPECT_NE(WriteText(wrapped).find("\tString=Hello\r\n"), std::string::npos);
    // The class derives directly from CObject, with no class in between.
    EXPECT_EQ(CStringWrappedInAnObject::GetStaticClassInfo()->GetParent(), CObject::GetStaticClassInfo());
}

}  // namespace
