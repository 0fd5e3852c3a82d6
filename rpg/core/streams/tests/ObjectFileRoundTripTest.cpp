// Whole object graphs through files and streams: a text object file that uses every kind of
// property loads and saves byte for byte; objects that refer to each other survive saved-game
// streams in text and binary form; the network form against a baseline rebuilds the object.

#include "rpg/core/arrays/EnumNameTable.h"
#include "rpg/core/objects/classes/ClassInfo.h"
#include "rpg/core/objects/links/ObjectHolder.h"
#include "rpg/core/objects/resources/ObjectComment.h"
#include "rpg/core/properties/arrays/ObjectArrayProperty.h"
#include "rpg/core/properties/references/ObjectPointerProperty.h"
#include "rpg/core/properties/references/ObjectReferenceProperty.h"
#include "rpg/core/properties/values/BoolProperty.h"
#include "rpg/core/properties/values/EnumProperty.h"
#include "rpg/core/properties/values/FlagsProperty.h"
#include "rpg/core/properties/values/FloatProperty.h"
#include "rpg/core/properties/values/IntProperty.h"
#include "rpg/core/properties/values/StringProperty.h"
#include "rpg/core/streams/TextObjectReader.h"
#include "rpg/core/streams/TextObjectWriter.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/core/tests/TempFolder.h"
#include "rpg/core/text/LocalizedText.h"
#include "rpg/session/net/messages/MessageBlock.h"
#include "rpg/world/parts/LayerPart.h"

#include "platform/win32/system/processes/Process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace {

// Derives from CLayerPart because a CObjectHolder accepts no other kind of content; the end of the
// holder test shows what happens to another class.
class CTripPiece : public CLayerPart {
    DECLARE_CLASS_INFO(CTripPiece)
public:
    ~CTripPiece() override { DestroyOwnFields(); }
    CStr m_name;
    int  m_nSize = 0;
};

// Holder and pieces are owned through their properties. The partner is a plain reference, so two
// records can refer to each other without either freeing the other.
class CTripRecord : public CObject {
    DECLARE_CLASS_INFO(CTripRecord)
public:
    ~CTripRecord() override { DestroyOwnFields(); }
    int            m_nCount = 0;
    std::uint32_t  m_nKind = 0;
    float          m_Weight = 0;
    double         m_Precise = 0;
    std::uint8_t   m_bMagic = 0;
    std::uint32_t  m_nBits = 0;
    std::uint32_t  m_nFlags = 0;
    CStr           m_notes;
    CLocalizedText m_title;
    CObject*       m_pHolder = nullptr;
    // One block of m_nPieces objects laid end to end, not an array of pointers, so m_pPieces[1] is
    // itself a piece.
    CTripPiece*    m_pPieces = nullptr;
    std::uint32_t  m_nPieces = 0;
    CObject*       m_pPartner = nullptr;
};

// A chain of nodes, each owning the next.
class CTripNode : public CObject {
    DECLARE_CLASS_INFO(CTripNode)
public:
    ~CTripNode() override { DestroyOwnFields(); }
    CObject* m_pNext = nullptr;
};

// The first number is a bit position, not a mask: A is bit 0 and C is bit 2, so the text A,C
// stands for 1 + 4 = 5. The row with a null name ends the table; its 0 alone could not, since A
// has 0 too.
const SEnumNameRow kFlagNames[] = {{0, "A", nullptr}, {1, "B", nullptr}, {2, "C", nullptr}, {0, nullptr, nullptr}};
CEnumNameTable g_flagNames(kFlagNames);

}  // namespace

IMPLEMENT_CLASS_INFO(CTripPiece, CLayerPart, 1.0f)
void CTripPiece::RegisterProperties(CClassInfo& info)
{
    // Only the piece's own lines are written: the inherited layer-part properties get no name.
    for (std::uint32_t i = 0; i < info.GetPropertyCount(); ++i) info.GetProperty(i)->SetName("");
    // Added after the loop, so Name and Size keep their names while the properties already in info
    // lose theirs. Added before it, they would lose their names as well.
    info.AddProperty(new CStringProperty("Name", MemberOffset(&CTripPiece::m_name), sizeof(CStr), 1, nullptr, nullptr));
    info.AddProperty(new CIntProperty("Size", MemberOffset(&CTripPiece::m_nSize), sizeof(int), 0, 10, nullptr, 0, 100));
}

