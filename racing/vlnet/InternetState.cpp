// The internet matchmaking module's one state.
#include "racing/vlnet/InternetState.h"

vlFeInternetState& vlFeInternetGetState()
{
    static vlFeInternetState state;
    return state;
}
