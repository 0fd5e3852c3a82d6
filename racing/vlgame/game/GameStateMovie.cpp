// The end of a movie: the start-up chain (studio logo, second logo, intro, legal screen, front
// end), the return from the attract mode, and otherwise the continuation of the game mode.

#include "racing/vlgame/game/GameState.h"

#include "racing/vlgame/career/ProgressManager.h"
#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/layers/LayerManager.h"
#include "racing/vlgame/services/Renderer.h"
#include "racing/zel/src/core/Output.h"
#include "racing/zel/src/gfx/pipeline/DisplayOptions.h"

#include "platform/win32/system/Clock.h"

#include <cstring>

namespace {

constexpr int kLegalWidth = 640;

// Case-sensitive, and only the beginning counts, so "bmlogo.pss" matches the prefix bmlogo.
bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The legal screen stays on the screen after its frame.
void ShowLegalScreen()
{
    gfxBeginDraw(true);
    // Centres the picture: a width of 1024 gives x 192, 640 gives 0, and a narrower display a
    // negative x.
    const int x = (gfxGetDisplayOptions().width - kLegalWidth) / 2;
    if (!gfxDrawTextureBitmap("legal", x, 0))
        coreWarningf("DoEndMovie: failed to create gfxBitmap for legal");
    gfxEndDraw();
}

} // namespace

// Finds its place in the start-up chain by the name of the movie that has just ended: palisade
// leads to bmlogo.pss, that to vl2intro.pss, and that to the legal screen and the front end. With
// no movie layer loaded, or with another movie name, the game mode decides.
void vlGameState::DoEndMovie()
{
    vlLayerManager* layers = vlLayerManager::GetInstance();
    if (layers && layers->IsLoaded(vlLayerManager::kMovie)) {
        layers->UnloadLayer(vlLayerManager::kMovie);
        vlRaceConfig& config = VLCONFIG.mRaceConfig;
        // Tested before the names, so a start-up movie shown in the attract mode does not continue
        // the chain.
        if (vlAttractMode()) {
            coreDisplayf("**********Returning to FE after Attract Mode**********");
            PostRequest(kRequestFrontEnd);
            return;
        }
        if (StartsWith(config.mMovie, "palisade")) {
            coreDisplayf("**********Starting palisadeBM Movie**********");
            // Set before the request is posted, because the next DoEndMovie reads this name to
            // take the following step.
            config.SetMovie("bmlogo.pss");
            PostRequest(kRequestMovie);
            return;
        }
        if (StartsWith(config.mMovie, "bmlogo")) {
            coreDisplayf("**********Starting vl2intro Movie**********");
            config.SetMovie("vl2intro.pss");
            PostRequest(kRequestMovie);
            return;
        }
        if (StartsWith(config.mMovie, "vl2intro")) {
            coreDisplayf("**********Starting Legal screen**********");
            ShowLegalScreen();
            PostRequest(kRequestFrontEnd);
            vlLegalScreenTime() = GetTickCount();
            return;
        }
    }
    switch (VLCONFIG.mGameMode) {
    case kModeAdventure:
        if (vlProgressManager* career = vlProgressManager::GetInstance()) {
            career->SetupNextCareerRace();
            career->RequestGameState();
        }
        return;
    case kModeFrontEnd:
        // Entered directly, ahead of requests still in the ring; the steps of the chain above
        // queue behind them instead.
        EnterState(kStateFrontEnd);
        return;
    default:
        coreWarningf("vlGameState::DoEndMovie: unhandled game mode - defaulting to resuming the game");
        EnterState(kStateGame);
    }
}
