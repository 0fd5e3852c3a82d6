/*
 * Drives a race's recording and its playback around each game update, and lets the viewer pause or
 * step the replay. PreUpdate checks the stream and reads the keys, the world then runs, and
 * PostUpdate closes the stream frame and acts on its end. Pausing and resuming are requests posted
 * to the game state, so the code compares its own mode flags with the actual pause. Those flags
 * belong to the process, not to the manager, and can be set or cleared without one.
 */
#include "racing/vlgame/replay/ReplayManager.h"

#include "racing/vlcar/Car.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/game/Keys.h"
#include "racing/vlgame/services/AudioManager.h"
#include "racing/vlgame/services/Renderer.h"
#include "racing/vlgame/services/WorldServices.h"
#include "racing/vlhud/Popup.h"
#include "racing/vlrace/players/Player.h"
#include "racing/vlrace/players/PlayerManager.h"
#include "racing/vlrace/race/PauseMenu.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/Replay.h"
#include "racing/zel/src/memory/New.h"
#include "racing/zel/src/text/FontTex.h"
#include "racing/zel/src/text/StringTable.h"
#include "racing/zel/src/vehicle/driver/Feedback.h"

namespace {

constexpr const char*   kHelpFont = "popup";
constexpr std::uint32_t kHelpColour = 0xFFBFE6F5u;
constexpr std::uint32_t kHelpDrawFlags = 2;
constexpr int           kHelpX = 20;
constexpr int           kHelpRightMargin = 40;

constexpr int kRaceStateRunning = 4;
constexpr int kRaceStateEnded = 7;

vlReplayManager* g_manager = nullptr;
int              g_menuPause = 0;
int              g_stepMode = 0;
bool             g_keyPause = false;   // the down arrow paused the replay

bool SimPaused()
{
    const vlGameState* state = vlGameState::GetInstance();
    return state && state->IsSimPaused();
}

void Post(int request)
{
    if (vlGameState* state = vlGameState::GetInstance())
        state->PostRequest(request);
}

// Stream frames are opened and closed only while this holds, so paused time takes up no recorded
// frames.
bool WorldRuns() { return !SimPaused() && vlWorldPresent().raceManager; }

void PauseGameSounds(bool pause)
{
    vlAudioManager* audio = vlAudioManager::GetInstance();
    if (!audio)
        return;
    if (pause)
        audio->Pause();
    else
        audio->Resume();
}

} // namespace

vlReplayManager::vlReplayManager() : m_helpFont(txtGetFontTex(kHelpFont, false)) {}

vlReplayManager::~vlReplayManager() { txtFreeFontTex(m_helpFont); }

void vlReplayManager::Create()
{
    if (!g_manager)
        g_manager = new ("vlReplayManager", 1) vlReplayManager;
    // Set even when the manager already existed, so calling Create twice is harmless.
    vlWorldPresent().replayManager = true;
}

void vlReplayManager::Destroy()
{
    delete g_manager;
    g_manager = nullptr;
    vlWorldPresent().replayManager = false;
}

vlReplayManager* vlReplayManager::GetInstance() { return g_manager; }

void vlReplayManager::SetMenuPause() { g_menuPause = 1; }

void vlReplayManager::ClearPauseModes()
{
    g_menuPause = 0;
    g_stepMode = 0;
    g_keyPause = false;
}

// Tells a pause the viewer asked for from any other: the replay must be playing, the game paused,
// and either a pause page open or one of the three mode flags set.
bool vlReplayManager::HeldByViewer()
{
    const vlPauseMenu* menu = vlPauseMenu::GetInstance();
    const vlPopup*     page = menu ? menu->GetPausePopup() : nullptr;
    const bool         pageOpen = page && page->IsOpen();
    return datReplay::IsPlaying() && SimPaused() && (pageOpen || g_menuPause != 0 || g_stepMode != 0 || g_keyPause);
}

bool vlReplayManager::HasEnded() { return g_manager && g_manager->m_ended; }
bool vlReplayManager::IsPausedByReplay() { return g_menuPause != 0; }
bool vlReplayManager::StepMode() const { return g_stepMode != 0; }

void vlReplayManager::StartRecording()
{
    m_stopPending = false;
    m_replay.StartRecord();
}

void vlReplayManager::StopRecording()
{
    m_replay.StopRecording();
    // The stream is closed at the end of the current update, in PostUpdate, after the frame in
    // progress has been ended.
    m_stopPending = true;
}

void vlReplayManager::StartPlayback()
{
    m_ended = false;
    m_playingBack = true;
    m_replay.StartPlayback();
    // The replayed cars must not shake the players' controllers.
    for (int slot = 0; slot < kPlayerSlots; ++slot) {
        vehFeedback* feedback = PlayerFeedback(slot);
        // A slot without a car or feedback is saved as 0. EndReplay puts these values back.
        m_savedForceFeedback[slot] = feedback && feedback->IsEnabled() ? 1 : 0;
        if (feedback)
            feedback->SetEnabled(false);
    }
}

