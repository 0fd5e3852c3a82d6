/*
 * Checks how streams buffer, seek, preload and share their pool, mostly over a fake device whose
 * log shows which calls got past the buffer. The device has one file for the whole program, so the
 * fixture resets it before each test, and streams opened on it together share its bytes and
 * position. A test clears the call log between steps to look at one step alone. The last test uses
 * real files in a temporary folder instead.
 */
#include "racing/zel/src/file/LocalDevice.h"
#include "racing/zel/src/file/Stream.h"

#include "FakeDevice.h"

#include "platform/win32/system/output/Console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

class StreamTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        TheFakeFile() = FakeFile{};
        SetConsoleCapture(&console);
    }
    void TearDown() override { SetConsoleCapture(nullptr); }

    // Replaces the bytes but leaves the position and the call log, so a second file in one test
    // needs a fresh FakeFile first.
    Stream* OpenFake(const std::string& bytes)
    {
        TheFakeFile().bytes = bytes;
        return Stream::OpenOn("fake", &FakeDevice(), true);
    }
    std::vector<std::string>& Calls() { return TheFakeFile().calls; }

    std::string console;
};

TEST_F(StreamTest, ShortFileReadsWhatThereIsThenNothing)
{
    Stream* s = OpenFake("abcd");
    char buffer[10];
    EXPECT_EQ(s->Read(buffer, 10), 4);
    EXPECT_EQ(s->Read(buffer, 10), 0);
    EXPECT_EQ(s->Tell(), 4);
    s->Close();
}

TEST_F(StreamTest, LargeReadsBypassTheBuffer)
{
    Stream* s = OpenFake(std::string(10000, 'x'));
    std::vector<char> buffer(5000);
    EXPECT_EQ(s->Read(buffer.data(), 5000), 5000);
    // 5000 bytes do not fit the 4096-byte buffer, so they go to the caller in one device call.
    EXPECT_EQ(Calls(), std::vector<std::string>{"read 5000"});
    EXPECT_EQ(s->Read(buffer.data(), 10), 10);   // small reads fill the buffer
    EXPECT_EQ(Calls().back(), "read 4096");
    // The stream's place counts what the caller took, 5000 + 10, although the device has read on
    // to 9096.
    EXPECT_EQ(s->Tell(), 5010);
    s->Close();
}

TEST_F(StreamTest, LargeWritesGoStraightThroughSmallOnesWaitForAFlush)
{
    Stream* s = Stream::CreateOn("fake", &FakeDevice());
    std::string big(5000, 'b');
    EXPECT_EQ(s->Write(big.data(), 5000), 5000);
    EXPECT_EQ(Calls(), std::vector<std::string>{"write 5000"});
    Calls().clear();
    std::string small(100, 's');
    EXPECT_EQ(s->Write(small.data(), 100), 100);
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(s->Seek(0), 0);
    // The waiting bytes must be written before the device moves, or they would land at 0 instead
    // of after the 5000.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"write 100", "seek 0,0"}));
    s->Close();
    EXPECT_EQ(TheFakeFile().bytes, big + small);
}

TEST_F(StreamTest, WritesThatOverflowTheBufferFlushIt)
{
    Stream* s = Stream::CreateOn("fake", &FakeDevice());
    std::string chunk(3000, 'c');
    s->Write(chunk.data(), 3000);
    s->Write(chunk.data(), 3000);
    // The second write tops the buffer up with 1096 bytes and sends 4096; the other 1904 wait
    // until Close.
    EXPECT_EQ(Calls(), std::vector<std::string>{"write 4096"});
    s->Close();
    EXPECT_EQ(TheFakeFile().bytes.size(), 6000u);
}

TEST_F(StreamTest, SwitchingBetweenReadingAndWritingKeepsThePosition)
{
    Stream* s = OpenFake("0123456789");
    char c[3];
    // Filling the buffer takes all 10 bytes, so the device stands at 10 while the reader stands at
    // 3. The write below therefore needs a seek first.
    s->Read(c, 3);
    Calls().clear();
    s->Write("AB", 2);                 // the device goes back to where the reader stands
    EXPECT_EQ(Calls(), std::vector<std::string>{"seek 3,0"});
    Calls().clear();
    EXPECT_EQ(s->Getc(), '5');         // the written bytes are flushed before reading
    EXPECT_EQ(Calls().front(), "write 2");
    s->Close();
    EXPECT_EQ(TheFakeFile().bytes, "012AB56789");
}

TEST_F(StreamTest, GetsStopsAfterTheNewlineOrTheSize)
{
    Stream* s = OpenFake("first line\nsecond");
    char line[64];
    // Ten characters and the newline, which is kept in the line.
    EXPECT_EQ(s->Gets(line, sizeof line), 11);
    EXPECT_STREQ(line, "first line\n");
    // A size of 4 leaves room for 3 characters and the terminator; the next call goes on from
    // there.
    EXPECT_EQ(s->Gets(line, 4), 3);
    EXPECT_STREQ(line, "sec");
    EXPECT_EQ(s->Gets(line, sizeof line), 3);
    EXPECT_STREQ(line, "ond");
    // With a size of 1 there is room for the terminator alone, so the line is empty and nothing is
    // taken.
    EXPECT_EQ(s->Gets(line, 1), 0);
    EXPECT_STREQ(line, "");
    s->Close();
}

