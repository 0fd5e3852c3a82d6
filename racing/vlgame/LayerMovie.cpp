/*
 * Brings the movie player and the audio's movie mode up on load and takes both down on unload.
 */
#include "racing/vlgame/Layers.h"

#include "racing/vlgame/Config.h"
#include "racing/vlgame/GameState.h"
#include "racing/vlgame/MoviePlayer.h"
#include "racing/vlgame/WorldServices.h"

void vlLayerMovie::Load()
{
    vlMoviePlayer::Create();
    vlWorldCall("vlaudiomgr::EnterMovieMode");
    if (!vlMoviePlayer::GetInstance()->Play(VLCONFIG.mRaceConfig.mMovie)) {
        if (vlGameState* state = vlGameState::GetInstance())
            state->PostRequest(kRequestEndMovie);
    }
    // Reached after a failed start too, so the layer counts as loaded and a bulk unload still
    // destroys the player.
    vlLayer::Load();
}

void vlLayerMovie::Unload()
{
    vlMoviePlayer::GetInstance()->Stop();
    vlMoviePlayer::Destroy();
    vlWorldCall("vlaudiomgr::LeaveMovieMode");
    vlLayer::Unload();
}
