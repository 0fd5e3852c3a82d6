#include "platform/directdraw/internal/DisplayDriver.h"

#include "platform/win32/internal/WindowState.h"

#include <SDL.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

// The picture is copied into the window's own pixels (SDL's window surface), only where it
// changed, and only those rectangles are pushed to the display; the whole picture again when the
// desktop exposed the window or its size changed. The surface is the display's framebuffer
// (X shared memory), not one that SDL accelerates through GL, which on Mesa's software driver
// costs a core of its own.
class Sdl final : public ddDisplayDriver {
public:
    void Show(HWND window, std::uint32_t width, std::uint32_t height, const std::uint32_t* pixels,
              const RECT* changed, std::uint32_t count) override
    {
        const WindowState* state = FindWindowState(window);
        SDL_Window* native = state ? static_cast<SDL_Window*>(state->native) : nullptr;
        if (native == nullptr)
            return;
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_Surface* target = SDL_GetWindowSurface(native);
        if (target == nullptr) {
            SDL_Log("SDL_GetWindowSurface: %s", SDL_GetError());
            return;
        }
        const bool whole = native != m_window || state->exposures != m_exposures || width != m_width ||
                           height != m_height || target->w != int(width) || target->h != int(height);
        if (!whole && count == 0)
            return;
        m_window = native;
        m_exposures = state->exposures;
        m_width = width;
        m_height = height;
        SDL_Surface* picture = PictureSurface(pixels, width, height);
        if (picture == nullptr)
            return;
        if (whole) {
            // Scaled to the window's size when they differ.
            if (target->w == int(width) && target->h == int(height))
                SDL_BlitSurface(picture, nullptr, target, nullptr);
            else
                SDL_BlitScaled(picture, nullptr, target, nullptr);
            SDL_UpdateWindowSurface(native);
        } else {
            m_rects.clear();
            for (std::uint32_t i = 0; i < count; ++i) {
                SDL_Rect rect{int(changed[i].left), int(changed[i].top), int(changed[i].right - changed[i].left),
                              int(changed[i].bottom - changed[i].top)};
                SDL_Rect place = rect;
                SDL_BlitSurface(picture, &rect, target, &place);
                m_rects.push_back(rect);
            }
            SDL_UpdateWindowSurfaceRects(native, m_rects.data(), int(m_rects.size()));
        }
    }

    // The window's pixels show at once, so the display's 60 Hz refresh is kept here:
    // sleeps until the next one is due after the last, so that loops flipping with DDFLIP_WAIT
    // (the fades) are paced instead of spinning.
    void WaitForRefresh() override
    {
        auto       due = m_lastRefresh + kRefreshPeriod;
        const auto now = std::chrono::steady_clock::now();
        if (due > now)
            std::this_thread::sleep_until(due);
        else
            due = now;   // late already: the next refresh counts from now
        m_lastRefresh = due;
    }

    // The window's surface goes with the window; nothing of it is kept but the pointer.
    void Close() override { m_window = nullptr; }

private:
    static constexpr std::chrono::microseconds kRefreshPeriod{16667};

    // An SDL surface over the picture's pixels, made again when they move or change size.
    SDL_Surface* PictureSurface(const std::uint32_t* pixels, std::uint32_t width, std::uint32_t height)
    {
        if (m_picture && m_picture->pixels == pixels && m_picture->w == int(width) && m_picture->h == int(height))
            return m_picture;
        SDL_FreeSurface(m_picture);
        m_picture = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), int(width), int(height), 32,
                                                       int(width * 4), SDL_PIXELFORMAT_RGB888);
        if (m_picture)
            SDL_SetSurfaceBlendMode(m_picture, SDL_BLENDMODE_NONE);
        return m_picture;
    }

    std::chrono::steady_clock::time_point m_lastRefresh{};
    SDL_Window*           m_window = nullptr;   // where the picture was last shown
    std::uint32_t         m_width = 0;
    std::uint32_t         m_height = 0;
    unsigned              m_exposures = 0;
    std::vector<SDL_Rect> m_rects;              // kept for its storage
    SDL_Surface*          m_picture = nullptr;  // over the picture's pixels, not owning them
};

} // namespace

ddDisplayDriver& ddSdlDriver()
{
    // Never destroyed: objects destroyed at exit (a screen that clears and flips as it goes) may
    // still present through it.
    static Sdl& driver = *new Sdl;
    return driver;
}