IMPLEMENT_CLASS_INFO(CTripRecord, CObject, 1.0f)
void CTripRecord::RegisterProperties(CClassInfo& info)
{
    using C = CTripRecord;
    info.AddProperty(new CIntProperty("Count", MemberOffset(&C::m_nCount), 4, 1, 0, nullptr, 0, 1000));
    auto* kind = new CEnumProperty("Kind", MemberOffset(&C::m_nKind), 4, 0, 0, nullptr, 0, 15);
    kind->AddValueName(1, "Sword");
    kind->AddValueName(2, "Shield");
    info.AddProperty(kind);
    // The default 1.5 differs from the member's initial 0, so a record that was constructed but
    // not reset is not in its default state.
    info.AddProperty(new CFloatProperty("Weight", MemberOffset(&C::m_Weight), 4, 0, 1.5f, nullptr, 0.0f, 100.0f));
    info.AddProperty(new CDoubleProperty("Precise", MemberOffset(&C::m_Precise), 8, 0, 0.0, nullptr, 0.0, 0.0));
    info.AddProperty(new CBoolProperty("Magic", MemberOffset(&C::m_bMagic), 1, 0, false, nullptr));
    // The mask covers two bits. Glowing=1 sets both, so m_nBits becomes 0x30 and not 1.
    info.AddProperty(new CBitFlagProperty("Glowing", MemberOffset(&C::m_nBits), 4, 0, 0x30, false, nullptr));
    info.AddProperty(new CFlagsProperty("Flags", MemberOffset(&C::m_nFlags), 4, 0, &g_flagNames, nullptr, nullptr));
    info.AddProperty(new CStringProperty("Notes", MemberOffset(&C::m_notes), sizeof(CStr), 0, nullptr, nullptr));
    info.AddProperty(CStringProperty::CStringPropertyLocalized("Title", MemberOffset(&C::m_title),
                                                               sizeof(CLocalizedText), 0, nullptr, nullptr));
    info.AddProperty(new CObjectPointerProperty("Holder", MemberOffset(&C::m_pHolder), sizeof(CObject*), 0,
                                                CObjectHolder::GetStaticClassInfo(), nullptr, nullptr));
    // The size spans the pointer and the 4-byte count behind it, so the two members must stay next
    // to each other in this order.
    info.AddProperty(new CObjectArrayProperty("Pieces", MemberOffset(&C::m_nPieces), sizeof(CTripPiece*) + 4,
                                              MemberOffset(&C::m_pPieces), CTripPiece::GetStaticClassInfo(), 0,
                                              nullptr));
    // Saved as the partner's id where the stream has ids. In file mode it is written empty and
    // reads back as null.
    info.AddProperty(new CObjectReferenceProperty("Partner", MemberOffset(&C::m_pPartner), sizeof(CObject*), 0,
                                                  CTripRecord::GetStaticClassInfo(), nullptr));
}

IMPLEMENT_CLASS_INFO(CTripNode, CObject, 1.0f)
void CTripNode::RegisterProperties(CClassInfo& info)
{
    info.AddProperty(new CObjectPointerProperty("Next", MemberOffset(&CTripNode::m_pNext), sizeof(CObject*), 0,
                                                CTripNode::GetStaticClassInfo(), nullptr, nullptr));
}

