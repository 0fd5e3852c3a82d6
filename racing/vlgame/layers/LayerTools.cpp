// The development tools' layers: the race editor (with its texts and the "ui" sound bank) and the
// car viewer, each creating its tool on load and destroying it on unload.

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/editor/RaceEditor.h"
#include "racing/vlgame/frontend/cars/CarViewer.h"
#include "racing/vlgame/layers/Layers.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/zel/src/snd_control/banks/Bank.h"
#include "racing/zel/src/snd_control/banks/BankMgr.h"
#include "racing/zel/src/text/StringTable.h"

namespace {

constexpr const char*   kFont = "popup";
constexpr const char*   kStrings = "vlstrings";
constexpr std::uint32_t kStringFilter = 4;
constexpr const char*   kSoundBank = "ui";

// The bank manager while the game's audio runs; none while it is off.
sndBankMgr* Banks()
{
    const vlAudioManager* audio = vlAudioManager::GetInstance();
    return audio && audio->IsEnabled() ? sndBankMgr::GetInstance() : nullptr;
}

} // namespace

void vlLayerRaceEditor::Load()
{
    DisplayLoadingScreen(0, false);
    txtTemporaryFontName = kFont;
    STRINGTABLE.Load(kStrings, VLCONFIG.mLanguage, kStringFilter, false);
    if (sndBankMgr* banks = Banks())
        banks->LoadBank(kSoundBank, sndBank::kWave, false, false);
    // Without its map the editor cannot work: the player is sent back to the front end.
    vlRaceEditor* editor = vlRaceEditor::Create();
    if (!editor->Init())
        editor->ExitToFrontEnd();
    vlLayer::Load();
}

void vlLayerRaceEditor::Unload()
{
    vlRaceEditor::Destroy();
    if (sndBankMgr* banks = Banks())
        banks->UnloadBank(kSoundBank);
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
