// The engine's start-up, run by the game object's construction, and its shut-down.

#include "rpg/core/shell/GameBase.h"

#include "platform/win32/files/Files.h"
#include "platform/win32/system/processes/Process.h"
#include "rpg/core/files/devices/FileOpenFlags.h"
#include "rpg/core/files/devices/FileStream.h"
#include "rpg/core/files/devices/OsFileServices.h"
#include "rpg/core/files/devices/VirtualFileSystem.h"
#include "rpg/core/maths/MathTables.h"
#include "rpg/core/objects/resources/ResourceListIndex.h"
#include "rpg/core/shell/AppShell.h"
#include "rpg/core/shell/input/KeyboardState.h"
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/core/shell/system/HostServices.h"
#include "rpg/core/sound/devices/SoundSystem.h"
#include "rpg/core/sound/music/MusicList.h"
#include "rpg/core/sound/music/MusicPlayer.h"
#include "rpg/core/text/LocalizedStrings.h"
#include "rpg/core/text/Str.h"
#include "rpg/graphics2d/fonts/FontList.h"
#include "rpg/graphics2d/fonts/FrameOverlayOptions.h"
#include "rpg/graphics2d/lists/FrameList.h"
#include "rpg/graphics2d/screen/ScreenFrame.h"
#include "rpg/models/movies/BinkVideoManager.h"
#include "rpg/screens/frontend/PictureShow.h"
#include "rpg/screens/options/SoundOptions.h"
#include "rpg/screens/options/VideoOptions.h"
#include "rpg/windows/MousePointer.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr const char* kDataFolder = "Data";
constexpr const char* kWritableProbe = "TestSave.dat";

// Set when PlayIntroMovies puts up a still picture and cleared when it has played a movie, so
// after the intro loop it tells StartEngine whether a picture is left to end.
bool          g_bPictureShown = false;
// Counts turns of the movie loop across all movies; it is not reset between them.
std::uint32_t g_nMoviePumpCounter = 0;

bool CanWriteHere()
{
    // As the shell's probe: the name is cleared (a link as a link), then made afresh.
    DeleteFileA(kWritableProbe);
    CFileStream probe;
    if (!probe.OpenLiteral(kWritableProbe, kOpenCreate | kOpenWrite))
        return false;
    // Closed before the delete, because an open handle can keep Windows from removing the file.
    probe.Close();
    DeleteFileA(kWritableProbe);
    return true;
}

// Needs a list that is not null and ends in a null pointer. One movie or one picture for a single
// name is enough; an empty list answers false.
bool AnyIntroExists(const char* const* movieNames)
{
    for (const char* const* name = movieNames; *name; ++name) {
        CStr movie, picture;
        movie.Format("Movies/%s.bik", *name);
        picture.Format("Interface/%s.tga", *name);
        if (FileExists(movie.GetCString(), 0) || FileExists(picture.GetCString(), 0))
            return true;
    }
    return false;
}

}  // namespace

// The delegated constructor finishes first, so GetGame already answers this object and the message
// handlers exist while the engine starts. A derived class is not built yet at this point, so
// virtual calls made from here reach the versions of CGameBase.
CGameBase::CGameBase(float minFrameTime, float updateStep, float maxFrameTime, CPictureShow* pictureWindow,
                     const char* startupSound, const char* const* movieNames)
    : CGameBase(minFrameTime, updateStep, maxFrameTime)
{
    StartEngine(pictureWindow, startupSound, movieNames);
}

