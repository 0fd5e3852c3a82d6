#include "platform/directdraw/internal/DisplayDriver.h"

#include "platform/win32/internal/WindowState.h"

#include <SDL.h>

#include <chrono>
#include <thread>

namespace {

// A software renderer on the window's SDL window and one streaming texture of the picture's size,
// made again when the window or the size changes.
class Sdl final : public ddDisplayDriver {
public:
    // An unchanged picture is shown again only when the desktop exposed the window since.
    void Show(HWND window, std::uint32_t width, std::uint32_t height, const std::uint32_t* pixels,
              bool changed) override
    {
        const WindowState* state = FindWindowState(window);
        SDL_Window* native = state ? static_cast<SDL_Window*>(state->native) : nullptr;
        if (native == nullptr)
            return;
        if (!changed && native == m_window && m_texture && width == m_width && height == m_height &&
            state->exposures == m_exposures)
            return;
        m_exposures = state->exposures;
        if (native != m_window) {
            Close();
            m_hwnd = window;
            m_window = native;
            // The software renderer draws on the window's own surface: a GL renderer would make
            // the window again (new X window) and needs a GL driver where a display has none.
            // That surface is the display's own framebuffer (X shared memory), not one that SDL
            // accelerates through GL, which on Mesa's software driver costs a core of its own.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            m_renderer = SDL_CreateRenderer(native, -1, SDL_RENDERER_SOFTWARE);
            if (m_renderer == nullptr) {
                SDL_Log("SDL_CreateRenderer: %s", SDL_GetError());
                return;
            }
        }
        if (m_renderer == nullptr)
            return;
        if (m_texture == nullptr || width != m_width || height != m_height) {
            if (m_texture)
                SDL_DestroyTexture(m_texture);
            m_texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING,
                                          int(width), int(height));
            m_width = width;
            m_height = height;
            if (m_texture == nullptr) {
                SDL_Log("SDL_CreateTexture: %s", SDL_GetError());
                return;
            }
        }
        SDL_UpdateTexture(m_texture, nullptr, pixels, int(width * 4));
        SDL_RenderClear(m_renderer);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, nullptr);
        SDL_RenderPresent(m_renderer);
    }

    // The software renderer presents at once, so the display's 60 Hz refresh is kept here:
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

    // When the window has gone, SDL took its renderer with it: only the pointers are dropped.
    void Close() override
    {
        const WindowState* state = FindWindowState(m_hwnd);
        const bool windowAlive = state && state->native == m_window && m_window != nullptr &&
                                 SDL_GetRenderer(m_window) == m_renderer;
        if (windowAlive && m_texture)
            SDL_DestroyTexture(m_texture);
        if (windowAlive && m_renderer)
            SDL_DestroyRenderer(m_renderer);
        m_texture = nullptr;
        m_renderer = nullptr;
        m_window = nullptr;
        m_hwnd = nullptr;
    }

private:
    static constexpr std::chrono::microseconds kRefreshPeriod{16667};

    std::chrono::steady_clock::time_point m_lastRefresh{};
    HWND          m_hwnd = nullptr;
    SDL_Window*   m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture*  m_texture = nullptr;
    std::uint32_t m_width = 0;
    std::uint32_t m_height = 0;
    unsigned      m_exposures = 0;
};

} // namespace

ddDisplayDriver& ddSdlDriver()
{
    static Sdl driver;
    return driver;
}
