#pragma once
// CScreenFrame: the display seen as a frame. It owns the program's DirectDraw objects (the
// display object, the primary surface with its flip chain and an 8-bit palette), chooses and
// sets the display mode, maps the back buffer into the frame's pixel pointer while something
// draws, presents it, applies the screen palette and the brightness, and runs the screen fade.
//
// Every drawing operation works on it: pixel operations lock the back buffer around themselves
// unless the caller holds the lock (LockSurface / UnlockSurface around a run of drawing), opaque
// fills go to the display's colour fill. Each operation tells the display where it wrote, so a
// flip shows only what changed; code that writes the locked pixels itself says where with
// MarkWritten. In 16-bit modes "Normal" blits are drawn through the
// screen's light blit types, so the fade level and brightness show (and 5-6-5 images reach a
// 5-5-5 screen converted).
//
// One instance (GetInstance), made on first use with no mode and no pixels, destroyed at exit.
// A failed lock leaves the frame without pixels, so drawing does nothing for that frame; a
// failed mode change releases everything and answers false. Main thread only.

#include "platform/win32/system/Com.h"
#include "rpg/graphics2d/Frame.h"

#include <cstdint>

class IDirectDraw;
class IDirectDrawPalette;
class IDirectDrawSurface;
struct DDSURFACEDESC;

struct DisplayMode {
    std::uint32_t width;
    std::uint32_t height;
    std::uint32_t bitsPerPixel;
};

class CScreenFrame : public CFrame {
    DECLARE_CLASS_INFO(CScreenFrame)
public:
    static constexpr std::uint32_t kMaxModes = 100;
    enum EFadeMode : std::uint32_t { FadingIn = 0, FadingOut = 1, FadeIdle = 2 };

    CScreenFrame();
    ~CScreenFrame() override;

    static CScreenFrame& GetInstance();

    // Sets the display mode nearest at or above width x height (4:3-ish modes of the depth, at
    // least 640 x 480) and builds the surfaces. In-out size: the mode used, or 0 x 0 on failure.
    // gameBitsPerPixel is the depth the game's images are made for, not used here.
    bool SetScreenMode(std::int32_t* width, std::int32_t* height, std::int32_t bitsPerPixel,
                       std::int32_t gameBitsPerPixel);
    void LockSurface();
    void UnlockSurface();
    bool Flip();                     // false while locked or when the display refuses
    void ClearAllBuffers();          // clears and presents every buffer
    void ReleaseSurfaces();

    void SetScreenPalette(const CPalette* palette);
    // Moves the screen palette towards target over `milliseconds`, redrawing frame (when given,
    // outside 8-bit modes) and presenting at every step.
    void FadePalette(CFrameInterface* frame, RECT* sourceRect, RECT* destRect, CBlitType* blitType,
                     const CPalette* target, std::uint32_t milliseconds);
    void FadePaletteToDark(CFrameInterface* frame, RECT* sourceRect, RECT* destRect, CBlitType* blitType,
                           std::uint32_t milliseconds);
    void  SetBrightness(float brightness);
    float GetBrightness() const { return m_Brightness; }
    float GetEffectiveBrightness() const { return m_FadeLevel * m_Brightness; }

    // Fades (ScreenFade.cpp). wait = 1 runs the fade to its end before returning, repainting a
    // snapshot of the screen.
    void FadeOut(float duration, float hold, std::int32_t wait);
    void FadeIn(float duration, std::int32_t wait);
    void UpdateFade(float seconds);
    std::uint32_t GetFadeMode() const { return m_FadeMode; }
    float         GetFadeLevel() const { return m_FadeLevel; }
    float         GetFadeHold() const { return m_FadeHold; }

    static bool IsActive();
    static bool IsFullScreen() { return true; }
    bool        HasSurfaces() const { return m_pBackBuffer != nullptr; }
    bool        IsLocked() const { return m_bLocked; }
    bool        Is565() const { return m_bIs565 != 0; }
    bool        IsInVideoMemory() const { return m_bInVideoMemory != 0; }
    std::uint32_t GetLastBufferIndex() const { return m_LastBufferIndex; }
    std::uint32_t GetCurrentBufferIndex() const { return m_CurrentBufferIndex; }
    std::uint32_t GetClearPasses() const { return m_ClearPasses; }
    std::uint32_t GetModeCount() const { return m_ModeCount; }
    const DisplayMode& GetMode(std::uint32_t index) const { return m_Modes[index]; }
    bool IsScreenOverwritten() const { return m_bScreenOverwritten != 0; }
    void SetScreenOverwritten(bool overwritten) { m_bScreenOverwritten = overwritten ? 1 : 0; }

