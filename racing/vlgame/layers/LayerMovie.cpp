/*
 * Keeps a movie player alive from load to unload; a movie that fails to start still leaves the
 * player in place for Unload to stop.
 */
#include "racing/vlgame/layers/Layers.h"

#include "racing/vlgame/config/Config.h"
#include "racing/vlgame/frontend/loading/MoviePlayer.h"
#include "racing/vlgame/game/GameState.h"

void vlLayerMovie::Load()
{
    vlMoviePlayer::Create();
    if (!vlMoviePlayer::GetInstance()->Play(VLCONFIG.mRaceConfig.mMovie)) {
        if (vlGameState* state = vlGameState::GetInstance())
            state->PostRequest(kRequestEndMovie);
    }
    vlLayer::Load();
}

void vlLayerMovie::Unload()
{
    vlMoviePlayer::GetInstance()->Stop();
    vlMoviePlayer::Destroy();
    vlLayer::Unload();
}