namespace {

// Every kind of property, a comment, a nested holder with its own nested object, an array of
// objects and a multi-line string; as the writer writes it in file mode.
const char kRecordFile[] =
    "CTripRecord\r\n"
    "{\r\n"
    "\tDynamic Properties=1\r\n"
    "\t{\r\n"
    "\t\tComment=The first record\r\n"
    "\t}\r\n"
    "\tCount=12\r\n"
    "\tKind=Sword\r\n"
    "\tWeight=2.5\r\n"
    "\tPrecise=0.125\r\n"
    "\tMagic=1\r\n"
    "\tGlowing=1\r\n"
    "\tFlags=A,C\r\n"
    "\tNotes=multi-line\r\n"
    "\t{\r\n"
    "First line\n"
    "Second line\r\n"
    "\t}\r\n"
    "\tTitle=Hello there\r\n"
    "\tHolder=CObjectHolder\r\n"
    "\t{\r\n"
    "\t\tObject=CTripPiece\r\n"
    "\t\t{\r\n"
    "\t\t\tName=Held\r\n"
    "\t\t\tSize=3\r\n"
    "\t\t}\r\n"
    "\t}\r\n"
    "\tPieces=Array\r\n"
    "\t{\r\n"
    "\t\tArray Count=2\r\n"
    "\t\tArray Item=CTripPiece\r\n"
    "\t\t{\r\n"
    "\t\t\tName=One\r\n"
    "\t\t\tSize=1\r\n"
    "\t\t}\r\n"
    "\t\tArray Item=CTripPiece\r\n"
    "\t\t{\r\n"
    "\t\t\tName=Two\r\n"
    "\t\t\tSize=2\r\n"
    "\t\t}\r\n"
    "\t}\r\n"
    "\tPartner=\r\n"
    "}\r\n";

class ObjectFileRoundTrip : public TempFolderTest {
protected:
    // Sets the file's time two days back and returns the time read back from disk, because the
    // file system may store it more coarsely than the clock gives it. An exact comparison with the
    // requested time could fail.
    static std::filesystem::file_time_type Age(const std::filesystem::path& path)
    {
        std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(48));
        return std::filesystem::last_write_time(path);
    }
};

TEST_F(ObjectFileRoundTrip, AFileOfEveryKindLoadsAndSavesByteForByte)
{
    Put("Record.txt", kRecordFile);
    CObject* object = LoadObjectFromFile("Record.txt", 0, false, nullptr);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->IsKindOf(CTripRecord::GetStaticClassInfo()));
    const auto& record = static_cast<const CTripRecord&>(*object);
    EXPECT_EQ(record.m_nCount, 12);
    EXPECT_EQ(record.m_nKind, 1u);
    EXPECT_EQ(record.m_Weight, 2.5f);
    EXPECT_EQ(record.m_Precise, 0.125);
    EXPECT_EQ(record.m_bMagic, 1);
    EXPECT_EQ(record.m_nBits, 0x30u);
    EXPECT_EQ(record.m_nFlags, 5u);
    // The break inside the block stays a single line feed, and the CR LF before the closing brace
    // ends the block without being part of the string.
    EXPECT_STREQ(record.m_notes.GetCString(), "First line\nSecond line");
    EXPECT_STREQ(record.m_title.GetKey().GetCString(), "Hello there");
    ASSERT_NE(FindObjectComment(*object), nullptr);
    EXPECT_STREQ(FindObjectComment(*object)->GetCString(), "The first record");
    ASSERT_NE(record.m_pHolder, nullptr);
    const CObject* held = static_cast<CObjectHolder*>(record.m_pHolder)->GetObject();
    ASSERT_NE(held, nullptr);
    EXPECT_STREQ(static_cast<const CTripPiece*>(held)->m_name.GetCString(), "Held");
    ASSERT_EQ(record.m_nPieces, 2u);
    EXPECT_EQ(record.m_pPieces[1].m_nSize, 2);

    ASSERT_TRUE(SaveObjectToFile(*object, "Copy.txt", 0));
    EXPECT_EQ(Get("Copy.txt"), kRecordFile);

    // Saving, or loading with write-back, leaves the unchanged file as it was.
    const auto aged = Age("Record.txt");
    // A write would stamp the current time, 48 hours after the aged one, so an equal time shows
    // that neither call rewrote the file.
    ASSERT_TRUE(SaveObjectToFile(*object, "Record.txt", 0));
    delete LoadObjectFromFile("Record.txt", 0, true, nullptr);
    EXPECT_EQ(std::filesystem::last_write_time("Record.txt"), aged);
    delete object;
}

