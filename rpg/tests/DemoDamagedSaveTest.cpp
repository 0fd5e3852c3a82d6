// The demo's saved game damaged as a disk or a copy damages files: cut short at every 4 KiB, and
// with one byte flipped in each 4 KiB block. Loading any of them answers false with the message
// box "Error Reading SaveGame.  Unable to restore save game.", the running game goes on on its
// map, and no file of the data folder outside "SaveGames/" changes. The program itself, asked from its main menu's
// load window to load one such save, shows the same box over the main menu and closes normally.

#include "rpg/tests/DemoProgramTest.h"
#include "rpg/tests/KeptScreenshot.h"

#include "rpg/windows/base/ScreenWindow.h"
#include "rpg/windows/controls/StaticText.h"
#include "rpg/windows/frames/MessageBox.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kBlock = 4096;
constexpr int kFirstSaveRowX = 100, kFirstSaveRowY = 165;  // the load window's first row
constexpr int kLoadX = 215, kLoadY = 473;                  // the load window's Load
constexpr const char* kUnreadable = "Error Reading SaveGame.  Unable to restore save game.";

// Every file of the game's data folder outside "SaveGames", with its bytes.
std::map<fs::path, std::string> FilesOutsideSaveGames(const fs::path& game)
{
    std::map<fs::path, std::string> files;
    const fs::path saves = game / "Data" / "SaveGames";
    for (const auto& entry : fs::recursive_directory_iterator(game / "Data")) {
        const fs::path path = entry.path();
        if (!entry.is_regular_file() || path.string().rfind(saves.string(), 0) == 0) continue;
        files[path] = ReadBytes(path);
    }
    return files;
}

// The damaged copies of the save: named by what was done to it.
std::map<std::string, std::string> DamagedCopies(const std::string& save)
{
    std::map<std::string, std::string> copies;
    for (std::size_t at = kBlock; at < save.size(); at += kBlock) copies["cut at " + std::to_string(at)] = save.substr(0, at);
    for (std::size_t block = 0; block < save.size(); block += kBlock) {
        const std::size_t at = std::min(save.size() - 1, block + kBlock / 2);
        std::string flipped = save;
        flipped[at] = static_cast<char>(flipped[at] ^ 0x20);
        copies["byte " + std::to_string(at) + " flipped"] = flipped;
    }
    return copies;
}

class DemoDamagedSave : public DemoProgramTest {
protected:
    // A new game on the demo's town, saved; the save's bytes.
    std::string StartAndSave()
    {
        CreateGameSession();
        if (CMainMenuBase* menu = CMainMenuBase::GetCurrent()) menu->Destroy();
        Game().SetActive(true);
        if (!Game().StartNewGame(1, nullptr, nullptr, 0) || !Game().SaveGame("SaveGames/Demo.sav")) return "";
        return ReadBytes(m_root / "Data" / "SaveGames" / "Demo.sav");
    }
    // A message box on the screen window shows the text; closes every message box.
    bool TakeMessage(const char* text)
    {
        bool shown = false;
        std::vector<CJWindow*> boxes;
        for (CJWindow* child = Game().GetScreenWindow()->GetFirstChild(); child; child = child->GetNextSibling()) {
            if (!dynamic_cast<CJMessageBox*>(child)) continue;
            boxes.push_back(child);
            for (CJWindow* line = child->GetFirstChild(); line; line = line->GetNextSibling())
                shown |= dynamic_cast<CJStaticText*>(line) && std::strcmp(line->GetCaption().GetCString(), text) == 0;
        }
        for (CJWindow* box : boxes) box->Close();
        return shown;
    }
};

TEST_F(DemoDamagedSave, EveryCutAndFlippedCopyIsRefusedWithTheErrorBoxAndTheGameGoesOn)
{
    const std::string save = StartAndSave();
    ASSERT_GT(save.size(), kBlock) << "a save of more than one block";
    // The intact save loads; reading a save selects its game type, whose file the data set
    // writes back when it first loads it.
    ASSERT_TRUE(Game().LoadGame("SaveGames/Demo.sav"));
    const CLayer* map = Game().GetCurrentActiveLayer();
    const std::map<fs::path, std::string> before = FilesOutsideSaveGames(m_root);
    for (const auto& [damage, bytes] : DamagedCopies(save)) {
        std::ofstream(m_root / "Data" / "SaveGames" / "Damaged.sav", std::ios::binary | std::ios::trunc) << bytes;
        EXPECT_FALSE(Game().LoadGame("SaveGames/Damaged.sav")) << damage;
        EXPECT_TRUE(TakeMessage(kUnreadable)) << damage;
        EXPECT_EQ(Game().GetCurrentActiveLayer(), map) << damage << ": the game goes on";
        EXPECT_NE(Game().GetFirstPlayerCharacter(), nullptr) << damage;
    }
    const std::map<fs::path, std::string> after = FilesOutsideSaveGames(m_root);
    for (const auto& [path, bytes] : after)
        EXPECT_TRUE(before.count(path) && before.at(path) == bytes) << path << " changed or appeared";
    for (const auto& [path, bytes] : before) EXPECT_TRUE(after.count(path)) << path << " went";
}

// The program loads the only save, damaged, from its main menu's load window: the error box shows
// over the menu, and the program closes normally afterwards.
TEST_F(DemoDamagedSave, TheProgramShowsTheErrorBoxOverTheMainMenu)
{
    std::string save = StartAndSave();
    ASSERT_GT(save.size(), kBlock);
    delete GetGame();
    fs::remove(m_root / "Data" / "SaveGames" / "Demo.sav");
    save[kBlock + kBlock / 2] = static_cast<char>(save[kBlock + kBlock / 2] ^ 0x20);
    std::ofstream(m_root / "Data" / "SaveGames" / "Damaged.sav", std::ios::binary) << save;
    const std::map<fs::path, std::string> before = FilesOutsideSaveGames(m_root);
    SessionScript script(150);
    script.Key("L").Wait(5).Click(kFirstSaveRowX, kFirstSaveRowY).Click(kLoadX, kLoadY).Wait(20);
    script.Screenshot(m_root / "refused.tga");
    ASSERT_NO_FATAL_FAILURE(Run(script.Close()));
    ExpectScreenshotMatches(m_root / "refused.tga", "DamagedSaveRefusedScreen.tga");
    EXPECT_TRUE(FilesOutsideSaveGames(m_root) == before) << "a file outside SaveGames changed";
}

}  // namespace