TEST_F(StreamTest, PrintfAndSizeWithoutASizeOperation)
{
    Stream* s = Stream::CreateOn("fake", &FakeDevice());
    EXPECT_EQ(s->Printf("%d-%s", 42, "x"), 4);
    // The 4 bytes are still in the buffer, and Size must count them without moving the stream's
    // position.
    EXPECT_EQ(s->Size(), 4);
    EXPECT_EQ(s->Tell(), 4);
    s->Close();
}

TEST_F(StreamTest, MemoryStreamsSeekByCursorAndSizeByBlock)
{
    char block[] = "memory block";
    Stream* s = Stream::OpenMemory(block, 12, false);
    // 12 is the length of the text without its terminator; offset 7 is where "block" starts.
    EXPECT_EQ(s->Size(), 12);
    EXPECT_EQ(s->Seek(7), 7);
    char word[6] = {};
    EXPECT_EQ(s->Read(word, 5), 5);
    EXPECT_STREQ(word, "block");
    EXPECT_EQ(s->Read(word, 5), 0);
    s->Close();
}

TEST_F(StreamTest, PreLoadGivesAnOwningMemoryStream)
{
    Stream* memory = Stream::PreLoad(OpenFake("preloaded"));
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->GetDevice(), &Stream::MemoryDevice());
    char text[16] = {};
    EXPECT_EQ(memory->Read(text, 16), 9);
    EXPECT_STREQ(text, "preloaded");
    memory->Close();   // frees the block (ASan would see a leak otherwise)
    EXPECT_EQ(Stream::PreLoad(nullptr), nullptr);

    // A file larger than the first block read: the block grows and keeps every byte.
    std::string large(300000, '\0');
    // The i / 256 term shifts the pattern by one every 256 bytes, so a piece copied to a wrong
    // multiple of 256 shows up. Byte 0 is 0, but byte 256 is 1.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 31 + i / 256);
    // The first preload left the position at the end of its file; without this reset the large one
    // would not be read from 0.
    TheFakeFile() = FakeFile{};
    memory = Stream::PreLoad(OpenFake(large));
    ASSERT_NE(memory, nullptr);
    std::string back(large.size(), '\0');
    EXPECT_EQ(memory->Read(back.data(), static_cast<int>(back.size())), static_cast<int>(large.size()));
    EXPECT_TRUE(back == large);
    memory->Close();
}

TEST_F(StreamTest, TheFortyNinthOpenFails)
{
    std::vector<Stream*> open;
    for (int i = 0; i < Stream::kPoolSize; ++i) {
        open.push_back(OpenFake("x"));
        ASSERT_NE(open.back(), nullptr);
    }
    EXPECT_EQ(OpenFake("x"), nullptr);
    // A failed open lists the streams in use, the last at index 47, along with the error.
    EXPECT_NE(console.find("47. HANDLE=7"), std::string::npos);
    EXPECT_NE(console.find("Error: Out of file handles."), std::string::npos);
    EXPECT_EQ(Stream::HighestIndexUsed(), Stream::kPoolSize - 1);
    // Gives the slots back; later tests open streams from the same pool.
    for (Stream* s : open)
        s->Close();
}

// The filter is a plain function that carries no state, so its switch is a global. Returning false
// refuses the open.
bool g_refuse = false;
bool Filter(const char*, bool) { return !g_refuse; }

TEST_F(StreamTest, OpenFilterCanRefuse)
{
    Stream::SetOpenFilter(Filter);
    g_refuse = true;
    EXPECT_EQ(OpenFake("x"), nullptr);
    g_refuse = false;
    Stream* s = OpenFake("x");
    EXPECT_NE(s, nullptr);
    s->Close();
    // The filter applies to streams opened after this test as well, so it must be removed.
    Stream::SetOpenFilter(nullptr);
}

TEST(LocalDevice, ReadsAndWritesRealFilesWithWindowsNames)
{
    namespace fs = std::filesystem;
    // The process id keeps runs at the same time out of each other's folder.
    const fs::path folder = fs::temp_directory_path() / ("zel_stream_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "Data");
    {
        // The unnamed stream is destroyed at the end of the statement, which flushes and closes
        // the file before it is opened below.
        std::ofstream(folder / "Data" / "Car.VEH") << "wheels 4";
    }
    const std::string windowsName = (folder / "data").string() + "\\car.veh";
    Stream* s = Stream::Open(windowsName.c_str(), true);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Size(), 8);
    char text[16] = {};
    s->Read(text, 16);
    EXPECT_STREQ(text, "wheels 4");
    s->Close();

    // "DATA" has to find the existing "Data" folder, not make a second one.
    const std::string created = (folder / "DATA").string() + "\\new.txt";
    Stream* w = Stream::Create(created.c_str());
    ASSERT_NE(w, nullptr);
    w->Printf("hello");
    w->Close();
    EXPECT_TRUE(fs::exists(folder / "Data" / "new.txt"));

    std::vector<std::string> names;
    // The callback is a plain function pointer, so the lambda captures nothing and gets the vector
    // through `user`.
    const int count = fiLocalDevice().FindFiles((folder / "data").string().c_str(),
        [](const char* name, int, void* user) { static_cast<std::vector<std::string>*>(user)->push_back(name); },
        &names);
    EXPECT_EQ(count, 4);   // ".", "..", and the two files
    EXPECT_EQ(Stream::Open((folder / "missing").string().c_str(), true), nullptr);
    fs::remove_all(folder);
}

} // namespace
