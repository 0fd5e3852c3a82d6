/*
 * Checks how an object stream numbers the objects it writes, lists the referenced ones at the end,
 * and turns ids back into pointers when it reads. In saved-game mode ids follow the order of
 * writing, and an object loaded later fills the fields that waited for its id; file mode has
 * neither ids nor references. The tests write to a string in memory, in some cases patch words in
 * it, and read it back. A field that waits for an object must outlive the read or be withdrawn
 * first.
 */
#include "rpg/core/streams/ObjectFileStream.h"
#include "rpg/core/streams/ReferenceTable.h"
#include "rpg/core/tests/ObjectStreamHelpers.h"
#include "rpg/core/tests/ObjectTestClasses.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

// Copies the bytes because a string offset need not be aligned for a 32-bit read. offset + 4 must
// not pass the end of bytes.
std::uint32_t WordAt(const std::string& bytes, std::size_t offset)
{
    std::uint32_t word = 0;
    std::memcpy(&word, bytes.data() + offset, 4);
    return word;
}

void PutWord(std::string& bytes, std::size_t offset, std::uint32_t word) { std::memcpy(&bytes[offset], &word, 4); }

TEST(ReferenceTable, BinaryStreamsCarryIdsAndAPatchedReferenceList)
{
    CTestShape first, second;
    first.ResetToDefaults();
    second.ResetToDefaults();
    const std::string bytes = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        // second is referenced before it is written, yet it gets id 2: ids follow the order of
        // writing, while the list follows the order of first reference and therefore reads 2, 1.
        stream.GetReferenceTable().AddReferencedObject(&second);
        first.WriteBinary(stream);
        second.WriteBinary(stream);
        stream.GetReferenceTable().AddReferencedObject(&first);
        stream.GetReferenceTable().AddReferencedObject(&second);  // listed once
    });
    // tag, list position, id 1, version, "Dynamic Properties" count, Width, Height; then the second
    // object without the list position.
    EXPECT_EQ(std::bit_cast<float>(WordAt(bytes, 0)), 27.0f);
    const std::uint32_t list = WordAt(bytes, 4);
    // The first object takes 7 words, 28 bytes, and the second 6 words, 24 bytes, so the list
    // starts at 52. That is not known until both are written, so the word at offset 4 is filled in
    // afterwards.
    EXPECT_EQ(list, 28u + 24u);
    EXPECT_EQ(WordAt(bytes, 8), 1u);
    EXPECT_EQ(std::bit_cast<float>(WordAt(bytes, 12)), CTestShape::GetStaticClassInfo()->GetVersion());
    EXPECT_EQ(WordAt(bytes, 28 + 4), 2u);
    ASSERT_EQ(bytes.size(), list + 16u);
    EXPECT_EQ(WordAt(bytes, list), 0x12345678u);
    EXPECT_EQ(WordAt(bytes, list + 4), 2u);
    EXPECT_EQ(WordAt(bytes, list + 8), 2u);  // in the order of the first reference
    EXPECT_EQ(WordAt(bytes, list + 12), 1u);

    CTestShape readFirst, readSecond;
    CObject* toFirst = reinterpret_cast<CObject*>(&readSecond);  // stale values are overwritten
    CObject* toSecond = nullptr;
    CObject* toNobody = &readFirst;
    // References that expect another class read as null, at once or pending.
    CObject* firstAsBox = &readFirst;
    CObject* secondAsCircle = &readFirst;
    CObject* secondAsShape = nullptr;
    EXPECT_TRUE(ReadFromMemory(bytes, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        CReferenceTable& table = stream.GetReferenceTable();
        const bool read = readFirst.ReadBinary(stream);
        table.ResolveReference(2, &toSecond);   // not loaded yet: pending
        table.ResolveReference(1, &toFirst);    // loaded: at once
        EXPECT_EQ(toFirst, &readFirst);
        EXPECT_EQ(toSecond, nullptr);
        table.ResolveReference(77, &toNobody);
        // Object 1 is a CTestShape and not a CTestBox, so the result is null although the id is
        // known.
        table.ResolveReference(1, &firstAsBox, CTestBox::GetStaticClassInfo());
        table.ResolveReference(2, &secondAsCircle, CTestCircle::GetStaticClassInfo());
        table.ResolveReference(2, &secondAsShape, CTestShape::GetStaticClassInfo());
        EXPECT_EQ(firstAsBox, nullptr);
        EXPECT_TRUE(table.HasReadList());
        // Reading the second object makes id 2 known and fills the waiting fields whose expected
        // class fits; secondAsCircle ends as null.
        return read && readSecond.ReadBinary(stream);
    }));
    EXPECT_EQ(toSecond, &readSecond);
    EXPECT_EQ(toNobody, nullptr);
    EXPECT_EQ(secondAsCircle, nullptr);
    EXPECT_EQ(secondAsShape, &readSecond);
}

