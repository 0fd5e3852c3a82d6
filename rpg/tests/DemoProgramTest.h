#pragma once
// The fixture of the tests that play the demo through QURN itself on the headless back end: each
// test's game folder holds the demo and a copy of the program, which a session script drives to
// its end; the quick save it leaves can then be loaded into a game object of the test process.

#include "rpg/tests/DemoGame.h"
#include "rpg/tests/KeptScreenshot.h"
#include "rpg/tests/ScriptedProgram.h"

#include "rpg/core/objects/links/ObjectList.h"
#include "rpg/graphics2d/screen/tests/ScreenTestSupport.h"
#include "rpg/screens/frontend/MainMenu.h"
#include "rpg/session/GameCreation.h"
#include "rpg/session/holder/QURNLayerHolder.h"
#include "rpg/world/map/Layer.h"

#include "platform/win32/tests/ChildProcessGuard.h"
#include "platform/win32/tests/XWindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

class DemoProgramTest : public ScreenTest {
protected:
    void SetUp() override
    {
        ScreenTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(MakeGameFolder(m_root));
    }
    void TearDown() override
    {
        delete GetGame();
        ScreenTest::TearDown();
    }
    // The demo and the program copied into the folder.
    static void MakeGameFolder(const std::filesystem::path& game)
    {
        ASSERT_NO_FATAL_FAILURE(CopyDemoGame(game));
        std::filesystem::copy_file(QURN_PROGRAM, game / "QURN");
    }
    // Runs QURN of the game folder (this test's by default) through the script to its end, which
    // must close it with 0.
    void Run(const SessionScript& script) { Run(script, m_root); }
    static void Run(const SessionScript& script, const std::filesystem::path& game) { RunScriptedProgram(script, game); }
    // As Run, in a network of the program's own that holds only a loopback, so that what it
    // sends (a local search's broadcast too) stays there; false when this machine cannot make one.
    static bool CanRunInOwnNetwork() { return std::system("unshare --net true >/dev/null 2>&1") == 0; }
    void RunInOwnNetwork(const SessionScript& script) { RunScriptedProgram(script, m_root, "/SkipMovies", "unshare --net "); }
    // Whether the screenshot's pixel shows the colour (0x00RRGGBB), as near as the screen's 16 bits
    // per pixel keep it.
    static bool Shows(const std::filesystem::path& shot, int x, int y, std::uint32_t colour)
    {
        int                              width = 0, height = 0;
        const std::vector<std::uint32_t> pixels = DecodeScreenshot(ReadBytes(shot), width, height);
        if (pixels.empty() || x < 0 || y < 0 || x >= width || y >= height) return false;
        const std::uint32_t pixel = pixels[static_cast<std::size_t>(y * width + x)];
        for (int shift : {0, 8, 16})
            if (std::abs(static_cast<int>(pixel >> shift & 0xFFu) - static_cast<int>(colour >> shift & 0xFFu)) > 8)
                return false;
        return true;
    }
    // The quick save of this test's game folder loaded into a new game object of this process.
    void LoadQuickSave()
    {
        delete GetGame();
        CreateGameSession();
        if (CMainMenuBase* menu = CMainMenuBase::GetCurrent()) menu->Destroy();
        Game().SetActive(true);
        ASSERT_TRUE(Game().LoadGame(CQURNLayerHolder::kQuickSavePath));
        ASSERT_NE(Game().GetCurrentActiveLayer(), nullptr);
        ASSERT_NE(Game().GetFirstPlayerCharacter(), nullptr);
    }
    CQURNLayerHolder& Game() { return *static_cast<CQURNLayerHolder*>(GetGame()); }
    CLayerPart&       Hero() { return *Game().GetFirstPlayerCharacter(); }
    // The part of the current map with the name; null when there is none.
    CLayerPart* Find(const char* name)
    {
        CObjectList found;
        Game().GetCurrentActiveLayer()->GetSortList().NameQuery(found, name, 0, 0, 0);
        CLayerPart* part = found.GetCount() ? static_cast<CLayerPart*>(found[0]) : nullptr;
        found.Clear();
        return part;
    }
};
