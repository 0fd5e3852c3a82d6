/*
 * Translates SDL's hat bit masks through a fixed switch.
 */
#include "platform/win32/sdl/SdlHat.h"

#include <SDL.h>

int SdlHatAngle(unsigned sdlHat) {
    switch (sdlHat) {
    case SDL_HAT_UP:        return 0;
    case SDL_HAT_RIGHTUP:   return 4500;
    case SDL_HAT_RIGHT:     return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN:      return 18000;
    case SDL_HAT_LEFTDOWN:  return 22500;
    case SDL_HAT_LEFT:      return 27000;
    case SDL_HAT_LEFTUP:    return 31500;
    // Centred and contradictory masks, such as up with down, both end here.
    default:                return -1;
    }
}