TEST(ReferenceTable, TextReferencesToUnsavedObjectsAreFlagged)
{
    CTestShape saved, unsaved;
    saved.ResetToDefaults();
    const std::string text = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        saved.WriteText(stream, true);
        stream.GetReferenceTable().AddReferencedObject(&unsaved);
        stream.GetReferenceTable().AddReferencedObject(&saved);
        stream.GetReferenceTable().AddReferencedObject(nullptr);
    });
    const std::size_t list = text.find("Referenced Objects");
    EXPECT_EQ(text.substr(list), "Referenced Objects\r\n{\r\n\t2\r\n\t0x00000002\r\n"
                                 "\tError=/\\is referenced but not saved in this file/\\\r\n\t0x00000001\r\n}\r\n");

    // Only ids in the list register, so the second id (not listed) reads back as nothing.
    std::string renumbered = text;
    // The search text and its replacement are both 20 characters long. The match is the object's
    // own id line, so the list still names 1 and 2 while the object now calls itself 5.
    renumbered.replace(renumbered.find("Object ID=0x00000001"), 20, "Object ID=0x00000005");
    CTestShape copy;
    CObject* reference = &copy;
    EXPECT_TRUE(ReadFromMemory(renumbered, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        const bool read = copy.LoadFromStream(stream);
        stream.GetReferenceTable().ResolveReference(5, &reference);
        return read;
    }));
    EXPECT_EQ(reference, nullptr);
}

TEST(ReferenceTable, FileModeHasNoIdsAndNoReferences)
{
    CTestShape shape;
    shape.ResetToDefaults();
    const std::string text = WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) {
        shape.WriteText(stream, true);
        stream.GetReferenceTable().AddReferencedObject(&shape);
    });
    EXPECT_EQ(text.find("Object ID"), std::string::npos);
    EXPECT_EQ(text.find("Referenced"), std::string::npos);

    const std::string binary = WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { shape.WriteBinary(stream); });
    EXPECT_EQ(binary.size(), 4u * 5u);  // tag, version, the count of dynamic values, Width, Height

    CObject* reference = &shape;
    EXPECT_TRUE(ReadFromMemory(binary, StreamMode::File, [&](CObjectFileStream& stream) {
        // In file mode both calls are accepted, but ids are not kept: the registered object is not
        // found again and the field becomes null.
        stream.GetReferenceTable().RegisterLoadedObject(1, &shape);
        stream.GetReferenceTable().ResolveReference(1, &reference);
        return shape.ReadBinary(stream);
    }));
    EXPECT_EQ(reference, nullptr);
}

TEST(ReferenceTable, BinaryTagsAndVersionsMustMatch)
{
    CTestShape shape;
    shape.ResetToDefaults();
    const std::string good = WriteToMemory(StreamMode::File, [&](CObjectFileStream& stream) { shape.WriteBinary(stream); });
    const auto readsBack = [&](const std::string& bytes, StreamMode mode = StreamMode::File) {
        CTestShape copy;
        return ReadFromMemory(bytes, mode, [&](CObjectFileStream& stream) { return copy.ReadBinary(stream); });
    };
    EXPECT_TRUE(readsBack(good));

    std::string otherVersion = good;
    // In file mode the version follows the tag directly, at offset 4; in saved-game mode the list
    // position and the id stand between them.
    PutWord(otherVersion, 4, std::bit_cast<std::uint32_t>(CTestShape::GetStaticClassInfo()->GetVersion() + 1.0f));
    EXPECT_FALSE(readsBack(otherVersion));

    std::string oldTag = good;
    PutWord(oldTag, 0, std::bit_cast<std::uint32_t>(26.0f));
    EXPECT_FALSE(readsBack(oldTag));

    // Tag 24 carries one more word, which is skipped before the tag check fails.
    std::string withExtra = good;
    PutWord(withExtra, 0, std::bit_cast<std::uint32_t>(24.0f));
    withExtra.insert(4, "\x01\x02\x03\x04", 4);
    EXPECT_FALSE(readsBack(withExtra));

    // Ten bytes end in the middle of the third word, after a valid tag and version.
    EXPECT_FALSE(readsBack(good.substr(0, 10)));
    EXPECT_FALSE(readsBack(""));
}

