// The engine core from program entry to shut-down: the bootstrap heap, the game's fixed command
// line, the engine heap, an archive made by the zip tool, a tune file read through it and saved
// in binary, and a leak report with nothing in it.

#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/RemoteFile.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/file/ZipFile.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Window.h"
#include "racing/zel/src/memory/BootstrapHeap.h"
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/parse/FileIO.h"
#include "racing/zel/src/parse/Parser.h"
#include "racing/zel/src/startup/ArchiveMount.h"
#include "racing/zel/src/startup/EngineHeap.h"

#include "platform/direct3d9/Control.h"
#include "racing/zel/src/startup/ZelInit.h"

#include "platform/win32/system/output/Console.h"
#include "platform/win32/system/processes/Process.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The defaults differ from the values the archive's file holds, so a field that was not read shows
// up in the checks.
struct Car : parFileIO {
    int   gears = 5;
    float ratios[3] = {1, 1, 1};
    float grip = 0.5f;
    char  label[16] = "stock";

    void AddFields(datParser& p) override
    {
        p.AddField(parInt, "gears", &gears);
        p.AddField(parFloat, "ratios", ratios, 3);
        p.AddParser("tyres")->AddField(parFloat, "grip", &grip);
        // Hands over the array's size, which the char pointer alone doesn't carry.
        p.AddField(parString, "label", label)->capacity = sizeof label;
    }
    const char* GetClassName() const override { return "car"; }
};

// Overlapping matches count too, because the search resumes one character after each hit: "aa" is
// found twice in "aaa".
std::size_t Count(const std::string& text, const std::string& what)
{
    std::size_t n = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

// Runs in a scratch folder holding the archive as the fixed command line names it.
class StartToFinish : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps runs at the same time apart; the folder is removed first in case an
        // earlier process with that id left one.
        folder = fs::temp_directory_path() / ("zel_e2e_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder / "tune");
        fs::copy_file(fs::path(SUBSYSTEM_SOURCE_DIR) / "tests" / "data" / "assets.zip", folder / "assets_d.dat");
        saved = fs::current_path();
        // The tests use relative names, which now resolve inside the scratch folder.
        fs::current_path(folder);
        SetConsoleCapture(&console);
    }
    void TearDown() override
    {
        // The capture writes into a member of this fixture, so it must end before the fixture is
        // destroyed. The working directory is left before it is removed, since a directory in use
        // may refuse deletion.
        SetConsoleCapture(nullptr);
        fs::current_path(saved);
        fs::remove_all(folder);
    }
    fs::path    folder, saved;
    std::string console;
};

// The heaps nest: the bootstrap heap is started first and ended last, and the engine heap lives
// wholly within that span.
TEST_F(StartToFinish, BootToLeakReport)
{
    memStartBootstrapHeap();
    memSetFill(true);
    argParseString("vl2_demo.exe -path=. -archive=assets_d.dat");
    const char* archive = nullptr;
    ASSERT_TRUE(argGetString("archive", 0, &archive));
    EXPECT_STREQ(archive, "assets_d.dat");

    memCreateEngineHeap(".", 48, true, false, false);
    memMemoryAllocator* engine = memGetEngineHeap();
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(memMemoryAllocator::GetCurrent(), engine);
    // The width comes from the window argument being true; memCreateEngineHeap then asks for 640
    // by 480.
    EXPECT_EQ(gfxGetDisplayOptions().width, 640);
    // The path option "." comes back with a separator appended.
    EXPECT_STREQ(datAssetManager::GetBasePath(), ".\\");

    zipMountArchives();
    // The path is emptied only after a successful mount, so this also shows that the archive was
    // found; the function's result isn't looked at here.
    EXPECT_STREQ(datAssetManager::GetBasePath(), "");
    EXPECT_EQ(Stream::GetReadOnlyDevice(), &zipFile::GetDevice());

    {
        // The stored member, by either separator.
        Stream* readme = Stream::Open("data/readme.txt", true);
        ASSERT_NE(readme, nullptr);
        char text[32] = {};
        // Reads one byte less than the array holds, so that the zeroed last byte ends the text.
        readme->Read(text, sizeof text - 1);
        readme->Close();
        EXPECT_STREQ(text, "stored as is\n");
        // Different case and the other separator must find the same member.
        Stream* again = Stream::Open("DATA\\ReadMe.txt", true);
        ASSERT_NE(again, nullptr);
        again->Close();

        // The deflated tune file, with a nested block and one unknown field.
        auto* car = new ("e2e", 1) Car;
        // Cleared so that the count below covers the messages of this load alone.
        console.clear();
        ASSERT_TRUE(car->Load());
        // One report for the unknown field, and the values checked below show that reading went on
        // in spite of it.
        EXPECT_EQ(Count(console, "Unrecognized token"), 1u);
        EXPECT_NE(console.find("datParser::Read()- Unrecognized token 'mystery'"), std::string::npos);
        EXPECT_EQ(car->gears, 6);
        EXPECT_FLOAT_EQ(car->ratios[1], 2.25f);
        EXPECT_FLOAT_EQ(car->grip, 0.75f);
        EXPECT_STREQ(car->label, "sport");

        car->SetName("saved");
        ASSERT_TRUE(car->Save(true));
        // Starts from the defaults again (5 gears, not 6), so equality with car can only come from
        // the saved file.
        auto* reloaded = new ("e2e", 2) Car;
        reloaded->SetName("saved");
        {
            StreamLocalScope local;   // a real file, not an archive member
            ASSERT_TRUE(reloaded->Load());
        }
        EXPECT_EQ(reloaded->gears, car->gears);
        // Compared bit for bit, as a binary save must not round the floats.
        EXPECT_EQ(std::memcmp(reloaded->ratios, car->ratios, sizeof car->ratios), 0);
        EXPECT_EQ(reloaded->grip, car->grip);
        EXPECT_STREQ(reloaded->label, car->label);
        // Both objects were made while the engine heap was current and would count as leaks in the
        // report below.
        delete reloaded;
        delete car;
    }

    // The mounted archives were made in the engine heap as well, so they have to be closed before
    // leaks are counted.
    zipFile::CloseAll();
    console.clear();
    engine->ReportLeaks();
    EXPECT_NE(console.find("Bytes leaked: 0"), std::string::npos) << console;
    EXPECT_NE(console.find("Number of leaks: 0"), std::string::npos);

    memResetEngineHeap();
    // This test never begins the pipeline, so the reset's call to End is expected to complain.
    EXPECT_NE(console.find("PIPE.End called without PIPE.Begin!"), std::string::npos);
    memDestroyEngineHeap();
    EXPECT_EQ(gfxGetWindow(), nullptr);
    // zelInit made the asset manager before the engine heap became current, so it outlives that
    // heap and is released while the bootstrap heap still stands.
    zelShutdownAssets();
    argFreeAll();
    memSetFill(false);
    memEndBootstrapHeap();
    EXPECT_EQ(memMemoryAllocator::GetCurrent(), nullptr);
}

