#pragma once
// CSaveGameData (least form)
//
// What the session keeps for writing saved games: the thumbnail of the running game among other
// things. While the thumbnail is captured the session draws a frame into its back buffer without
// presenting it (CLayerHolder::SetPresentationSuppressed). The saved-game writer completes the
// class; until then it holds nothing.

class CSaveGameData {
public:
    virtual ~CSaveGameData() = default;
};
