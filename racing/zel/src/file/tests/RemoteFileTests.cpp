/*
 * Runs the remote file client against a RemoteTestServer on loopback, through streams, the
 * low-level function table and console prints, then compares what the client got with what the
 * server recorded. A test fills the server's file map first, calls Start, and then installs the
 * client with the server's port. Where a test joins the server's thread, the client disconnects
 * first, because that thread keeps serving until the connection closes or its bounds are reached.
 * The captured console shows which output stayed local.
 */
#include "racing/zel/src/file/LocalDevice.h"
#include "racing/zel/src/file/RemoteFile.h"
#include "racing/zel/src/file/Stream.h"

#include "RemoteTestServer.h"

#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/processes/Process.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/memory/MemoryAllocator.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

class RemoteTest : public ::testing::Test {
protected:
    void SetUp() override { SetConsoleCapture(&console); }
    void TearDown() override
    {
        // TearDown runs before the members are destroyed, so the client has let go of its
        // connection before the server's destructor joins the serving thread.
        coreRemoteShutdown();
        SetConsoleCapture(nullptr);
    }
    std::vector<std::uint32_t> ReadSizes()
    {
        // Keeps the read requests (code 8) in order of arrival; the sizes are the bytes asked for,
        // not the bytes delivered.
        std::vector<std::uint32_t> sizes;
        for (auto& r : server.Requests())
            if (r.code == 8)
                sizes.push_back(r.count);
        return sizes;
    }
    RemoteTestServer server;
    std::string      console;
};

TEST_F(RemoteTest, ReadsInPiecesOf4096AndPrintsTheConsole)
{
    std::string content(10000, '\0');
    // The values step by 7 and wrap at 256, so data shifted by fewer than 256 bytes would not
    // compare equal.
    for (std::size_t i = 0; i < content.size(); ++i)
        content[i] = static_cast<char>(i * 7);
    server.files["data\\big.bin"] = content;
    server.Start();
    coreRemoteInstall("127.0.0.1", server.Port());

    Stream* s = Stream::Open("data\\big.bin", true);
    ASSERT_NE(s, nullptr);
    std::string read(10000, '\0');
    EXPECT_EQ(s->Read(read.data(), 10000), 10000);
    EXPECT_EQ(read, content);
    s->Close();
    // One read of 10000 becomes two full pieces, 8192 bytes, and a request for the 1808 left.
    EXPECT_EQ(ReadSizes(), (std::vector<std::uint32_t>{4096, 4096, 1808}));

    Stream* w = Stream::Create("out.txt");
    ASSERT_NE(w, nullptr);
    w->Printf("written remotely");
    w->Close();
    coreDisplayf("to the server");
    EXPECT_EQ(Stream::Open("missing", true), nullptr);
    coreRemoteShutdown();   // closes the connection, so the server's thread ends
    server.Wait();
    // The server's file map has no lock; it is read here because Wait has joined the thread that
    // wrote it.
    EXPECT_EQ(server.files["out.txt"], "written remotely");
    EXPECT_EQ(console, "");   // nothing went to the local console
}

TEST_F(RemoteTest, HelloAndPrintsReachTheServer)
{
    server.Start();
    coreRemoteInstall("127.0.0.1", server.Port());
    coreWarningf("careful");
    coreRemoteShutdown();
    server.Wait();
    const auto requests = server.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests[0].code, 0u);
    const auto prints = server.Prints();
    ASSERT_EQ(prints.size(), 2u);
    EXPECT_EQ(prints[0], "coreRemoteInstall: Hello, world!\n");
    // The colour codes and the newline are already in the text that arrives, since the server
    // stores a print as it came.
    EXPECT_EQ(prints[1], "\x1b[33mWarning: careful\x1b[0m\n");
}

TEST_F(RemoteTest, AZeroReadEndsTheReadWithWhatCame)
{
    server.files["f"] = std::string(9000, 'z');
    server.Start(RemoteTestServer::Misbehave::ZeroOnSecondRead);
    coreRemoteInstall("127.0.0.1", server.Port());
    const int handle = fiGetLowLevelFunctions().Open("f", true);
    std::string buffer(9000, '\0');
    // The first piece brings 4096 bytes and the second answers 0, so the call returns the 4096 it
    // has rather than -1.
    EXPECT_EQ(fiGetLowLevelFunctions().Read(handle, buffer.data(), 9000), 4096);
}

