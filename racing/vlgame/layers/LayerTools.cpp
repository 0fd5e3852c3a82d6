// The development tools' layers: the race editor (with its texts and the "ui" sound bank) and the
// car viewer, each creating its tool on load and destroying it on unload.

#include "racing/vlgame/frontend/CarViewer.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/layers/Layers.h"
#include "racing/vlgame/editor/RaceEditor.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/zel/src/text/StringTable.h"

namespace {

constexpr const char*   kFont = "popup";
constexpr const char*   kStrings = "vlstrings";
constexpr std::uint32_t kStringFilter = 4;

} // namespace

void vlLayerRaceEditor::Load()
{
    DisplayLoadingScreen(0, false);
    txtTemporaryFontName = kFont;
    STRINGTABLE.Load(kStrings, VLCONFIG.mLanguage, kStringFilter, false);
    vlWorldCall("vlaudiomgr::LoadRaceEditorSounds");
    vlWorldCall("sndBankMgr::LoadBank(ui)");
    // Without its map the editor cannot work: the player is sent back to the front end.
    vlRaceEditor* editor = vlRaceEditor::Create();
    if (!editor->Init())
        editor->ExitToFrontEnd();
    vlLayer::Load();
}

void vlLayerRaceEditor::Unload()
{
    vlRaceEditor::Destroy();
    vlWorldCall("sndBankMgr::UnloadBank(ui)");
    STRINGTABLE.Unload();
    vlLayer::Unload();
}

void vlLayerCarViewer::Load()
{
    vlCarViewer::Create();
    vlCarViewer::GetInstance()->Setup();
    vlLayer::Load();
}

void vlLayerCarViewer::Unload()
{
    vlCarViewer::Destroy();
    vlLayer::Unload();
}