void CGameBase::StartEngine(CPictureShow* pictureWindow, const char* startupSound, const char* const* movieNames)
{
    // The uninstall mode only takes the archives in and ends: the uninstaller kept in them is a
    // Windows program, and programs taken out of data archives are never started.
    if (HasCommandLineWord("REMOVE")) {
        MountArchives(kDataFolder, false, false);
        ExitProcess(0);
    }
    // Set before the first subsystem starts: the destructor runs StopEngineSound and
    // StopEngineStorage only when this is true.
    m_bEngineStarted = true;
    LogBeginSection("Game Startup");
    CMousePointer::GetInstance().Show();

    // The result is used twice: it helps choose the configuration file's name here, and further
    // down it decides whether the start-up song is played.
    const bool writable = CanWriteHere();
    CStr       title;
    GetGameTitle(title);
    // The name has to be set before the unfinished writes are removed and before the IniGetInt
    // calls at the end, which all go by ConfigFileName.
    SetConfigFileName(GetConfigFileName(title.GetCString(), writable).GetCString());
    RemoveUnfinishedConfigWrites(ConfigFileName);

    MountArchives(kDataFolder, false, false);
    // The null test of movieNames must stay ahead of AnyIntroExists, which reads the list without
    // checking it.
    const bool playMovies = !HasCommandLineSwitch("/SkipMovies") && movieNames && AnyIntroExists(movieNames);

    ApplyScreenSettings();
    CMousePointer::GetInstance().Show();

    // Resource folders: frames and overlay sets under "Resources", the TrueType files of
    // "Resources" that fonts name (FreeType itself starts with the first face opened), fonts in
    // "Resources|Fonts".
    GetFrameList();
    GetFrameOverlayOptionsList()->SetFolder("Frame Overlay Options", "Resources", 0);
    RegisterFontFiles();
    GetFontList()->SetFolder("Fonts", "Resources|Fonts", 0);
    GetResourceListIndex().ApplyEditorPaths();

    if (CSoundSystem* sound = GetSoundSystem())
        sound->Init();
    ApplySoundSettings();
    CMusicPlayer* music = GetMusicPlayer();

    if (playMovies) {
        // The entry after the current one tells whether this is the last: with {"A", "B",
        // nullptr}, "A" is played with last false and "B" with last true, so the screen settings
        // are applied again once, after "B".
        for (const char* const* name = movieNames; *name; ++name)
            PlayIntroMovies(*name, pictureWindow, name[1] == nullptr);
        // pictureWindow needs no null test here, since the flag is set only where a picture was
        // shown on that window.
        if (g_bPictureShown)
            pictureWindow->EndPicture();
    }

    // A song that is missing from the music list is skipped. In a folder that cannot be written
    // the song is still set, but not started.
    if (startupSound && music && GetMusicList().FindIndexByName(startupSound, 0) != kNoIndex) {
        music->SetSong(startupSound);
        if (writable) {
            music->PlaySong(startupSound);
            PumpMessages();
        }
    }

    // A fixed seed makes std::rand give the same sequence in each run until something seeds it
    // again.
    std::srand(34695);
    BuildMathTables();
    GetLocalizedStringTable().Load("Local.txt");

    m_bFlag1 = m_bFlag2 = 0;
    m_nFrameRateRow = m_nUpdates = m_nDraws = 0;
    m_bRealTime = 1;
    // Any value but 0 counts as on. A missing entry leaves the frame-rate line off, while the
    // overlays entry below defaults to on.
    m_bShowFrameRate = IniGetInt(ConfigFileName, ConfigSection, "Display Frame Rate", 0) != 0 ? 1 : 0;
    m_bShowOverlaysInEditor = IniGetInt(ConfigFileName, ConfigSection, "Show Overlays In Editor", 1) != 0 ? 1 : 0;
    LogEndSection();
}

// First half of the shut-down. The destructor calls it before deleting the root window and calls
// StopEngineStorage afterwards, so the resource lists stay loaded while the windows go.
void CGameBase::StopEngineSound()
{
    SetShuttingDown();
    if (CSoundSystem* sound = GetSoundSystem())
        sound->StopAll();
    UnmountAll();
}

void CGameBase::StopEngineStorage()
{
    GetResourceListIndex().UnloadAll();
    if (CSoundSystem* sound = GetSoundSystem())
        sound->Shutdown();
}

void PlayIntroMovies(const char* name, CPictureShow* pictureWindow, bool last)
{
    if (HasCommandLineSwitch("/SkipMovies"))
        return;
    CKeyboardState& keys = CKeyboardState::GetInstance();
    // Forgets earlier key presses, which would otherwise end the movie at its first frame.
    keys.ClearAll(false);
    CStr path;
    path.Format("Movies/%s.bik", name);
    const std::int32_t movie = CBinkVideoManager::Open(path.GetCString(), 0);
    if (movie == CBinkVideoManager::kNoMovie) {
        if (pictureWindow) {
            path.Format("Interface/%s.tga", name);
            pictureWindow->ShowPictureFile(path.GetCString());
            g_bPictureShown = true;
        }
    } else {
        CScreenFrame::GetInstance().ClearAllBuffers();
        CGameBase* game = GetGame();
        // Starts at the present state, so Pause is called only when the activity changes, not on
        // each turn.
        bool       wasActive = game == nullptr || game->IsAppActive();
        while (!CBinkVideoManager::IsDone(movie)) {
            const bool active = game == nullptr || game->IsAppActive();
            if (active != wasActive) {
                CBinkVideoManager::Pause(movie, !active);
                wasActive = active;
            }
            // While the game is inactive no frame is decoded and no key is looked at, but the pump
            // below still runs, so the loop can notice the game's return.
            if (active) {
                CBinkVideoManager::DoFrame(movie);
                if (keys.FirstKeyPressed() != 0) {
                    // Uses up the key that ended the movie, so that it does not still read as
                    // pressed after the last one.
                    keys.ClearAll(false);
                    break;
                }
            }
            // Pumps on every sixth turn: the counter goes from 1 to 6, passes the test at 6 and
            // starts again from 0. The loop holds the main thread, so window messages get through
            // only here.
            if (++g_nMoviePumpCounter > 5) {
                g_nMoviePumpCounter = 0;
                PumpMessages();
            }
        }
        CBinkVideoManager::Close(movie);
        g_bPictureShown = false;
    }
    if (last)
        ApplyScreenSettings();
}
