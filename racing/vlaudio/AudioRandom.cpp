/*
 * Hands out one shared random stream, constructed on the first call.
 */
#include "racing/vlaudio/AudioRandom.h"

#include "racing/vleffects/Random.h"

vlRandom& vlAudioRandom()
{
    static vlRandom random;
    return random;
}
