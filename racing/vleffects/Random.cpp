/*
 * Each stream is a function static, built with seed 0 on the first call.
 */
#include "racing/vleffects/Random.h"

vlRandom& vlEffectsRandom()
{
    static vlRandom stream;
    return stream;
}

vlRandom& vlModelRandom()
{
    static vlRandom stream;
    return stream;
}
