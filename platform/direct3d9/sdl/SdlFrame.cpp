#include "platform/direct3d9/internal/SdlFrame.h"

#include "platform/win32/internal/WindowState.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace {

// The SDL window that the Windows stand-in made for the handle (it tags each with "hwnd").
SDL_Window* NativeWindow(HWND window)
{
    if (!window || SDL_WasInit(SDL_INIT_VIDEO) == 0)
        return nullptr;
    for (Uint32 id = 1; id < 256; ++id)
        if (SDL_Window* native = SDL_GetWindowFromID(id))
            if (SDL_GetWindowData(native, "hwnd") == window)
                return native;
    return nullptr;
}

} // namespace

bool d3dSdlHasWindow(HWND window) { return NativeWindow(window) != nullptr; }

void d3dSdlShowFrame(HWND window, const std::uint8_t* bgra, int width, int height, int pitch, const RECT& changed)
{
    SDL_Window* native = NativeWindow(window);
    // The window's own pixels, not a GL renderer behind them: the picture comes from our EGL
    // context, and a second (GLX) context in the process is not wanted.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = native ? SDL_GetWindowSurface(native) : nullptr;
    if (!surface)
        return;
    // What the window shows: the whole frame is shown again for another window, size or
    // exposure, else only the changed rows.
    static struct {
        SDL_Window* window = nullptr;
        int         width = 0, height = 0, surfaceWidth = 0, surfaceHeight = 0;
        unsigned    exposures = 0;
    } shown;
    const WindowState* state = FindWindowState(window);
    const unsigned exposures = state ? state->exposures : 0;
    const bool whole = native != shown.window || width != shown.width || height != shown.height ||
                       surface->w != shown.surfaceWidth || surface->h != shown.surfaceHeight ||
                       exposures != shown.exposures || surface->w != width || surface->h != height;
    if (!whole && (changed.right <= changed.left || changed.bottom <= changed.top))
        return;
    shown = {native, width, height, surface->w, surface->h, exposures};
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bgra), width, height, 32, pitch,
                                                            SDL_PIXELFORMAT_ARGB8888);
    if (!frame)
        return;
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    if (whole) {
        // Scaled to the window's size when they differ.
        if (frame->w == surface->w && frame->h == surface->h)
            SDL_BlitSurface(frame, nullptr, surface, nullptr);
        else
            SDL_BlitScaled(frame, nullptr, surface, nullptr);
        SDL_UpdateWindowSurface(native);
    } else {
        SDL_Rect rect{int(changed.left), int(changed.top), int(changed.right - changed.left),
                      int(changed.bottom - changed.top)};
        SDL_Rect place = rect;
        SDL_BlitSurface(frame, &rect, surface, &place);
        SDL_UpdateWindowSurfaceRects(native, &rect, 1);
    }
    SDL_FreeSurface(frame);
}
