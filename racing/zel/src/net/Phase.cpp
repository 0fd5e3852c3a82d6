/*
 * Turns a phase number into its name through a table kept in the order of netPhase.
 */
#include "racing/zel/src/net/Phase.h"

const char* netPhaseName(int phase)
{
    static const char* const kNames[] = {"INVALID", "STAGING", "DONE_STAGING", "LOADING_GAME",
                                         "SYNCING", "PLAYING", "DONE_PLAYING", "LOADING_FRONTEND"};
    return phase >= 0 && phase < 8 ? kNames[phase] : "";
}
