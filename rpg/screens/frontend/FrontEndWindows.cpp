/*
 * Keeps the single table of window makers, created on first use, so screens can register during
 * static initialisation in any order.
 */
#include "rpg/screens/frontend/FrontEndWindows.h"

SFrontEndWindowMakers& GetFrontEndWindowMakers()
{
    static SFrontEndWindowMakers makers;
    return makers;
}