TEST(ObjectHolders, HoldLayerPartsAndCollectionsHoldHolders)
{
    CObjectHolder empty;
    empty.ResetToDefaults();
    EXPECT_EQ(WriteText(empty), "CObjectHolder\r\n{\r\n\tObject=\r\n}\r\n");

    const std::string collectionText =
        "CObjectCollection\r\n{\r\n\tNum Objects=Array\r\n\t{\r\n\t\tArray Count=2\r\n"
        "\t\tArray Item=CObjectHolder\r\n\t\t{\r\n\t\t\tObject=CTripPiece\r\n\t\t\t{\r\n"
        "\t\t\t\tName=First\r\n\t\t\t\tSize=10\r\n\t\t\t}\r\n\t\t}\r\n"
        "\t\tArray Item=CObjectHolder\r\n\t\t{\r\n\t\t\tObject=\r\n\t\t}\r\n\t}\r\n}\r\n";
    CObjectCollection collection;
    ASSERT_TRUE(LoadText(collection, collectionText));
    ASSERT_EQ(collection.GetCount(), 2u);
    ASSERT_NE(collection.GetHolder(0)->GetObject(), nullptr);
    EXPECT_STREQ(static_cast<CTripPiece*>(collection.GetHolder(0)->GetObject())->m_name.GetCString(), "First");
    // The second holder counts as an element although it holds nothing: an empty Object line reads
    // as null and the holder is kept.
    EXPECT_EQ(collection.GetHolder(1)->GetObject(), nullptr);
    EXPECT_EQ(WriteText(collection), collectionText);

    // Only layer parts may be held.
    CObjectHolder holder;
    // CTripRecord derives from CObject directly, so the load ends the process with code -1 instead
    // of returning false. CatchProcessExit turns that exit into a value the test can compare,
    // which is why the result of LoadText is not looked at.
    auto code = CatchProcessExit([&] { LoadText(holder, "CObjectHolder\r\n{\r\nObject=CTripRecord\r\n{\r\n}\r\n}\r\n"); });
    EXPECT_EQ(code, std::optional<UINT>(static_cast<UINT>(-1)));
}

TEST_F(ObjectFileRoundTrip, AStringWithABraceLineOrTheBlockWordRoundTrips)
{
    // These strings look like part of the file format or sit at its edges: a brace on its own line
    // could end the block too early, multi-line in either case is the word that announces a block,
    // and a break at the start or end could be lost.
    for (const char* notes : {"above\n}\nbelow", "multi-line", "MULTI-LINE", "\nstarts empty", "ends with a break\n"}) {
        CTripRecord record;
        record.ResetToDefaults();
        record.m_notes = notes;
        CTripRecord copy;
        ASSERT_TRUE(LoadText(copy, WriteText(record))) << notes;
        EXPECT_STREQ(copy.m_notes.GetCString(), notes);
        EXPECT_EQ(copy.m_nCount, 0) << notes;  // nothing after the string was taken into it
    }
}

// Writes a pair of records that refer to each other, in `order`, and reads them back in the same
// order into new records; answers whether the reads succeeded.
bool RoundTripPair(bool binary, bool secondFirst, CTripRecord& firstCopy, CTripRecord& secondCopy)
{
    CTripRecord first, second;
    first.ResetToDefaults();
    second.ResetToDefaults();
    first.m_nCount = 1;
    second.m_nCount = 2;
    first.m_pPartner = &second;
    second.m_pPartner = &first;
    CTripRecord* written[2] = {&first, &second};
    CTripRecord* read[2] = {&firstCopy, &secondCopy};
    // Both arrays are swapped together, so the object written at a position is read back at the
    // same one, and firstCopy receives the record with count 1 in either order.
    if (secondFirst) {
        std::swap(written[0], written[1]);
        std::swap(read[0], read[1]);
    }
    // The first record written refers to one the stream has not written yet, the second to one
    // already written, so a single pair covers both directions.
    const std::string bytes = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        for (CTripRecord* record : written) binary ? record->WriteBinary(stream) : record->WriteText(stream, true);
    });
    first.m_pPartner = second.m_pPartner = nullptr;  // references are not owned
    return ReadFromMemory(bytes, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        bool ok = true;
        for (CTripRecord* record : read) ok = ok && (binary ? record->ReadBinary(stream) : record->LoadFromStream(stream));
        return ok;
    });
}