// Reached when the car has diverged as well as when the stream runs out. It opens the end page,
// asks for a pause, drops the viewer's pause modes and gives the controllers back their saved
// feedback setting.
void vlReplayManager::EndReplay()
{
    m_ended = true;
    m_playingBack = false;
    if (vlPauseMenu* menu = vlPauseMenu::GetInstance())
        menu->ShowPage("EndReplay");
    Post(kRequestPauseLater);
    ClearPauseModes();
    for (int slot = 0; slot < kPlayerSlots; ++slot)
        if (vehFeedback* feedback = PlayerFeedback(slot))
            feedback->SetEnabled(m_savedForceFeedback[slot] != 0);
}

vehFeedback* vlReplayManager::PlayerFeedback(int slot)
{
    const vlPlayer* player = vlGetPlayer(slot);
    const vlCar*    car = player ? player->GetCar() : nullptr;
    return car ? car->GetFeedback() : nullptr;
}

void vlReplayManager::PreUpdate()
{
    if (!g_manager)
        return;
    if (WorldRuns() && !g_manager->m_replay.CheckDivergence())
        g_manager->EndReplay();
    // Together with the lower limit in HandleKeys, this lets the replay keys work in race states 4
    // to 6, and not while the pause menu shows its first page.
    if (vlRaceStateNow().state < kRaceStateEnded && !vlRaceStateNow().pauseMenuFirstPage)
        g_manager->HandleKeys();
}

void vlReplayManager::PostUpdate()
{
    if (!g_manager)
        return;
    if (WorldRuns()) {
        // A stream that did not start playing (no magic) or ran out while a frame was read
        // has ended as well as one whose recorded frames are all played.
        const bool more = datReplay::EndFrame() && (!g_manager->m_playingBack || datReplay::IsPlaying());
        if (!more) {
            coreDisplayf("Replay playback ended.");
            // In step mode the frame that has just run is the one asked for, so the branch below
            // requests the pause again.
            g_manager->EndReplay();
        } else if (g_stepMode == 1) {
            Post(kRequestPause);
        }
    }
    if (g_manager->m_stopPending) {
        g_manager->m_stopPending = false;
        g_manager->m_replay.Close();
    }
}

void vlReplayManager::HandleKeys()
{
    if (!datReplay::IsPlaying())
        return;
    // A menu pause is over as soon as the game is seen running. This comes before the race state
    // test, so the flag is also cleared before the race is running.
    if (!SimPaused())
        g_menuPause = 0;
    if (vlRaceStateNow().state < kRaceStateRunning || m_ended)
        return;
    const vlKeys& keys = vlKeys::Current();
    // Stepping is ignored during a menu pause, so that the key cannot resume the game behind the
    // menu.
    if (keys.Pressed(vlKey::kRight) && !g_menuPause)
        StepOneFrame();
    if (keys.Pressed(vlKey::kDown))
        TogglePause();
    if (keys.Pressed(vlKey::kUp))
        m_replay.ToggleHelp();
}

// The first press on a running replay only pauses it and enters step mode. Each later press
// resumes it, and PostUpdate asks for the pause again after one frame.
void vlReplayManager::StepOneFrame()
{
    if (SimPaused()) {
        // Also turns a plain pause into step mode. Without the flag the resume would let the
        // replay run on.
        g_stepMode = 1;
        Post(kRequestResume);
    } else if (g_stepMode) {
        Post(kRequestResume);
    } else {
        PauseGameSounds(true);
        Post(kRequestPause);
        g_stepMode = 1;
    }
}

void vlReplayManager::TogglePause()
{
    // Step mode has to end here, or PostUpdate would pause the replay again one frame after a
    // resume.
    g_stepMode = 0;
    // The new state is the opposite of the actual pause, so pressing down while stepping resumes
    // normal playback.
    g_keyPause = !SimPaused();
    if (g_keyPause) {
        PauseGameSounds(true);
        Post(kRequestPause);
    } else {
        PauseGameSounds(false);
        Post(kRequestResume);
    }
    g_menuPause = 0;
}

void vlReplayManager::DrawHelp()
{
    if (!m_replay.ShowsHelp() || vlRaceStateNow().state < kRaceStateRunning || !m_helpFont)
        return;
    struct Line {
        const char* key;
        int         aboveBottom;
    };
    // The lines are 23 pixels apart, measured up from the bottom edge. On a screen 480 high they
    // start at 374, 397, 420 and 443.
    static constexpr Line kLines[] = {
        {"REPLAY_Triangle", 106}, {"REPLAY_Circle", 60}, {"REPLAY_X", 83}, {"REPLAY_RemoveText", 37}};
    const int width = gfxScreenWidth(), height = gfxScreenHeight();
    for (const Line& line : kLines) {
        // A string table that is not ready, or an entry without text, drops that line and leaves
        // the others in their places.
        const txtStringEntry* entry = STRINGTABLE.IsReady() ? STRINGTABLE.Get(line.key) : nullptr;
        if (!entry || !entry->text)
            continue;
        txtDrawParams params;
        params.flags = kHelpDrawFlags;
        params.colour = kHelpColour;
        params.clipRight = width - kHelpRightMargin;
        params.clipBottom = height;
        m_helpFont->Draw(float(kHelpX), float(height - line.aboveBottom), entry->text, 1.0f, 1.0f, &params, false,
                         nullptr);
    }
}
