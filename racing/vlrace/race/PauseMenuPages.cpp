// The pause menu's option, audio and vehicle change pages, the values their rows step, and the
// car palette file.

#include "racing/vlrace/race/PauseMenu.h"

#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/NetManager.h"
#include "racing/vlhud/Hud.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlrace/cameras/PlayerCamera.h"
#include "racing/vlrace/input/Control.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/parse/AsciiTokenizer.h"

#include <cstring>

namespace {

// Without a progress manager there is no career to ask, so every car counts as unlocked.
bool CarUnlocked(int car)
{
    const vlProgressManager* career = vlProgressManager::GetInstance();
    return !career || career->GetUnlocking().IsVehicleUnlocked(car);
}

// The next valid device slot after `from` in the direction, wrapping; `from` when none is.
int NextDevice(int from, int direction)
{
    // The last step comes back to `from` itself, so a sole valid device finds itself again. The
    // second modulo keeps the index in range going left: from 0, the remainder -1 becomes
    // kDeviceCount - 1.
    for (int step = 1; step <= vlControl::kDeviceCount; ++step) {
        const int i = ((from + direction * step) % vlControl::kDeviceCount + vlControl::kDeviceCount) % vlControl::kDeviceCount;
        if (vlControl::GetDevice(i).valid)
            return i;
    }
    return from;
}

} // namespace

// True from two unlocked cars up, when a car row has another car to step to; counting stops at the
// second.
bool vlPauseMenu::MayChangeVehicle() const
{
    int unlocked = 0;
    for (int car = 0; car < kCars && unlocked < 2; ++car)
        unlocked += CarUnlocked(car) ? 1 : 0;
    return unlocked >= 2;
}

void vlPauseMenu::ShowOptions()
{
    // Tested before the pause page closes, so that a missing popup leaves that page up.
    if (!m_options)
        return;
    Close(m_pause);
    StartPage(*m_options, vlPopup::kOptions, "CM_Options");
    // RefreshOptions writes these rows by index (0 device, 1 HUD, 2 camera), so their order must
    // match it. The empty texts are filled in before the popup is shown.
    m_options->SetRowSides(m_options->AddTextRow("", nullptr), kDevice, kDevice);
    m_options->AddRow("", kHud);
    m_options->AddRow("", kCinematic);
    m_options->AddRow("BackToPauseMenu", kBack);
    RefreshOptions();
    Show(m_options);
}

void vlPauseMenu::RefreshOptions()
{
    char device[vlPopup::kTextSize] = "Device: ";
    const vlControl::Device& d = vlControl::GetDevice(m_device);
    std::size_t used = std::strlen(device);
    // Characters of 128 and above become '?', and the bound keeps one byte free for the
    // terminator.
    for (int i = 0; d.name[i] && used + 1 < sizeof device; ++i)
        device[used++] = d.name[i] < 128 ? static_cast<char>(d.name[i]) : '?';
    device[used] = 0;
    m_options->SetRowText(0, device);
    const vlPlayer* player = vlGetPlayer(m_player);
    const hudHud*   hud = player ? player->GetHud() : nullptr;
    // With no player or no HUD the row reads as on.
    m_options->SetRowKey(1, hud && !hud->IsDrawn() ? "CM_Hud_Off" : "CM_Hud_On");
    const vlPlayerConfig& config = VLCONFIG.mRaceConfig.mPlayers[m_player];
    m_options->SetRowKey(2, config.GetCinematicCamera() ? "CM_CinematicCam_On" : "CM_CinematicCam_Off");
}

void vlPauseMenu::ShowAudio()
{
    if (!m_third)
        return;
    Close(m_pause);
    StartPage(*m_third, vlPopup::kOptions, "CM_AudioOptions");
    // The track row must stay first: RefreshAudio finds volume row v at index 1 + v.
    m_third->SetRowSides(m_third->AddRow("CM_Track", kTrack), kTrack, kTrack);
    for (int v = 0; v < kVolumes; ++v)
        m_third->SetRowSides(m_third->AddTextRow("", nullptr), kVolume + v, kVolume + v);
    m_third->AddRow("BackToPauseMenu", kBack);
    RefreshAudio();
    Show(m_third);
}

void vlPauseMenu::RefreshAudio()
{
    // In the order of m_volumes. The level becomes part of the text key: effects at 7 looks up
    // "CM_SFX_Volume_7", so each level from 0 to 10 has its own key.
    static const char* const kFormats[kVolumes] = {"CM_SFX_Volume_%d", "CM_Music_Volume_%d", "CM_Voice_Volume_%d",
                                                   "CM_Player_Vehicle_Volume_%d"};
    for (int v = 0; v < kVolumes; ++v) {
        char key[vlPopup::kTextSize];
        coreFormatf(key, sizeof key, kFormats[v], m_volumes[v]);
        m_third->SetRowKeyText(1 + v, key);
    }
}

void vlPauseMenu::ShowChangeVehicle()
{
    if (!m_third)
        return;
    Close(m_pause);
    StartPage(*m_third, vlPopup::kOptions, nullptr);
    const vlNetManagerDerived* net = vlNetManagerDerived::GetInstance();
    // In a network game the page holds only its title and the way back; RefreshChange is not run,
    // as there are no car rows to fill.
    if (net && net->InNetworkGame()) {
        m_third->SetTitle("CM_InvalidNetworkOption");
        m_third->AddRow("BackToPauseMenu", kBack);
        Show(m_third);
        return;
    }
    m_third->SetTitle("CM_ChangeVehicle");
    // At most two, the size of m_cars and m_colours and of the kCar and kColour action ranges.
    const int views = VLCONFIG.mRaceConfig.mNumViews >= 2 ? 2 : 1;
    for (int k = 0; k < views; ++k) {
        m_third->SetRowSides(m_third->AddTextRow("", nullptr), kCar + k, kCar + k);
        m_third->SetRowSides(m_third->AddTextRow("", nullptr), kColour + k, kColour + k);
    }
    m_third->AddRow("CM_RestartNewCar", kRestartNewCar);
    m_third->AddRow("BackToPauseMenu", kBack);
    RefreshChange();
    Show(m_third);
}