    static CPalette DarkPalette;
    static CPalette FadeFromPalette;
    static CPalette FadeWorkPalette;

    // CFrameInterface: pixel operations under the automatic lock, fills by the display.
    bool          Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect, CBlitType* blitType) override;
    void          ClearRect(RECT* rect) override;
    void          Clear() override;
    void          Fill(const CColor* color) override;
    void          FillRect(RECT* rect, const CColor* color) override;
    void          DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const CColor* color) override;
    void          DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color) override;
    bool          GetPixelColor(std::int32_t x, std::int32_t y, CColor* out) const override;
    std::uint32_t GetPixel(std::int32_t x, std::int32_t y) const override;
    void          SetPixel(std::int32_t x, std::int32_t y, const CColor* color) override;
    void          RemapRect(RECT* rect, const CPalette* remap) override;
    void          DrawRect(const RECT* rect, const CColor* color);
    void          DrawBevelRect(const RECT* rect, const CColor* topLeft, const CColor* bottomRight);
    std::uint8_t* GetPixelsForRect(const RECT* rect) override;
    void          FillBytes(std::uint8_t value) override;
    // Code that writes the locked pixels itself (GetPixels) says where: rect in pixel
    // coordinates, null for everywhere.
    void          MarkWritten(const RECT* rect);

private:
    // The mode table (ScreenModes.cpp).
    static HRESULT AddDisplayMode(DDSURFACEDESC* mode, void* context);
    void           RemoveDuplicateModes();
    void           FindMode(std::int32_t* width, std::int32_t* height) const;

    bool BuildSurfaces(std::int32_t* width, std::int32_t* height, std::int32_t bitsPerPixel);
    bool CreateFlipChain();
    // Runs `draw` with the back buffer locked, taking the lock only when nobody holds it.
    template <typename Draw>
    auto WithLock(Draw draw) const;
    void HardwareFill(RECT* rect, std::uint32_t value);
    void MarkWrittenInDrawing(const RECT& rect);  // drawing coordinates
    void RunFadeLoop();

    std::uint32_t m_ClearPasses = 0;
    std::uint32_t m_LastBufferIndex = 0;
    std::uint32_t m_CurrentBufferIndex = 0;
    std::uint32_t m_ModeCount = 0;
    std::uint8_t  m_bInVideoMemory = 0;
    DisplayMode   m_Modes[kMaxModes] = {};
    std::uint8_t  m_bIs565 = 1;
    float         m_Brightness = 1.0f;
    std::uint32_t m_FadeMode = FadeIdle;
    float         m_FadeLevel = 1.0f;
    float         m_FadeDuration = 0.0f;
    float         m_FadeRemaining = 0.0f;
    float         m_FadeHold = 5.0f;
    std::uint8_t  m_bScreenOverwritten = 0;
    std::uint32_t m_RequestedDepth = 0;   // the depth AddDisplayMode keeps while enumerating

    IDirectDraw*        m_pDirectDraw = nullptr;  // owned: one reference
    IDirectDrawSurface* m_pPrimary = nullptr;  // owned: one reference
    IDirectDrawSurface* m_pBackBuffer = nullptr;  // owned: one reference
    IDirectDrawPalette* m_pPalette = nullptr;  // owned: one reference
    bool                m_bLocked = false;
    bool                m_bBackBufferHeld = false;
};

// Compares two modes by width, then height (for qsort).
int CompareDisplayModes(const void* a, const void* b);

// The frame of an auto-animated sequence now: the 24-bit millisecond clock times
// framesPerSecond / 1000, plus the low 15 bits of phase, rounded to nearest (ties to even),
// modulo frameCount (at least 1).
std::uint32_t GetAutoAnimationFrame(float framesPerSecond, std::uint32_t frameCount, std::int32_t phase);