TEST(ReferenceTable, ABinaryListThatDoesNotFitIsIgnored)
{
    CTestShape shape;
    shape.ResetToDefaults();
    std::string bytes = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) { shape.WriteBinary(stream); });
    const std::uint32_t list = WordAt(bytes, 4);
    // The first round keeps the position and breaks the count: 0x40000000 ids of 4 bytes are 2^32
    // bytes, which is 0 in 32-bit arithmetic. The second puts the position itself far past the
    // end, where adding 16 also wraps to 0. A bounds check has to catch both.
    for (std::uint32_t position : {list, 0xFFFFFFF0u}) {
        std::string damaged = bytes;
        PutWord(damaged, 4, position);
        if (position == list) PutWord(damaged, list + 4, 0x40000000u);  // a count beyond the file
        CTestShape copy;
        CObject* reference = nullptr;
        EXPECT_TRUE(ReadFromMemory(damaged, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
            const bool read = copy.ReadBinary(stream);
            EXPECT_FALSE(stream.GetReferenceTable().HasReadList());
            stream.GetReferenceTable().ResolveReference(1, &reference);
            return read;
        }));
        EXPECT_EQ(reference, &copy);  // without a list, every id registers
    }
}

TEST(ReferenceTable, FinishRunsOnce)
{
    CObjectFileStream stream;
    EXPECT_FALSE(stream.FinishReferences());
    stream.OpenOnBuffer(new CFileBuf, kOpenCreate | kOpenWrite, false);
    EXPECT_TRUE(stream.IsSavedGameMode());
    // The first call on the open stream completes the references, and the second finds nothing
    // left to do. Close still succeeds afterwards, and a closed stream answers false like one that
    // was not opened yet.
    EXPECT_TRUE(stream.FinishReferences());
    EXPECT_FALSE(stream.FinishReferences());
    EXPECT_TRUE(stream.Close());
    EXPECT_FALSE(stream.FinishReferences());
}

TEST(ReferenceTable, PendingFieldsInFreedOrMovedMemoryAreForgottenOrMoved)
{
    CTestShape target;
    target.ResetToDefaults();
    const std::string bytes = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        target.WriteBinary(stream);
        stream.GetReferenceTable().AddReferencedObject(&target);
    });

    CTestShape readTarget;
    struct SHolder {
        CObject* m_pReference;
    };
    auto* freed = new SHolder{nullptr};
    auto* before = new SHolder{nullptr};
    auto* after = new SHolder{nullptr};
    EXPECT_TRUE(ReadFromMemory(bytes, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        CReferenceTable& table = stream.GetReferenceTable();
        // No object is loaded yet, so the three fields wait and the table holds their addresses.
        table.ResolveReference(1, &freed->m_pReference);
        table.ResolveReference(1, &before->m_pReference);
        table.ResolveReference(5, &after->m_pReference);  // replaced by the moved field
        // Must come before the delete; otherwise loading id 1 would write into freed memory.
        // ForgetBlock and MoveBlock are static and take just addresses and a size, so they can be
        // called without a stream at hand.
        CReferenceTable::ForgetBlock(freed, sizeof *freed);
        delete freed;
        // The waiting field moves to the same offset in after and replaces the one waiting there
        // for id 5. before is no longer written to, so it stays null.
        CReferenceTable::MoveBlock(before, sizeof *before, after);
        return readTarget.ReadBinary(stream);
    }));
    EXPECT_EQ(before->m_pReference, nullptr);
    EXPECT_EQ(after->m_pReference, &readTarget);
    delete before;
    delete after;
}

TEST(ReferenceTable, AnObjectFreedDuringTheReadNoLongerResolves)
{
    CTestShape first, second;
    first.ResetToDefaults();
    second.ResetToDefaults();
    const std::string bytes = WriteToMemory(StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        first.WriteBinary(stream);
        second.WriteBinary(stream);
        stream.GetReferenceTable().AddReferencedObject(&first);
    });
    CObject* reference = nullptr;
    EXPECT_TRUE(ReadFromMemory(bytes, StreamMode::SavedGame, [&](CObjectFileStream& stream) {
        CTestShape* temporary = new CTestShape;
        const bool read = temporary->ReadBinary(stream);
        // Destroying the object takes it out of the table; otherwise reference would be pointed at
        // freed memory.
        delete temporary;
        stream.GetReferenceTable().ResolveReference(1, &reference);
        CTestShape survivor;
        // survivor has id 2, so reading it does not fill the field that asks for id 1.
        return read && survivor.ReadBinary(stream);
    }));
    EXPECT_EQ(reference, nullptr);
}

}  // namespace
