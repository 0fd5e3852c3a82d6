#include "racing/vleffects/Random.h"

vlRandom& vlEffectsRandom()
{
    static vlRandom stream;
    return stream;
}