// A server that answers a read badly: the read fails within the time-out (checked against a
// bound far above it), the connection is closed, so later requests fail without reaching the
// server, and the console is local again.
TEST_F(RemoteTest, ABadReplyFailsTheReadAndClosesTheConnection)
{
    using Misbehave = RemoteTestServer::Misbehave;
    for (Misbehave misbehave : {Misbehave::HugeReadLength, Misbehave::CloseOnRead, Misbehave::StallOnRead,
                                Misbehave::TrickleOnRead}) {
        SCOPED_TRACE(static_cast<int>(misbehave));
        // A server takes one connection, so each misbehaviour gets its own.
        RemoteTestServer bad;
        bad.files["f"] = "abc";
        bad.Start(misbehave);
        // A trickled reply brings a byte about every 50 ms, well inside 300 ms, so the limit has
        // to cover the whole reply: its 16 header bytes alone take about 800 ms.
        coreRemoteSetTimeout(300);
        coreRemoteInstall("127.0.0.1", bad.Port());
        const int handle = fiGetLowLevelFunctions().Open("f", true);
        ASSERT_GE(handle, 0);
        // Drops what opening printed, so the searches below see just the failed read and the
        // warning.
        console.clear();
        char buffer[16];
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(fiGetLowLevelFunctions().Read(handle, buffer, 3), -1);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(RemoteTestServer::kMisbehaveSeconds / 2));
        EXPECT_EQ(fiGetLowLevelFunctions().Close(handle), -1);
        coreWarningf("after");
        EXPECT_NE(console.find("connection to the file server closed."), std::string::npos) << console;
        EXPECT_NE(console.find("after"), std::string::npos);
        bad.Wait();
        const auto requests = bad.Requests();
        ASSERT_FALSE(requests.empty());
        EXPECT_EQ(requests.back().code, 8u);   // the close never reached the server
        coreRemoteShutdown();
        // The time-out outlives the connection, so the default is put back for later tests.
        coreRemoteSetTimeout(kRemoteTimeoutMs);
    }
}

TEST_F(RemoteTest, AClaimedSizeBeyondTheFileTakesNoMoreMemoryThanTheFile)
{
    server.files["f"] = "abc";
    server.Start(RemoteTestServer::Misbehave::HugeSize);
    coreRemoteInstall("127.0.0.1", server.Port());
    Stream* remote = Stream::Open("f", true);
    ASSERT_NE(remote, nullptr);
    EXPECT_EQ(remote->Size(), 0x7FFFFFFF);
    // A heap far smaller than the claim: taking the claimed size from it would be fatal.
    constexpr std::size_t kHeapSize = 1 << 20;
    struct alignas(16) Region {
        std::uint8_t bytes[kHeapSize];
    };
    // Declared before the heap that works inside it, so it is destroyed after it.
    auto region = std::make_unique<Region>();
    memMemoryAllocator heap;
    heap.Init(region->bytes, kHeapSize, true, false);
    memMemoryAllocator::SetCurrent(&heap);
    Stream* memory = nullptr;
    EXPECT_FALSE(CatchProcessExit([&] { memory = Stream::PreLoad(remote); }).has_value()) << console;
    memMemoryAllocator::SetCurrent(nullptr);
    ASSERT_NE(memory, nullptr);
    // The size is the 3 bytes that arrived, not the size claimed.
    EXPECT_EQ(memory->Size(), 3);
    char text[4] = {};
    EXPECT_EQ(memory->Read(text, 3), 3);
    EXPECT_STREQ(text, "abc");
    memory->Close();
}

TEST_F(RemoteTest, UnknownHostsAndRefusedConnectionsAreFatal)
{
    // A failed connection ends the process with code 1, which CatchProcessExit hands back as a
    // value.
    EXPECT_EQ(CatchProcessExit([] { RequestConnection("server", kRemotePort); }), 1u);
    EXPECT_NE(console.find("GetAddress - gethostbyname failed."), std::string::npos);
    console.clear();
    EXPECT_EQ(CatchProcessExit([] { RequestConnection("10.1.2.3", kRemotePort); }), 1u);   // refused by policy
    EXPECT_NE(console.find("connect failed."), std::string::npos);
    ShutdownWinSock();
    ShutdownWinSock();
    server.Start();   // let the listening server finish: connect once and leave
    SOCKET s = RequestConnection("127.0.0.1", server.Port());
    EXPECT_NE(s, INVALID_SOCKET);
}

} // namespace
