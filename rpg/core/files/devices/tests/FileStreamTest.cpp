/*
 * Drives CFileStream over three kinds of device (disk files, memory buffers and a test device that
 * offers byte operations only) and compares results with exact bytes, lines, positions and counts.
 * The fixture's helpers put a text behind one of these devices and collect its lines or its whole
 * contents, so that one table of cases can be run by every route. Later tests cover counted
 * strings, compressed files, whole-file helpers and the pseudo paths that name a device in memory.
 * The last three tests use CFileBuf without a stream, to pin down its growth, its bounds and who
 * owns its block.
 */
#include "rpg/core/files/devices/FileBuf.h"
#include "rpg/core/files/devices/FileDevice.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/files/devices/MemoryDevicePath.h"
#include "rpg/core/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// A device over a text that reads only through the byte operations, as archive member devices do.
class CTextDevice : public CFileDevice {
public:
    // ReadLine is not overridden here, so lines come from the base class algorithm, built on the
    // operations below.
    explicit CTextDevice(std::string text) : m_text(std::move(text)) {}
    int Read(void* buffer, int count) override
    {
        // The rest is negative when the position lies past the end: with 10 bytes of text and
        // position 100 it is -90, and the test below turns that into 0 bytes read.
        const int n = std::min(count, static_cast<int>(m_text.size()) - m_nPosition);
        if (n <= 0) return 0;
        std::memcpy(buffer, m_text.data() + m_nPosition, static_cast<size_t>(n));
        m_nPosition += n;
        return n;
    }
    // Takes any position without a check, because Read copes with one past the end.
    bool Seek(int position) override { m_nPosition = position; return true; }
    int  Tell() override { return m_nPosition; }
    int  GetSize() override { return static_cast<int>(m_text.size()); }

private:
    std::string m_text;
    int         m_nPosition = 0;
};

// The three Lines helpers differ only in the device behind the stream, so a difference in their
// results comes from the device's line reader.
class FileStreamTest : public TempFolderTest {
protected:
    // Every line of a text, read through the disk device or through a memory buffer.
    static std::vector<std::string> LinesOnDisk(const std::string& text)
    {
        Put("lines.txt", text);
        CFileStream stream;
        EXPECT_TRUE(stream.Open("lines.txt", kOpenRead));
        return ReadAll(stream);
    }
    static std::vector<std::string> LinesByChunks(const std::string& text)
    {
        CFileStream stream;
        // Nothing here deletes the device after Attach: from then on it belongs to the stream.
        stream.Attach(new CTextDevice(text), kOpenRead);
        return ReadAll(stream);
    }
    static std::vector<std::string> LinesInMemory(const std::string& text)
    {
        CFileStream stream;
        stream.Attach(Buffer(text), kOpenRead);
        return ReadAll(stream);
    }
    static std::vector<std::string> ReadAll(CFileStream& stream)
    {
        std::vector<std::string> lines;
        CStr line;
        while (stream.ReadLine(line)) lines.emplace_back(line.GetCString());
        // Asks once more after the end: a finished stream must keep answering false and not give
        // an extra empty line.
        EXPECT_FALSE(stream.ReadLine(line));
        return lines;
    }
    // A memory buffer holding a copy of the text.
    static CFileBuf* Buffer(const std::string& text)
    {
        CFileBuf* buffer = new CFileBuf;
        buffer->Write(text.data(), static_cast<int>(text.size()));
        // Writing leaves the position behind the last byte, so without this step a reader would
        // start at the end and find nothing.
        buffer->Seek(0);
        return buffer;
    }
    // Reads the whole device from the start wherever the position was, and leaves the position at
    // the end. A test that goes on reading has to seek first.
    static std::string Contents(CFileStream& stream)
    {
        std::string bytes(static_cast<size_t>(stream.GetSize()), '\0');
        stream.Seek(0);
        stream.Read(bytes.data(), static_cast<int>(bytes.size()));
        return bytes;
    }
};

using Lines = std::vector<std::string>;