TEST_F(StartToFinish, OptionsOfTheEngineStartUp)
{
    argParseString("vl2 -flat -nowarnings -checkmemfast -frametime -path=data/x");
    zelInit("unused", false, false);
    EXPECT_NE(dynamic_cast<datAssetManagerFlat*>(datAssetManager::GetCurrent()), nullptr);
    // The option beats the "unused" argument, slashes become backslashes and a separator is
    // appended.
    EXPECT_STREQ(datAssetManager::GetBasePath(), "data\\x\\");
    EXPECT_EQ(coreGetOutputMask(), 10u);
    EXPECT_EQ(console.find("Checking enabled"), std::string::npos);   // a warning, and warnings are off
    EXPECT_TRUE(zelGetDisplaySwitches().frameTime);
    // Without this the second zelInit would keep the flat manager, as it makes one only when none
    // is current.
    zelShutdownAssets();
    argFreeAll();
    // The mask is global; left at 10 it would go on hiding warnings in whatever runs next.
    coreSetOutputMask(14);

    argParseString("vl2 -addext -rfs");
    // The failed host lookup ends the process with code 1, which CatchProcessExit turns into a
    // value. The asset manager is made before the connection is tried, so it exists afterwards;
    // flatDefault is true, yet addext decides its kind.
    EXPECT_EQ(CatchProcessExit([] { zelInit("base", true, false); }), 1u);
    EXPECT_NE(dynamic_cast<datAssetManagerExt*>(datAssetManager::GetCurrent()), nullptr);
    EXPECT_NE(console.find("GetAddress - gethostbyname failed."), std::string::npos);   // "server", no name server
    coreRemoteShutdown();
    zelShutdownAssets();
    argFreeAll();
}

// zelInit runs before the pipeline starts, so an asset manager is left to release, while the
// region and the engine heap were never made and need no destroying.
TEST_F(StartToFinish, GraphicsThatCannotStartAreFatal)
{
    d3dFailDirect3DCreate(true);
    EXPECT_EQ(CatchProcessExit([] { memCreateEngineHeap(".", 1, false, false, false); }), 1u);
    EXPECT_NE(console.find("Could not start graphics.  Please check that you're in 32bpp mode and you have a DX9-class "
                           "video driver."),
              std::string::npos);
    // The forced failure is a global switch and would break later tests that start graphics.
    d3dFailDirect3DCreate(false);
    zelShutdownAssets();
}

TEST_F(StartToFinish, FailedArchivesAreReportedAndSkipped)
{
    // The missing archive comes first, so the open below succeeds only if the loop carries on to
    // the second value.
    argParseString("vl2 -archive=missing.dat assets_d.dat -logopen");
    zipMountArchives();
    EXPECT_NE(console.find("Failed to load archive 'missing.dat'"), std::string::npos);
    Stream* s = Stream::Open("tune/default.car", true);
    ASSERT_NE(s, nullptr);
    s->Close();
    EXPECT_NE(console.find("::OPEN::(tune/default.car)"), std::string::npos);
    zipFile::CloseAll();
    // Logging is switched on for zipFile as a whole, not for one archive, so it has to be put
    // back.
    zipFile::SetLogOpens(false);
    argFreeAll();
}

} // namespace
