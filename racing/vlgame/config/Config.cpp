/*
 * Holds the game's single configuration record and brings up the services that depend on it. The
 * command line is kept as text: InitHeap writes the current options into it, Init parses it back,
 * and Shutdown writes it again before freeing the options, so a later Init finds the same
 * switches. Race settings live in two copies, the current one being edited and the loaded one,
 * which CommitRaceConfig snapshots and the Use methods copy back from.
 */
#include "racing/vlgame/config/Config.h"

#include "racing/vlgame/config/ConfigState.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/core/StringUtil.h"
#include "racing/zel/src/dat/Args.h"
#include "racing/zel/src/gfx/draw2d/RenderTarget.h"
#include "racing/zel/src/gfx/model/Model.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"
#include "racing/zel/src/gfx/pipeline/Pipeline.h"
#include "racing/zel/src/gfx/texture/Texture.h"
#include "racing/zel/src/gfx/texture/TextureLoaders.h"
#include "racing/zel/src/memory/MemoryAllocator.h"
#include "racing/zel/src/startup/ArchiveMount.h"
#include "racing/zel/src/startup/EngineHeap.h"
#include "racing/zel/src/text/FontTex.h"

#include <cstring>

vlConfig VLCONFIG;

namespace {

// Indexed by display mode number, so the order must match DisplayMode: entry 7 is "720x480p" and
// entry 8 is "1280x720p".
const char* const kVideoModes[] = {
    "640x480", "640x448", "512x448", "640x576", "720x576", "720x480", "640x480p", "720x480p", "1280x720p", "1920x1080i",
};

char g_commandLine[vlConfig::kCommandLineSize] = {};

// Writes the options in force into the command-line text. A text that would not fit keeps the
// previous one.
void RebuildCommandLine()
{
    // The size counts the terminator: 4096 just fits the buffer, while 4097 is refused and
    // reported as 4096 characters.
    const int needed = argBuildString(nullptr);
    if (needed > vlConfig::kCommandLineSize) {
        coreErrorf("vlConfig: command line of %d characters is too long", needed - 1);
        return;
    }
    argBuildString(g_commandLine);
}

} // namespace

vlWorldContent g_vlDefaultWorld;
std::int32_t   g_vlDisplayMode = vlConfig::kDisplay640x480;

// The command-line text and the parsed options are not part of this and stay as they are.
void vlConfig::Reset()
{
    VLCONFIG        = vlConfig();
    g_vlDefaultWorld = vlWorldContent();
    g_vlDisplayMode = kDisplay640x480;
}

void vlConfig::InitHeap(const vlSystemArgs& args)
{
    // Init parses this text, so it has to be filled before Init runs.
    RebuildCommandLine();
    memCreateEngineHeap(args.path, args.heapMegabytes, args.window, args.flatAssets, args.addExtension);
}

void vlConfig::ShutdownHeap() { memDestroyEngineHeap(); }

void vlConfig::Init(const char*)
{
    coreDisplayf("ARGS: %s", g_commandLine);
    // Must come before the argIsSet and argGetCount calls below, which ask about the switches
    // parsed here.
    argParseString(g_commandLine);
    if (argIsSet("nosmallocator")) {
        coreDisplayf("Disabling smallocator");
        if (memMemoryAllocator* heap = memMemoryAllocator::GetCurrent())
            heap->DisableSmallocator();
    }
    // The game's content is all in its archive: without it the player would face a black
    // window, so a missing or damaged one ends the program through the fatal box.
    if (const char* failed = zipMountArchives())
        coreFatalf("Failed to load archive '%s'", failed);
    VLCONFIG.mPackedResources = argGetCount("archive") > 0;
    PIPE.Begin();
    gfxSetTextureFolder("texture_x");
    gfxModelExtension = "xmod";
    gfxStartTextures();
    gfxStartModels();
    txtStartFonts();
}

void vlConfig::Shutdown()
{
    gfxStopTextures();
    // The text is built from the options in force, so this has to happen before argFreeAll drops
    // them.
    RebuildCommandLine();
    argFreeAll();
    memResetEngineHeap();
}

void vlConfig::SetCommandLine(const char* text)
{
    RebuildCommandLine();
    // A text of 4095 characters still fits with its terminator; from 4096 on it is reported and
    // cut.
    if (std::strlen(text) >= sizeof g_commandLine)
        coreErrorf("vlConfig::SetCommandLine - command line cut to %d characters", kCommandLineSize - 1);
    coreStrCopy(g_commandLine, text, sizeof g_commandLine);
    // Frees the old options first, so the new line replaces them instead of adding to them.
    argFreeAll();
    argParseString(g_commandLine);
}

const char* vlConfig::GetCommandLine() { return g_commandLine; }

std::int64_t vlConfig::GetHeapFreeBytes()
{
    memMemoryAllocator* heap = memMemoryAllocator::GetCurrent();
    if (!heap)
        return 0;
    memStatistics statistics;
    heap->Report(&statistics, false);
    // A heap of 1000 bytes with its top at 600 and 50 bytes in free blocks gives 450. That is a
    // total: one allocation of that size may still fail.
    return static_cast<std::int64_t>(heap->GetSize() - heap->GetTop()) + statistics.freeBytes;
}

void vlConfig::AutoDetectSku()
{
    VLCONFIG.mSku = 0;
    coreDisplayf("vlConfig:AutoDetectSku - product code '%s'", GetProductCode());
}

const char* vlConfig::GetProductCode()
{
    switch (VLCONFIG.mSku) {
    case 0: return "SLUS-30417";
    case 1:
    case 2: return "SLES-61738";
    case 3: return "SLPM-30417";
    default: coreFatalf("Unhandled sku"); return "";
    }
}