// The two expected columns differ on purpose. For CR LF LF the disk device gives no empty line
// between "a" and "b", while the memory device gives one; LF CR differs in the same way. Code that
// depends on blank lines can therefore see different lines for the same bytes, and a change to
// either reader must keep its own column.
TEST_F(FileStreamTest, LineEndsOfBothDevices)
{
    struct Case { const char* name; std::string text; Lines onDisk; Lines inMemory; };
    // 300 characters need four chunks of 79 bytes (three hold 237), so the reader has to join the
    // pieces into one line.
    const std::string longLine(300, 'x');
    const std::string nearChunkEnd(78, 'y'); // CR at the end of the first 79-byte chunk
    // The zero byte case passes its length of 6, since a plain literal would stop at the zero; the
    // line then compares as "a" because it is read back as a C string. A last line without an end
    // still counts, but an end at the very end of the text adds no empty line.
    const Case cases[] = {
        {"crlf", "a\r\nb", {"a", "b"}, {"a", "b"}},
        {"crlf lf", "a\r\n\nb", {"a", "b"}, {"a", "", "b"}},
        {"lf lf", "a\n\nb", {"a", "", "b"}, {"a", "", "b"}},
        {"cr only", "a\rb\r", {"a", "b"}, {"a", "b"}},
        {"cr cr", "a\r\rb\r\r\nc", {"a", "", "b", "c"}, {"a", "", "b", "", "c"}},
        {"lf cr", "a\n\rb", {"a", "b"}, {"a", "", "b"}},
        {"zero byte", std::string("a\0b\r\nc", 6), {"a", "c"}, {"a", "c"}},
        {"no last end", "x\ny", {"x", "y"}, {"x", "y"}},
        {"empty", "", {}, {}},
        {"long", longLine + "\r\nz", {longLine, "z"}, {longLine, "z"}},
        {"split pair", nearChunkEnd + "\r\nnext", {nearChunkEnd, "next"}, {nearChunkEnd, "next"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinesOnDisk(c.text), c.onDisk);
        // The byte-only device is held to the disk column: both must split lines alike, whatever
        // read-ahead the disk device does.
        EXPECT_EQ(LinesByChunks(c.text), c.onDisk);
        EXPECT_EQ(LinesInMemory(c.text), c.inMemory);
    }
}

// The memory device looks for line ends sixteen bytes at a time: a line end at every place in
// and around those blocks, and lines that reach the last bytes of the buffer.
TEST_F(FileStreamTest, MemoryLineEndsAtEveryOffset)
{
    // Lengths 0 to 40 put the first line end before, on and after the block borders at 16 and 32.
    for (int length = 0; length <= 40; ++length) {
        SCOPED_TRACE(length);
        const std::string first(static_cast<size_t>(length), 'x');
        // The leading "z" keeps the last line from being empty at length 0. An empty last line
        // without an end would not be returned, and the expected pair would not hold.
        const std::string last = "z" + std::string(static_cast<size_t>(length), 'y');
        EXPECT_EQ(LinesInMemory(first + "\r\n" + last), (Lines{first, last}));
        EXPECT_EQ(LinesInMemory(first + "\n" + last + "\r\n"), (Lines{first, last}));
        EXPECT_EQ(LinesInMemory(first + "\r" + last + "\r"), (Lines{first, last}));
    }
}

// The memory device fills the caller's line buffer in place when it has room: a short line after
// a long one, copies of earlier lines that still share the buffer, and a 16-bit buffer, which
// must come back as an 8-bit line.
TEST_F(FileStreamTest, MemoryLinesFillTheLineBufferSafely)
{
    const std::string longLine(40, 'x');
    const Lines lines = {longLine, "ab", std::string(17, 'y'), "c", "", longLine + "z"};
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    CFileStream stream;
    stream.Attach(Buffer(text), kOpenRead);

    CStr line(u'\u0416', 50);  // a 16-bit buffer with room for every line
    ASSERT_TRUE(line.IsWide());
    Lines read;
    // Copies are kept after reads 2, 4 and 6. If ReadLine wrote into a buffer that a copy still
    // shares, the kept line would change with the next read.
    std::vector<CStr> kept;  // every other line, sharing the buffer that the next read is given
    while (stream.ReadLine(line)) {
        EXPECT_FALSE(line.IsWide());
        read.emplace_back(line.GetCString());
        if (read.size() % 2 == 0) kept.push_back(line);
    }
    EXPECT_EQ(read, lines);
    // Kept copy i came from read 2i + 2, which is index 2i + 1 in the list: copy 2 must still
    // equal lines[5].
    for (size_t i = 0; i < kept.size(); ++i) EXPECT_STREQ(kept[i].GetCString(), lines[2 * i + 1].c_str()) << i;
}

TEST_F(FileStreamTest, LineHelpers)
{
    CFileStream stream;
    stream.Attach(Buffer("  \t\r\n\r\nkey = value\r\n0123456789\r\n"), kOpenRead);
    CStr line;
    EXPECT_TRUE(stream.ReadNonBlankLine(line));
    EXPECT_STREQ(line.GetCString(), "key = value");
    // The blank lines that were skipped count too: one of spaces and a tab, one empty, then the
    // line returned.
    EXPECT_EQ(stream.GetLineCount(), 3);
    char small[10];
    EXPECT_FALSE(stream.ReadLineInto(small, sizeof small)); // 10 characters need 11 bytes
    char exact[11];
    // The refused call has still consumed its line. Going back 12 bytes, 10 digits plus CR LF,
    // lands on the "0" again.
    stream.Seek(stream.GetPosition() - 12);
    EXPECT_TRUE(stream.ReadLineInto(exact, sizeof exact));
    EXPECT_STREQ(exact, "0123456789");
}

TEST_F(FileStreamTest, IndentationIsWrittenAtLineEnds)
{
    CFileStream stream;
    stream.Attach(new CFileBuf, kOpenWrite);
    stream.WriteLine("Object");
    stream.WriteLine("{");
    stream.Indent();
    stream.Indent();
    stream.WriteLine("a = 1");
    stream.Unindent();
    stream.WriteLine(CStr("}"));
    // The tab at the very end shows that a line end is followed at once by the indentation of the
    // next line, before any text for it exists. The brace has one tab, not two, because Unindent
    // ran before it was written.
    EXPECT_EQ(Contents(stream), "Object\r\n{\r\n\t\ta = 1\r\n\t}\r\n\t");
    EXPECT_EQ(stream.GetLineCount(), 4);

    CFileStream flat;
    flat.Attach(new CFileBuf, kOpenWrite);
    // Once indentation is disabled, a later Indent leaves no trace in the output.
    flat.DisableIndent();
    flat.Indent();
    flat.WriteLine("x");
    EXPECT_EQ(Contents(flat), "x\r\n");
}

TEST_F(FileStreamTest, WideTextIsWrittenAsItsEscape)
{
    CFileStream stream;
    stream.Attach(new CFileBuf, kOpenWrite);
    stream.WriteLine(CStr(u"A\u25BC", 2));
    // Each 16-bit unit is written as hex with its low byte first: 0x0041 gives 4100 and 0x25BC
    // gives BC25.
    EXPECT_EQ(Contents(stream), "UNICODE-HEX<4100BC25>\r\n");
}

TEST_F(FileStreamTest, ValuesAreLittleEndian)
{
    CFileStream stream;
    stream.Attach(new CFileBuf, kOpenWrite | kOpenRead);
    stream.WriteByte(0xAB).WriteDword(0x01020304).WriteQword(0x1122334455667788ull);
    EXPECT_EQ(Contents(stream), std::string("\xAB\x04\x03\x02\x01\x88\x77\x66\x55\x44\x33\x22\x11", 13));

    // Contents left the position at the end, behind all 13 bytes (1 + 4 + 8).
    stream.Seek(0);
    const int smallReads = stream.GetSmallReadCount();
    std::uint8_t byte = 0;
    std::uint32_t dword = 0;
    std::uint64_t qword = 0;
    EXPECT_TRUE(stream.ReadByte(byte));
    EXPECT_TRUE(stream.ReadDword(dword));
    EXPECT_TRUE(stream.ReadQword(qword));
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(dword, 0x01020304u);
    EXPECT_EQ(qword, 0x1122334455667788ull);
    EXPECT_FALSE(stream.ReadDword(dword)); // nothing left: the value stays
    EXPECT_EQ(dword, 0x01020304u);
    // Three reads succeed and the refused one counts as well, which makes four.
    EXPECT_EQ(stream.GetSmallReadCount() - smallReads, 4); // every value read counts
}

TEST_F(FileStreamTest, CountedStrings)
{
    CFileStream stream;
    stream.Attach(new CFileBuf, kOpenWrite | kOpenRead);
    stream.WriteCountedString("hello");
    stream.WriteCountedString("");
    stream.Seek(0);

    char* block = nullptr;
    EXPECT_TRUE(stream.ReadCountedString(block));
    EXPECT_STREQ(block, "hello");
    // The pointer from the first read goes in again and is replaced by the new block, so one
    // delete[] after the last read is enough.
    EXPECT_TRUE(stream.ReadCountedString(block));
    EXPECT_STREQ(block, "");
    delete[] block;

    stream.Seek(0);
    // Exactly five characters and the closing zero; the attempt with a size of 5 below fails for
    // want of that zero.
    char buffer[6];
    EXPECT_TRUE(stream.ReadCountedStringInto(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "hello");
    stream.Seek(0);
    EXPECT_FALSE(stream.ReadCountedStringInto(buffer, 5)); // does not fit the caller's buffer
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(stream.GetPosition(), 4);
}

TEST_F(FileStreamTest, LyingCountedStringLengthsAreRefused)
{
    CFileStream stream;
    stream.Attach(new CFileBuf, kOpenWrite | kOpenRead);
    // Taken as a signed number this length is -16, so a check that only compares it with a maximum
    // as an int would let it through.
    stream.WriteDword(0xFFFFFFF0u); // a length far beyond the three bytes behind it
    stream.Write("abc", 3);

    stream.Seek(0);
    char buffer[64] = "untouched";
    EXPECT_FALSE(stream.ReadCountedStringInto(buffer, sizeof buffer));
    EXPECT_EQ(errno, ERANGE);
    EXPECT_EQ(stream.GetPosition(), 4); // only the length word is consumed
    EXPECT_STREQ(buffer, "untouched");

    stream.Seek(0);
    char* block = nullptr;
    EXPECT_FALSE(stream.ReadCountedString(block));
    // A refused length leaves the null pointer as it was, so there is no block to free.
    EXPECT_EQ(block, nullptr);
}

TEST_F(FileStreamTest, CompressedWriteIsStoredAtClose)
{
    std::string text;
    for (int i = 0; i < 200; ++i) text += "line " + std::to_string(i) + "\r\n";

    CFileStream writer;
    ASSERT_TRUE(writer.Open("save.bin", kOpenCreate | kOpenWrite | kOpenCompressed));
    writer.WriteText(text.c_str());
    EXPECT_FALSE(std::filesystem::exists("save.bin")); // untouched until Close
    EXPECT_TRUE(writer.Close());
    const std::string stored = Get("save.bin");
    // The header takes 9 bytes: the kind byte and two 4-byte sizes. A longer file proves that a
    // compressed stream follows it.
    ASSERT_GT(stored.size(), 9u);
    EXPECT_EQ(stored[0], 1);
    EXPECT_LT(stored.size(), text.size());

    CFileStream reader;
    ASSERT_TRUE(reader.Open("save.bin", kOpenRead | kOpenCompressed));
    EXPECT_EQ(Contents(reader), text);
}

TEST_F(FileStreamTest, CompressedReadOfAPlainFileReadsItFromTheStart)
{
    Put("plain.txt", "plain text");
    CFileStream reader;
    ASSERT_TRUE(reader.Open("plain.txt", kOpenRead | kOpenCompressed));
    // The first byte is not the block kind 1, so the file is taken as plain. Whatever was read to
    // find that out must be given back, or the text would lose its beginning.
    EXPECT_EQ(reader.GetPosition(), 0);
    EXPECT_EQ(Contents(reader), "plain text");
}

TEST_F(FileStreamTest, DamagedCompressedFileIsRefused)
{
    // Block kind 1, a compressed size of 3, an original size of 1 GiB, and no zlib stream.
    Put("bad.bin", std::string("\x01\x03\x00\x00\x00\x00\x00\x00\x40xyz", 12));
    CFileStream reader;
    // The damage shows when the file is opened, not at the first read, and the stream stays
    // closed.
    EXPECT_FALSE(reader.Open("bad.bin", kOpenRead | kOpenCompressed));
    EXPECT_FALSE(reader.IsOpen());
}

TEST_F(FileStreamTest, FailingCompressedWriteReportsFailure)
{
    CFileStream writer;
    // Opening succeeds although the folder is missing, because the disk is not touched before
    // Close. Callers of a compressed write learn of a failure only from the result of Close.
    ASSERT_TRUE(writer.Open("missing/folder/save.bin", kOpenCreate | kOpenWrite | kOpenCompressed));
    writer.WriteText("data");
    EXPECT_FALSE(writer.Close());

    CFileStream withFolders; // the same write may make its folders
    ASSERT_TRUE(withFolders.Open("missing/folder/save.bin", kOpenCreate | kOpenWrite | kOpenCompressed | kOpenMakeFolders));
    withFolders.WriteText("data");
    EXPECT_TRUE(withFolders.Close());
}

TEST_F(FileStreamTest, DiskFilesOpenForWriteUpdateAndAppend)
{
    CFileStream stream;
    ASSERT_TRUE(stream.Open("out.txt", kOpenCreate | kOpenWrite));
    stream.WriteText("hello world");
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(Get("out.txt"), "hello world");

    ASSERT_TRUE(stream.Open("out.txt", kOpenWrite | kOpenRead)); // update in place
    char word[6] = {};
    stream.Seek(6);
    EXPECT_EQ(stream.Read(word, 5), 5);
    EXPECT_STREQ(word, "world");
    stream.Seek(0);
    stream.WriteText("HELLO");
    // Cuts "HELLO world" after 8 bytes, which leaves "HELLO wo".
    EXPECT_TRUE(stream.SetSize(8));
    EXPECT_TRUE(stream.Close());
    EXPECT_EQ(Get("out.txt"), "HELLO wo");

    ASSERT_TRUE(stream.Open("out.txt", kOpenWrite | kOpenAppend));
    stream.WriteText("!");
    stream.Close();
    EXPECT_EQ(Get("out.txt"), "HELLO wo!");

    EXPECT_FALSE(stream.Open("absent.txt", kOpenWrite)); // update needs the file
    EXPECT_FALSE(stream.Open("", kOpenRead));
}

TEST_F(FileStreamTest, ClosedStreamAnswersNothing)
{
    CFileStream stream;
    char byte;
    EXPECT_EQ(stream.Read(&byte, 1), 0);
    EXPECT_EQ(stream.Write("x", 1), 0);
    // A closed stream has position -1 but size 0, so the position tells it from an open empty one.
    // Closing it again counts as success.
    EXPECT_EQ(stream.GetPosition(), -1);
    EXPECT_EQ(stream.GetSize(), 0);
    EXPECT_FALSE(stream.Seek(0));
    EXPECT_EQ(stream.MapBytes(1), nullptr);
    EXPECT_EQ(stream.DetachData(), nullptr);
    CStr line;
    EXPECT_FALSE(stream.ReadLine(line));
    EXPECT_TRUE(stream.Close());
}

TEST_F(FileStreamTest, WholeFileOperations)
{
    ASSERT_TRUE(WriteWholeFile("whole.bin", "0123456789", 10));
    char buffer[10];
    EXPECT_TRUE(ReadFileExact("whole.bin", buffer, 10));
    // The size has to match exactly: asking for 9 bytes of a 10-byte file fails instead of giving
    // the first 9.
    EXPECT_FALSE(ReadFileExact("whole.bin", buffer, 9));
    EXPECT_EQ(std::string(buffer, 10), "0123456789");

    CFileBuf* loaded = LoadFileIntoMemoryStream("whole.bin", kOpenRead);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetSize(), 10);
    // Capacity equals size, so the loader reserves just what the file needs.
    EXPECT_EQ(loaded->GetCapacity(), 10);
    delete loaded;
    EXPECT_EQ(LoadFileIntoMemoryStream("absent.bin", kOpenRead), nullptr);

    CFileStream inMemory;
    ASSERT_TRUE(inMemory.Open("whole.bin", kOpenRead | kOpenIntoMemory));
    EXPECT_NE(inMemory.MapBytes(4), nullptr);
    EXPECT_EQ(inMemory.GetMappedByteCount(), 4);

    std::vector<float> fractions;
    // The callback captures nothing and so can serve as a plain function pointer; it reaches the
    // vector through this static pointer instead.
    static std::vector<float>* s_fractions = nullptr;
    s_fractions = &fractions;
    ASSERT_TRUE(CopyPath("whole.bin", 0, "copy.bin", 0, [](float f) { s_fractions->push_back(f); }));
    EXPECT_EQ(Get("copy.bin"), "0123456789");
    EXPECT_EQ(fractions, (std::vector<float>{0.0f, 0.0f, 1.0f}));

    CFileStream a, b;
    ASSERT_TRUE(a.Open("whole.bin", kOpenRead));
    ASSERT_TRUE(b.Open("copy.bin", kOpenRead));
    EXPECT_TRUE(a.ContentEquals(b));
    // Same size, with only the last byte different, so the comparison cannot stop early or rely on
    // sizes.
    Put("other.bin", "0123456788");
    ASSERT_TRUE(b.Open("other.bin", kOpenRead));
    EXPECT_FALSE(a.ContentEquals(b));
}

TEST_F(FileStreamTest, CopyWithinMovesBytesDown)
{
    CFileStream stream;
    stream.Attach(Buffer("..........abcdef"), kOpenRead | kOpenWrite);
    // The arguments are target, source and count: six bytes from offset 10 go to offset 2, and the
    // source bytes stay where they are.
    EXPECT_TRUE(stream.CopyWithin(2, 10, 6));
    EXPECT_EQ(Contents(stream), "..abcdef..abcdef");
    EXPECT_FALSE(stream.CopyWithin(10, 2, 6)); // upwards is refused
    EXPECT_TRUE(stream.CopyWithin(3, 3, 6));
}

// A name stops working in three ways, each checked here: a stream opens it, it is released, or its
// device is destroyed.
TEST_F(FileStreamTest, PseudoPathsNameOnlyLiveDevices)
{
    CFileBuf* buffer = Buffer("in memory");
    CStr path;
    MakeDevicePath(buffer, path, "Levels/Town.kiv");
    EXPECT_EQ(std::strncmp(path.GetCString(), "~CFileBuf 0x", 12), 0);
    EXPECT_EQ(ParseDevicePath(path.GetCString()), buffer);

    CFileStream stream;
    ASSERT_TRUE(stream.Open(path.GetCString(), kOpenRead));
    EXPECT_EQ(Contents(stream), "in memory");
    CFileStream second; // the stream took the device: the name is used up
    EXPECT_FALSE(second.Open(path.GetCString(), kOpenRead));
    stream.Close();

    // An address in the text is not enough: a name that was never made for a live device gives
    // null rather than a pointer to whatever lies there.
    EXPECT_EQ(ParseDevicePath("~CFileBuf 0x12345678/forged"), nullptr);
    EXPECT_EQ(ParseDevicePath("~CFileBuf 0x1234"), nullptr);
    Put("~CFileBuf 0x1234", "a file after all"); // fewer than 8 digits: an ordinary name
    ASSERT_TRUE(second.Open("~CFileBuf 0x1234", kOpenRead));
    EXPECT_EQ(Contents(second), "a file after all");

    CFileBuf* unused = Buffer("never opened");
    MakeDevicePath(unused, path, "x");
    ReleaseDevicePath(path.GetCString());
    EXPECT_EQ(ParseDevicePath(path.GetCString()), nullptr);

    CFileBuf* destroyed = Buffer("gone");
    MakeDevicePath(destroyed, path, "y");
    // Destroying the device has to withdraw its name, or parsing the path would hand out a
    // dangling pointer.
    delete destroyed;
    EXPECT_EQ(ParseDevicePath(path.GetCString()), nullptr);
}

TEST_F(FileStreamTest, Crc32OfAWholeDevice)
{
    CFileBuf* buffer = Buffer("123456789");
    // 0xCBF43926 is the well-known check value of CRC-32 for these nine digits. The call leaves
    // the buffer with the caller, who deletes it.
    EXPECT_EQ(CFileDevice::ComputeCrc32(buffer), 0xCBF43926u);
    delete buffer;
}

TEST(FileBuf, GrowsByHalfItsCapacity)
{
    CFileBuf buffer;
    EXPECT_EQ(buffer.Write("0123456789", 10), 10);
    EXPECT_EQ(buffer.GetCapacity(), 10);
    EXPECT_EQ(buffer.GetSize(), 10);
    buffer.Write("x", 1);
    // The eleventh byte does not fit in 10, so the capacity grows to 10 + 5 = 15.
    EXPECT_EQ(buffer.GetCapacity(), 15);
    EXPECT_EQ(buffer.GetSize(), 11);
    // Truncate drops the data but keeps the memory for later writes.
    EXPECT_EQ(buffer.Truncate(), 0);
    EXPECT_EQ(buffer.GetSize(), 0);
    EXPECT_EQ(buffer.GetCapacity(), 15);
}

TEST(FileBuf, CallersBlockNeverGrowsOrOverflows)
{
    char block[8] = "abcdefg";
    // The buffer is told of 4 of the 8 bytes, so the "efg" behind them shows any write past its
    // end. The block is on the stack and must not be freed by the buffer.
    CFileBuf buffer(block, 4, false);
    buffer.Seek(2);
    EXPECT_EQ(buffer.Write("XYZ", 3), 2); // stops at the block's end
    EXPECT_STREQ(block, "abXYefg");
    EXPECT_EQ(buffer.GetCapacity(), 4);

    buffer.Seek(3);
    // Two bytes from position 3 would reach 5, past the 4 bytes of data; one byte just fits.
    EXPECT_EQ(buffer.MapBytes(2), nullptr); // would pass the data
    EXPECT_NE(buffer.MapBytes(1), nullptr);
    buffer.Seek(100);
    char out[4];
    EXPECT_EQ(buffer.Read(out, 4), 0);
    CStr line;
    EXPECT_FALSE(buffer.ReadLine(line));
}

TEST(FileBuf, ContentEqualsAndDetach)
{
    CFileBuf a, b;
    a.Write("same", 4);
    b.Write("same", 4);
    EXPECT_TRUE(a.ContentEquals(b));
    b.Write("!", 1);
    EXPECT_FALSE(a.ContentEquals(b));
    EXPECT_FALSE(a.ContentEquals(CFileBuf())); // no data

    // The block passes to the caller, who frees it with operator delete, and the buffer is left
    // empty.
    void* data = a.DetachData();
    EXPECT_EQ(std::memcmp(data, "same", 4), 0);
    EXPECT_EQ(a.GetSize(), 0);
    ::operator delete(data);

    CFileBuf copy;
    // Copies all five bytes of "same!" although the writes left the position of b at its end.
    EXPECT_EQ(copy.CopyFrom(b), 5);
    EXPECT_TRUE(copy.ContentEquals(b));
}

} // namespace