void vlPauseMenu::RefreshChange()
{
    // The number of players follows from the rows: two each, plus the restart and back rows at the
    // end. Four rows give one pass (1 < 2, then 3 < 2 fails), six give two. Another row added to
    // the page has to change the 2 taken off here.
    for (int k = 0; 2 * k + 1 < m_third->RowCount() - 2; ++k) {
        char text[vlPopup::kTextSize];
        const char* name = vlNameOf(vlCarNames, m_cars[k]);
        coreFormatf(text, sizeof text, "CM_%s", name ? name : "");
        m_third->SetRowKeyText(2 * k, text);
        // A colour of -1 marks a car without colours: its row gets an empty key and is greyed.
        if (m_colours[k] >= 0)
            coreFormatf(text, sizeof text, "RO_CarColor_%d", m_colours[k]);
        else
            text[0] = 0;
        m_third->SetRowKeyText(2 * k + 1, text);
        m_third->SetRowGreyed(2 * k + 1, m_colours[k] < 0);
    }
}

// The action carries both the kind of row and its index, such as kVolume + 2 for the voice volume.
// The refresh calls write rows by index, so the page that owns the action must be the one built in
// its popup.
void vlPauseMenu::StepValue(int action, int direction)
{
    if (action >= kVolume && action < kVolume + kVolumes) {
        // From row order to the index SetVolume takes: music and voice are swapped. Reordering the
        // volume rows means changing this table and the keys in RefreshAudio together.
        static const int kSetting[kVolumes] = {0, 2, 1, 3};
        const int v = action - kVolume;
        // Eleven levels; adding 11 keeps the sum from going negative. Left from 0 gives 10 % 11 =
        // 10, right from 10 gives 22 % 11 = 0.
        m_volumes[v] = (m_volumes[v] + direction + 11) % 11;
        VLCONFIG.mPlayerSettings.SetVolume(kSetting[v], static_cast<float>(m_volumes[v]) / 10.0f);
        RefreshAudio();
    } else if (action >= kCar && action < kCar + 2) {
        const int k = action - kCar;
        // The last step is the current car again, so it stays when no other is unlocked. Left from
        // car 0 tries 31 first.
        for (int step = 1; step <= kCars; ++step) {
            const int car = ((m_cars[k] + direction * step) % kCars + kCars) % kCars;
            if (CarUnlocked(car)) {
                m_cars[k] = car;
                break;
            }
        }
        // The colour starts over at the first one after each step, even if the car stayed the
        // same.
        m_colours[k] = CarHasColours(m_cars[k]) ? 0 : -1;
        RefreshChange();
    } else if (action >= kColour && action < kColour + 2) {
        const int k = action - kColour;
        // -1 has to be kept out of the sum: a left step would turn it into (-1 - 1 + 4) % 4 = 2, a
        // colour for a car that has none.
        if (m_colours[k] >= 0)
            m_colours[k] = (m_colours[k] + direction + 4) % 4;
        RefreshChange();
    } else if (action == kDevice) {
        m_device = NextDevice(m_device, direction);
        RefreshOptions();
    } else if (action == kHud || action == kCinematic) {
        vlPlayer* player = vlGetPlayer(m_player);
        if (action == kHud && player && player->GetHud()) {
            player->SetHudDrawn(!player->GetHud()->IsDrawn());
        } else if (action == kCinematic) {
            vlPlayerConfig& config = VLCONFIG.mRaceConfig.mPlayers[m_player];
            // The setting is stored under the config's settings slot, not the player index, and a
            // camera that already exists is switched directly as well.
            const bool on = config.GetCinematicCamera() == 0;
            VLCONFIG.mPlayerSettings.SetCinematicCamera(config.mSettingsSlot, on ? 1 : 0);
            if (player && player->GetCamera())
                player->GetCamera()->EnableCinematic(on);
        }
        RefreshOptions();
    } else if (action == kTrack) {
        if (vlAudioManager* audio = vlAudioManager::GetInstance())
            direction < 0 ? audio->PreviousTrack() : audio->NextTrack();
    }
}

void vlPauseMenu::LoadPalette()
{
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream*          stream = assets ? assets->Open("tune/vehicle", "index", "carpal") : nullptr;
    // Cleared before the stream is tested, so without a file no car has colours.
    std::memset(m_palette, 0, sizeof m_palette);
    if (!stream)
        return;
    // The tokenizer reads from the stream, which therefore stays open until ReadPalette is done.
    datAsciiTokenizer tokenizer("index.carpal", stream);
    ReadPalette(tokenizer);
    stream->Close();
}

void vlPauseMenu::ReadPalette(datAsciiTokenizer& t)
{
    std::memset(m_palette, 0, sizeof m_palette);
    char token[64];
    for (int car = 0; car < kCars; ++car) {
        // The end of the file ends the search: cars without an entry have no colours.
        int length;
        // Entries are matched to cars by order alone: the third "color:" belongs to car 2, so a
        // car without colours still needs its entry if others follow.
        while ((length = t.GetToken(token, sizeof token)) > 0 && std::strcmp(token, "color:") != 0) {
        }
        if (length <= 0)
            return;
        // Values are cut to eight bits: a first value of 256 would be stored as 0 and read as
        // having no colours.
        for (int i = 0; i < 4; ++i)
            m_palette[car][i] = static_cast<std::uint8_t>(t.GetInt());
    }
}