void vlConfig::SetMode(const char* name)
{
    const int mode = vlFindName(vlGameModeNames, name);
    // An unknown name leaves the mode as it was.
    if (mode < 0) {
        coreFatalf("vlConfig::SetMode() failed");
        return;
    }
    VLCONFIG.mGameMode = mode;
}

void vlConfig::ReadResolutionSwitches()
{
    // With both switches given, pc_720 wins; with neither, the mode goes back to 640x480.
    g_vlDisplayMode = argIsSet("pc_720") ? kDisplay1280x720p : argIsSet("pc_480") ? kDisplay720x480p : kDisplay640x480;
}

std::int32_t vlConfig::GetDisplayMode() { return g_vlDisplayMode; }

void vlConfig::ApplyDisplayMode()
{
    switch (g_vlDisplayMode) {
    case kDisplay720x480p: gfxSetDisplayOptions(720, 480, 32, 32); break;
    case kDisplay1280x720p: gfxSetDisplayOptions(1280, 720, 32, 32); break;
    default: gfxSetDisplayOptions(640, 480, 32, 32); break;
    }
}

// Picks an entry of kVideoModes for the UI, which need not match the display size: mode 8,
// 1280x720, gives 5 and so the name "720x480".
int vlConfig::GetUiResolutionIndex()
{
    switch (g_vlDisplayMode) {
    case 2: return 2;
    case 4:
    case 5:
    case 7:
    case 8: return 5;
    default: return 0;
    }
}

const char* vlConfig::GetUiResolutionName() { return kVideoModes[GetUiResolutionIndex()]; }

void vlConfig::EnableFullScreenEffects()
{
    // The flag keeps a second call from creating the effects twice.
    if (VLCONFIG.mUserOptions.GetFullScreenEffects() != 0 && !VLCONFIG.mFullScreenEffectsActive) {
        VLCONFIG.mFullScreenEffectsActive = 1;
        gfxCreateFullScreenEffects();
    }
}

void vlConfig::DisableFullScreenEffects()
{
    // Goes by the flag and not by the user option, so effects are still released when the option
    // was switched off after they were created.
    if (VLCONFIG.mFullScreenEffectsActive) {
        gfxReleaseFullScreenEffects();
        VLCONFIG.mFullScreenEffectsActive = 0;
    }
}

// Covers five switches; mUnlockDifficulty is neither set here nor asked about in AreAllUnlocked.
void vlConfig::SetAllUnlocked(std::uint8_t value)
{
    VLCONFIG.mUnlockRaces = VLCONFIG.mUnlockCities = VLCONFIG.mUnlockVehicles = value;
    VLCONFIG.mUnlockCustomization = VLCONFIG.mUnlockAbilities = value;
}

bool vlConfig::AreAllUnlocked()
{
    const vlConfig& c = VLCONFIG;
    return c.mUnlockRaces && c.mUnlockCities && c.mUnlockVehicles && c.mUnlockCustomization && c.mUnlockAbilities;
}

void vlConfig::CommitRaceConfig()
{
    vlRaceConfig& current = VLCONFIG.mRaceConfig;
    // Runs before the copy, so that the loaded configuration has the adjusted views too.
    current.AdjustViews();
    VLCONFIG.mLoadedRaceConfig = current;
    VLCONFIG.mLoadedRaceConfig.Dump();
    // The world-content choices last for one commit: the loaded copy keeps them, while the current
    // one returns to the defaults for the next race.
    current.mProps    = g_vlDefaultWorld.props;
    current.mAmbients = g_vlDefaultWorld.ambients;
    current.mAI       = g_vlDefaultWorld.ai;
    current.mPeds     = g_vlDefaultWorld.peds;
    current.mCPVS     = g_vlDefaultWorld.cpvs;
}

void vlConfig::UseLoadedWorldWithoutAI()
{
    vlRaceConfig&       current = VLCONFIG.mRaceConfig;
    const vlRaceConfig& loaded = VLCONFIG.mLoadedRaceConfig;
    current.mProps      = loaded.mProps;
    current.mAmbients   = loaded.mAmbients;
    current.mPeds       = loaded.mPeds;
    current.mCPVS       = loaded.mCPVS;
    current.mWeaponMode = loaded.mWeaponMode;
    // These two are not taken from the loaded race, which may have had opponents.
    current.mAI            = 0;
    current.mOpponentCount = 0;
}

// Unlike UseLoadedWorldWithoutAI, this brings back the AI flag, time of day, weather and police,
// and leaves the current opponent count alone.
void vlConfig::UseLoadedRaceSettings()
{
    vlRaceConfig&       current = VLCONFIG.mRaceConfig;
    const vlRaceConfig& loaded = VLCONFIG.mLoadedRaceConfig;
    current.mProps      = loaded.mProps;
    current.mAmbients   = loaded.mAmbients;
    current.mAI         = loaded.mAI;
    current.mPeds       = loaded.mPeds;
    current.mCPVS       = loaded.mCPVS;
    current.mWeaponMode = loaded.mWeaponMode;
    current.mTimeOfDay  = loaded.mTimeOfDay;
    current.mWeather    = loaded.mWeather;
    current.mPolice     = loaded.mPolice;
}

void vlConfig::UseFullFieldWithoutTraffic()
{
    // Changes the current configuration alone; the loaded one still describes what was built.
    vlRaceConfig& current = VLCONFIG.mRaceConfig;
    current.mOpponentCount = 100;
    current.mAmbients      = 0;
    current.mWeaponMode    = kWeaponNone;
}
