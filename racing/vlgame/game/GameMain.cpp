/*
 * Brings the process up in layers and takes it down again: the bootstrap heap and the arguments
 * outermost, then the asset manager and the game heap, then the game's services. vlProgramMain
 * runs vlGameMain through ExceptMain, and vlGameMain calls RunGame once, or over and over with the
 * runforever switch. The parts share the parsed arguments and VLCONFIG, which are filled before
 * the services start.
 */
#include "racing/vlgame/game/GameMain.h"

#include "racing/zel/src/phcore/Archetype.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/game/Game.h"
#include "racing/vlgame/game/GameState.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/services/FileReadHook.h"
#include "racing/zel/src/core/CrashReport.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/dat/AssetManager.h"
#include "racing/zel/src/dat/Shiplist.h"
#include "racing/zel/src/file/Stream.h"
#include "racing/zel/src/gfx/bink/BinkImage.h"
#include "racing/zel/src/gfx/pipeline/Window.h"
#include "racing/zel/src/input/ForceFeedback.h"
#include "racing/zel/src/memory/BootstrapHeap.h"
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/memory/New.h"

namespace {

constexpr int kHeapMegabytes = 48;
constexpr int kShiplistBytes = 0x30000;

// The game runs with its options in the configuration's command line; the platform's user
// language is not asked here (the answer would always be the first language).
constexpr int kUserLanguage = 0;

void StartShiplist()
{
    // Any one of the other three switches overrules shiplist.
    if (!argIsSet("shiplist") || argIsSet("noresources") || argIsSet("noraceresources") || argIsSet("archive"))
        return;
    char* buffer = new ("vlGameMain", 1) char[kShiplistBytes];
    datShiplist::Init("vl2_xbox.shiplist", buffer, kShiplistBytes);
}

// One life of the game's services: start, run until the game quits, stop.
void RunGame()
{
    vlConfig::Init(nullptr);
    ioFFDevices().Init();
    FORCEFEEDBACK = new ("vlGameMain", 3) ioForceFeedback(gfxGetWindow());
    vlGame::Create();
    if (vlGame* game = vlGame::GetInstance())
        game->Init();
    vlLayerManager::Create();
    vlGameState::Create();
    // The request waits until Execute's first pass calls ProcessRequests, so it is posted before
    // the loop starts; Execute does not return until the game ends.
    if (vlGameState* state = vlGameState::GetInstance())
        state->PostRequest(vlChooseFirstRequest());
    if (vlGame* game = vlGame::GetInstance())
        game->Execute();
    // Teardown runs in the reverse order of the start, so what a service was built after is still
    // there while it stops.
    vlGameState::Destroy();
    vlLayerManager::Destroy();
    vlGame::Destroy();
    delete FORCEFEEDBACK;
    FORCEFEEDBACK = nullptr;
    ioFFDevices().Shutdown();
    vlConfig::Shutdown();
}

} // namespace

// The order of the tests is the precedence: nofe together with movie starts the game. The movie
// paths also store the movie's name in VLCONFIG, so a call does more than choose.
int vlChooseFirstRequest()
{
    if (argIsSet("nofe"))
        return kRequestGame;
    if (argIsSet("carview"))
        return kRequestCarViewer;
    if (argIsSet("raceed"))
        return kRequestRaceEditor;
    if (argIsSet("movie")) {
        const char* movie = "halcyx.imf";
        argGetString("movie", 0, &movie);
        VLCONFIG.mRaceConfig.SetMovie(movie);
        return kRequestMovie;
    }
    if (argIsSet("skipintro") || VLCONFIG.mFromConfigurator)
        return kRequestFrontEnd;
    VLCONFIG.mRaceConfig.SetMovie("palisade.pss");
    return kRequestMovie;
}

// Opens one fixed file and closes it unread. A missing asset manager and a file that does not open
// end alike, in a warning, and start-up goes on.
void vlLogOneFile()
{
    static const char* const kFolder = "psx2icon";
    static const char* const kName = "iconview";
    static const char* const kExtension = "psi";
    datAssetManager* assets = datAssetManager::GetCurrent();
    Stream*          file = assets ? assets->Open(kFolder, kName, kExtension) : nullptr;
    if (!file) {
        coreWarningf("LogOneFile(%s/%s.%s) failed!", kFolder, kName, kExtension);
        return;
    }
    file->Close();
}

int vlGameMain()
{
    vlConfig::SetCommandLine(kVlCommandLine);
    // Archetypes and bounds are shared by reference count from here on.
    phArchetype::SetRefCounting(true);
    gfxSetIconResource(101);
    gfxSetWindowTitle("Velocar II");
    memSetFill(true);
    vlConfig::ReadSwitches();
    vlConfig::ApplyDisplayMode();
    VLCONFIG.mLanguage = kUserLanguage;

    const char* path = ".";
    argGetString("path", 0, &path);
    new ("vlGameMain", 2) datAssetManagerTree;
    datAssetManager::SetBasePath(path);
    gfxInstallBinkLoader();
    VLCONFIG.mUserOptions.Load();

    vlSystemArgs system;
    system.path = path;
    system.heapMegabytes = kHeapMegabytes;
    system.window = false;
    // Plain operator new still takes from the bootstrap heap here: routing it to the engine
    // heap (memRouteGlobalNew) would put the platform layers' long-lived tables in a heap that
    // is reset at every shut-down.
    vlConfig::InitHeap(system);
    vlWrapFileDevice();
    vlConfig::ReadRaceSwitches();
    const bool runForever = argIsSet("runforever");
    StartShiplist();
    vlLogOneFile();

    // The heap's set-up and shut-down stand outside the loop, so lives that follow one another do
    // not repeat them.
    for (;;) {
        RunGame();
        if (!runForever)
            break;
        coreDisplayf("\n\n-----------------------------------------------------------------------\n\n");
    }
    vlConfig::ShutdownHeap();
    // The window flags outlive the game's services, so a close request is taken back here and the
    // other bits are kept.
    gfxWindowFlags() &= ~unsigned(gfxWindowCloseRequested);
    return 0;
}

int vlProgramMain(int count, char** arguments)
{
    // The bootstrap heap is started before the arguments are parsed and ended after they are
    // freed; the result is held meanwhile so that this clean-up can follow ExceptMain.
    memStartBootstrapHeap();
    argBindParams(count, arguments);
    argParseArgv(count, arguments);
    const int result = ExceptMain(vlGameMain);
    argFreeAll();
    memEndBootstrapHeap();
    return result;
}