TEST(ObjectStreamRoundTrip, ObjectsThatReferToEachOtherSurviveSavedGameStreams)
{
    for (bool binary : {false, true}) {
        for (bool secondFirst : {false, true}) {
            CTripRecord first, second;
            ASSERT_TRUE(RoundTripPair(binary, secondFirst, first, second)) << binary << secondFirst;
            EXPECT_EQ(first.m_nCount, 1);
            EXPECT_EQ(second.m_nCount, 2);
            // The pointers must lead to the new copies and not to the originals, which are gone by
            // now.
            EXPECT_EQ(first.m_pPartner, &second) << binary << secondFirst;
            EXPECT_EQ(second.m_pPartner, &first) << binary << secondFirst;
            first.m_pPartner = second.m_pPartner = nullptr;
        }
    }
}

TEST(ObjectStreamRoundTrip, ReferencesReadAsNullInFileMode)
{
    CTripRecord first, second;
    first.ResetToDefaults();
    // second is not written, and file mode gives objects no ids, so the text has nothing that
    // could lead back to it.
    first.m_pPartner = &second;
    const std::string text = WriteText(first);
    first.m_pPartner = nullptr;
    CTripRecord copy;
    ASSERT_TRUE(LoadText(copy, text));
    EXPECT_EQ(copy.m_pPartner, nullptr);
}

TEST(ObjectStreamRoundTrip, TheNetworkFormAgainstABaselineRebuildsTheObject)
{
    // The constructor takes a char pointer, hence the cast; the literal must still not be written
    // to. The 1 taken off is the terminating zero, which is not part of the file.
    CFileBuf file(const_cast<char*>(kRecordFile), static_cast<int>(sizeof kRecordFile - 1), false);
    CObject* original = LoadObjectFromBuffer(file, 0, nullptr);
    ASSERT_NE(original, nullptr);
    CObject* baseline = original->Clone(0, 0);
    auto& record = static_cast<CTripRecord&>(*original);
    record.m_nCount = 700;
    record.m_notes = "Changed";
    // Changes an object two levels down, inside the holder. The clone must have its own holder and
    // piece, or baseline would change as well and the difference would disappear.
    static_cast<CTripPiece*>(static_cast<CObjectHolder*>(record.m_pHolder)->GetObject())->m_nSize = 99;

    CMessageBlock message;
    original->WriteToMessage(message, baseline);
    // The message holds differences, so it has to be applied to an object in the baseline's state.
    CObject* received = baseline->Clone(0, 0);
    received->ReadFromMessage(message);
    EXPECT_TRUE(received->IsEqualTo(*original));
    EXPECT_FALSE(received->IsEqualTo(*baseline));

    // Unchanged properties cost one bit each: of the thirteen only Count (10 bits for 0..1000),
    // Notes (8 bytes) and Holder were sent.
    CMessageBlock unchanged;
    baseline->WriteToMessage(unchanged, baseline);
    // Thirteen flag bits round up to 2 bytes.
    EXPECT_EQ(unchanged.GetSize(), 2u);
    delete received;
    delete baseline;
    delete original;
}

TEST(ObjectStreamRoundTrip, DeepNestingFailsInsteadOfOverflowing)
{
    // Builds text without indentation, which the reader does not need. nested(2) opens the root
    // and two Next bodies, so the second loop closes depth + 1 = 3 braces.
    const auto nested = [](int depth) {
        std::string text = "CTripNode\r\n{\r\n";
        for (int i = 0; i < depth; ++i) text += "Next=CTripNode\r\n{\r\n";
        for (int i = 0; i <= depth; ++i) text += "}\r\n";
        return text;
    };
    // Counts the nodes below the root, so a root without a Next has length 0. The cast holds
    // because Next is registered for CTripNode.
    const auto chainLength = [](const CTripNode& node) {
        int length = 0;
        for (const CObject* next = node.m_pNext; next; next = static_cast<const CTripNode*>(next)->m_pNext) ++length;
        return length;
    };
    // The bodies beyond the limit are passed over; what lies after them is read as usual.
    for (int depth : {CObject::kMaxReadNesting - 1, CObject::kMaxReadNesting, 20 * CObject::kMaxReadNesting}) {
        CTripNode node;
        // Loading succeeds even past the limit. With a limit of L, the depths L - 1, L and 20 L
        // give chains of L - 1, L and L nodes: the level at the limit is still read and the one
        // below it is not.
        EXPECT_TRUE(LoadText(node, nested(depth))) << depth;
        EXPECT_EQ(chainLength(node), std::min(depth, CObject::kMaxReadNesting)) << depth;
    }
}

}  // namespace
