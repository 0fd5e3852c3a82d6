/*
 * Runs the full-screen DirectDraw display as a frame whose pixels are those of the back buffer,
 * reachable only between LockSurface and UnlockSurface. SetScreenMode builds the mode, the flip
 * chain and the palette, and ReleaseSurfaces takes them down again. Software drawing goes through
 * WithLock, which locks unless the caller already has, and then reports the rectangle written;
 * solid fills go to the blitter, which needs the surface unlocked. Flip refuses to run while the
 * lock is held. Brightness reaches an 8-bit screen through SetScreenPalette and a 16-bit one
 * through the blit type chosen in Blit.
 */
#include "rpg/graphics2d/screen/ScreenFrame.h"

#include "platform/directdraw/DirectDraw.h"
#include "platform/win32/system/Clock.h"
#include "rpg/core/shell/AppShell.h"
#include "rpg/core/shell/settings/ConfigFile.h"
#include "rpg/core/shell/settings/OptionsServices.h"
#include "rpg/graphics2d/Color.h"
#include "rpg/graphics2d/blits/NormalBlitType.h"
#include "rpg/graphics2d/brightness/ScreenLightBlitTypes.h"
#include "rpg/graphics2d/palettes/ScreenPalette.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Set as soon as a mode is asked for, and it stays set when SetScreenMode then fails. It tells
// that the screen is in use, not that surfaces exist.
bool g_bScreenActive = false;
// A palette fade moves one step per frame at 60 frames a second.
constexpr DWORD kPaletteFadeStepMilliseconds = 16;

template <typename T>
void ReleaseAndNull(T*& object)
{
    if (object)
        object->Release();
    object = nullptr;
}

}  // namespace

CPalette CScreenFrame::DarkPalette;
CPalette CScreenFrame::FadeFromPalette;
CPalette CScreenFrame::FadeWorkPalette;

IMPLEMENT_CLASS_INFO(CScreenFrame, CFrame, 1.0f)
void CScreenFrame::RegisterProperties(CClassInfo&) {}

CScreenFrame::CScreenFrame()
{
    // The three palettes get their format here because the memset below and FadePalette write
    // straight into their data. DarkPalette stays all zero, which is black in every entry.
    DarkPalette.SetFormat(1);
    std::memset(DarkPalette.GetData(), 0, CPalette::GetFormatSize(1));
    FadeFromPalette.SetFormat(1);
    FadeWorkPalette.SetFormat(1);
}

CScreenFrame::~CScreenFrame()
{
    ReleaseSurfaces();
    g_bScreenActive = false;
}

CScreenFrame& CScreenFrame::GetInstance()
{
    static CScreenFrame screen;
    return screen;
}

bool CScreenFrame::IsActive() { return g_bScreenActive; }

// ---- mode ---------------------------------------------------------------------------------------

bool CScreenFrame::SetScreenMode(std::int32_t* width, std::int32_t* height, std::int32_t bitsPerPixel,
                                 std::int32_t)
{
    m_bInVideoMemory = 0;
    g_bScreenActive = true;
    // The same mode again keeps the surfaces and avoids a mode switch. The size alone would not do
    // as a test, since ReleaseSurfaces leaves m_width and m_height as they were; the pointers tell
    // whether anything is still there.
    if (static_cast<std::uint32_t>(bitsPerPixel) == GetBitsPerPixel() && *width == static_cast<std::int32_t>(m_width) &&
        *height == static_cast<std::int32_t>(m_height) && m_pDirectDraw && m_pBackBuffer)
        return true;
    ReleaseSurfaces();
    if (!BuildSurfaces(width, height, bitsPerPixel)) {
        // BuildSurfaces can stop halfway, so whatever it had made is released before the caller is
        // told 0 x 0.
        ReleaseSurfaces();
        *width = *height = 0;
        return false;
    }
    return true;
}

bool CScreenFrame::BuildSurfaces(std::int32_t* width, std::int32_t* height, std::int32_t bitsPerPixel)
{
    if (!m_pDirectDraw && DirectDrawCreate(nullptr, &m_pDirectDraw, nullptr) != DD_OK)
        return false;
    // Exclusive access has to come before SetDisplayMode and the flip chain. The result is looked
    // at only after the enumeration, so the mode list is filled even when access was refused.
    const HRESULT cooperative =
        m_pDirectDraw->SetCooperativeLevel(GetMainWindow(), DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN | DDSCL_ALLOWMODEX);

    m_ModeCount = 0;
    m_RequestedDepth = static_cast<std::uint32_t>(bitsPerPixel);
    // When enumerating with the standard VGA modes is refused, the plain enumeration is used
    // instead.
    if (m_pDirectDraw->EnumDisplayModes(DDEDM_STANDARDVGAMODES, nullptr, this, AddDisplayMode) != DD_OK)
        m_pDirectDraw->EnumDisplayModes(0, nullptr, this, AddDisplayMode);
    std::qsort(m_Modes, m_ModeCount, sizeof m_Modes[0], CompareDisplayModes);
    RemoveDuplicateModes();
    FindMode(width, height);
    // FindMode works on the caller's width and height in place; 0 in either one afterwards ends
    // the build.
    if (*width == 0 || *height == 0 || cooperative != DD_OK)
        return false;
    if (m_pDirectDraw->SetDisplayMode(DWORD(*width), DWORD(*height), DWORD(bitsPerPixel)) != DD_OK)
        return false;
    if (!CreateFlipChain())
        return false;

    // Black until SetScreenPalette loads real colours. The palette is made at every depth but
    // attached only at 8 bits, and failing to make it does not stop the build, so later code has
    // to test m_pPalette.
    PALETTEENTRY black[256];
    for (PALETTEENTRY& entry : black)
        entry = PALETTEENTRY{0, 0, 0, PC_RESERVED};
    if (m_pDirectDraw->CreatePalette(DDPCAPS_8BIT, black, &m_pPalette, nullptr) != DD_OK)
        m_pPalette = nullptr;
    else if (bitsPerPixel == 8) {
        m_pPrimary->SetPalette(m_pPalette);
        m_pBackBuffer->SetPalette(m_pPalette);
    }

    DDSURFACEDESC description{};
    description.dwSize = sizeof description;
    // This lock serves only to learn the surface's pitch, which ResetGeometry needs below.
    if (m_pBackBuffer->Lock(nullptr, &description, DDLOCK_WAIT, nullptr) != DD_OK)
        return false;
    m_pBackBuffer->Unlock(nullptr);
    m_width = static_cast<std::uint16_t>(*width);
    m_height = static_cast<std::uint16_t>(*height);
    SetBitsPerPixelFlags(static_cast<std::uint32_t>(bitsPerPixel));

    if (bitsPerPixel == 16) {
        m_bIs565 = 1;
        DDPIXELFORMAT format{};
        format.dwSize = sizeof format;
        // Six green bits in the middle of the pixel, mask 0x7E0, mean the 565 layout; a 555
        // surface has 0x3E0. If the format cannot be read, 565 is assumed.
        if (m_pPrimary->GetPixelFormat(&format) == DD_OK)
            m_bIs565 = format.dwGBitMask == 0x7E0 ? 1 : 0;
        // Written back so that the key is always there for players to find.
        const int legacy = IniGetInt(ConfigFileName, ConfigSection, "Use Legacy Color Mode", 0);
        IniWriteInt(ConfigFileName, ConfigSection, "Use Legacy Color Mode", legacy);
        // A nonzero key turns the detected layout round, 565 into 555 or back. Blit and FillRect
        // both go by the result.
        if (legacy != 0)
            m_bIs565 = m_bIs565 ? 0 : 1;
    }
    // lPitch counts bytes and the geometry wants pixels: at 16 bits a pitch of 2048 gives 1024,
    // even if the screen is only 800 wide. SetBitsPerPixelFlags comes first because the bytes per
    // pixel depend on it.
    ResetGeometry(static_cast<std::uint32_t>(description.lPitch / static_cast<LONG>(GetBytesPerPixel())), true);
    // The DirectDraw palette made above is new and black, so a palette the frame already had is
    // loaded into it again.
    if (bitsPerPixel == 8 && GetPalette())
        SetScreenPalette(GetPalette());
    ClearAllBuffers();
    return true;
}

// Two back buffers in video memory, else one, else one in system memory.
bool CScreenFrame::CreateFlipChain()
{
    struct Attempt {
        DWORD backBuffers;
        DWORD memory;
    };
    static const Attempt attempts[] = {{2, DDSCAPS_VIDEOMEMORY}, {1, DDSCAPS_VIDEOMEMORY}, {1, 0}};
    bool made = false;
    for (const Attempt& attempt : attempts) {
        DDSURFACEDESC description{};
        description.dwSize = sizeof description;
        description.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        description.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | attempt.memory;
        description.dwBackBufferCount = attempt.backBuffers;
        if (m_pDirectDraw->CreateSurface(&description, &m_pPrimary, nullptr) == DD_OK) {
            // The front buffer counts too: two back buffers make three surfaces, with indices 0 to
            // 2.
            m_LastBufferIndex = attempt.backBuffers;
            m_bInVideoMemory = attempt.memory != 0 ? 1 : 0;
            made = true;
            break;
        }
    }
    if (!made)
        return false;
    DDSCAPS caps{DDSCAPS_BACKBUFFER};
    // The attached surface comes with a reference of its own, which m_bBackBufferHeld records for
    // ReleaseSurfaces. The pointer stays good across flips, since DirectDraw exchanges the memory
    // behind the surfaces and not the objects.
    if (m_pPrimary->GetAttachedSurface(&caps, &m_pBackBuffer) != DD_OK)
        return false;
    m_bBackBufferHeld = true;
    m_CurrentBufferIndex = 0;
    // Every drawing operation below reports where it wrote, so a flip shows only what changed.
    DirectDrawTrackWrites(m_pPrimary, true);
    return true;
}

void CScreenFrame::ClearAllBuffers()
{
    // One pass more than there are surfaces: two back buffers make three surfaces and four passes.
    m_ClearPasses = m_LastBufferIndex + 2;
    for (std::uint32_t i = 0; i < m_ClearPasses; ++i) {
        RECT rect;
        GetRect(&rect);
        if (ScreenInverseColorTable.GetData() != nullptr) {
            const CColor nearBlack(0, 0, 1, 255);
            FillRect(&rect, &nearBlack);
        } else {
            ClearRect(&rect);
        }
        Flip();
    }
}

void CScreenFrame::ReleaseSurfaces()
{
    // The lock has to go first, as Flip refuses while it is held. Each buffer is then blanked so
    // that nothing of the last picture remains. The pointers are tested one by one, so this also
    // works on a half-built set and when called twice. The DirectDraw object goes last because the
    // others were made from it.
    UnlockSurface();
    if (m_pDirectDraw && m_pBackBuffer) {
        for (std::uint32_t i = 0; i <= m_LastBufferIndex; ++i) {
            Clear();
            Flip();
        }
    }
    ReleaseAndNull(m_pPalette);
    if (m_bBackBufferHeld)
        ReleaseAndNull(m_pBackBuffer);
    m_pBackBuffer = nullptr;
    m_bBackBufferHeld = false;
    ReleaseAndNull(m_pPrimary);
    ReleaseAndNull(m_pDirectDraw);
}

// ---- lock and present ---------------------------------------------------------------------------

void CScreenFrame::LockSurface()
{
    // Locks do not nest: a second call changes nothing, and the first UnlockSurface ends the lock
    // for everyone.
    if (m_pPixels || !m_pBackBuffer)
        return;
    // Surfaces are lost when another program takes the display, and have to be restored before
    // they can be locked; their old content is gone then. After 100 failed tries m_pPixels is
    // still null and m_bLocked false, which is how a caller can tell.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (m_pPrimary->IsLost() == DDERR_SURFACELOST && m_pPrimary->Restore() != DD_OK)
            continue;
        if (m_pBackBuffer->IsLost() == DDERR_SURFACELOST && m_pBackBuffer->Restore() != DD_OK)
            continue;
        DDSURFACEDESC description{};
        description.dwSize = sizeof description;
        if (m_pBackBuffer->Lock(nullptr, &description, DDLOCK_WAIT, nullptr) == DD_OK) {
            m_bLocked = true;
            m_pPixels = static_cast<std::uint8_t*>(description.lpSurface);
            return;
        }
    }
}

void CScreenFrame::UnlockSurface()
{
    if (!m_bLocked)
        return;
    m_pBackBuffer->Unlock(nullptr);
    // The address holds only for this lock, since after a flip the next one may return other
    // memory.
    m_pPixels = nullptr;
    m_bLocked = false;
}

bool CScreenFrame::Flip()
{
    // DirectDraw cannot flip a locked surface. The false result tells the caller that the same
    // back buffer is still current, so its own count of buffers must not move on either.
    if (m_bLocked || !m_pPrimary)
        return false;
    if (m_pPrimary->Flip(nullptr, DDFLIP_WAIT) != DD_OK)
        return false;
    // Steps only after a successful flip; with m_LastBufferIndex 2 it runs 0, 1, 2, 0.
    m_CurrentBufferIndex = m_CurrentBufferIndex >= m_LastBufferIndex ? 0 : m_CurrentBufferIndex + 1;
    return true;
}

void CScreenFrame::MarkWritten(const RECT* rect)
{
    // Takes pixel coordinates; null stands for the whole surface, as FillBytes uses it.
    if (m_pBackBuffer)
        DirectDrawAddWrittenRect(m_pBackBuffer, rect);
}

void CScreenFrame::MarkWrittenInDrawing(const RECT& rect)
{
    // Takes the drawing offset off again: with m_offsetX 10, a left edge of 42 is pixel column 32.
    const RECT pixels{rect.left - m_offsetX, rect.top - m_offsetY, rect.right - m_offsetX, rect.bottom - m_offsetY};
    MarkWritten(&pixels);
}

template <typename Draw>
auto CScreenFrame::WithLock(Draw draw) const
{
    // Locking changes the object, yet the const readers GetPixel and GetPixelColor need it too,
    // hence the cast.
    auto* self = const_cast<CScreenFrame*>(this);
    // Under a lock the caller took, the drawing just runs and the lock stays, so a series of
    // operations can share one.
    if (m_bLocked)
        return draw();
    self->LockSurface();
    const bool locked = m_bLocked;
    // Unlocking in a destructor lets a single return serve draws with and without a result, and it
    // happens after the result has been read from the surface.
    struct Unlock {
        CScreenFrame* screen;
        bool          locked;
        ~Unlock()
        {
            if (locked)
                screen->UnlockSurface();
        }
    } unlock{self, locked};
    return draw();
}

// ---- palette and brightness ---------------------------------------------------------------------

void CScreenFrame::SetScreenPalette(const CPalette* palette)
{
    if (!palette || !palette->GetData())
        return;
    SetPalette(palette);
    CPalette* own = GetPalette();
    // Entries 0 and 255 are fixed as black and white. DirectDraw reserves these two for itself in
    // a palette made without DDPCAPS_ALLOW256, so the frame's own table has to agree.
    own->SetEntry(0, 0, 0, 0);
    own->SetEntry(255, 255, 255, 255);
    const std::uint8_t* table = own->GetData();
    // Only brightness above about 1.01 lifts the palette: 1.25 adds 32 to each channel, clamped at
    // 255. The lift goes into the DirectDraw entries alone; the frame's own table keeps the plain
    // colours.
    const int raise = m_Brightness - 1.0f > 0.01f ? static_cast<int>((m_Brightness - 1.0f) * 128.0f) : 0;
    PALETTEENTRY entries[256];
    for (int i = 0; i < 256; ++i) {
        const auto channel = [&](int byte) {
            return static_cast<BYTE>(std::clamp(table[i * 3 + byte] + raise, 0, 255));
        };
        // The table stores blue, green, red, while PALETTEENTRY starts with red.
        entries[i] = PALETTEENTRY{channel(2), channel(1), channel(0), PC_RESERVED};
    }
    if (m_pPalette)
        m_pPalette->SetEntries(0, 0, 256, entries);
    BuildPalettePixelTables(*own);
}

void CScreenFrame::SetBrightness(float brightness)
{
    m_Brightness = brightness < 0.0f ? 0.0f : brightness;
    // An 8-bit screen changes at once through its palette. At 16 bits the new value shows as areas
    // are blitted again.
    if (GetBitsPerPixel() == 8 && GetPalette())
        SetScreenPalette(GetPalette());
}

void CScreenFrame::FadePalette(CFrameInterface* frame, RECT* sourceRect, RECT* destRect, CBlitType* blitType,
                               const CPalette* target, std::uint32_t milliseconds)
{
    if (!target || !target->GetData())
        return;
    // The starting colours are copied out because SetScreenPalette replaces the frame's own
    // palette at each step.
    if (const CPalette* own = GetPalette(); own && own->GetData())
        std::memcpy(FadeFromPalette.GetData(), own->GetData(), 768);
    const auto drawFrame = [&] {
        // At 8 bits the palette change alone alters the picture, so nothing needs to be drawn
        // again.
        if (!frame || GetBitsPerPixel() == 8)
            return;
        if (sourceRect && destRect && blitType) {
            // Blit clips its rectangles in place, so each step works on copies and the caller's
            // stay whole for the next one.
            RECT source = *sourceRect, dest = *destRect;
            Blit(frame, &source, &dest, blitType);
        } else {
            BlitAt(frame, 0, 0, GetNormalBlitType());
        }
    };
    const DWORD start = GetTickCount();
    DWORD       step = start;
    do {
        // Each step waits for its frame instead of spinning: a fade runs outside the frame loop.
        if (const DWORD spent = GetTickCount() - step; spent < kPaletteFadeStepMilliseconds)
            Sleep(kPaletteFadeStepMilliseconds - spent);
        step = GetTickCount();
        // A duration of 0 goes straight to the target, which also avoids dividing by zero; the
        // loop body still runs once.
        float f = milliseconds == 0 ? 1.0f : static_cast<float>(GetTickCount() - start) / static_cast<float>(milliseconds);
        if (f < 1.0f)
            f = static_cast<float>(GetTickCount() - start) / static_cast<float>(milliseconds);
        else
            f = 1.0f;
        const std::uint8_t* from = FadeFromPalette.GetData();
        const std::uint8_t* to = target->GetData();
        std::uint8_t*       work = FadeWorkPalette.GetData();
        // Each byte moves in a straight line: from 200 to 100 at f 0.25 gives 175.
        for (int i = 0; i < 768; ++i)
            work[i] = static_cast<std::uint8_t>(static_cast<int>(from[i] + (to[i] - from[i]) * f));
        SetScreenPalette(&FadeWorkPalette);
        if (frame && GetBitsPerPixel() != 8) {
            drawFrame();
            Flip();
        }
    } while (GetTickCount() < start + milliseconds);
    // The last step can fall short of the end, so the exact target is set once more.
    SetScreenPalette(target);
    if (frame && GetBitsPerPixel() != 8) {
        drawFrame();
        for (int i = 0; i < 4; ++i)
            Flip();
    }
}

void CScreenFrame::FadePaletteToDark(CFrameInterface* frame, RECT* sourceRect, RECT* destRect, CBlitType* blitType,
                                     std::uint32_t milliseconds)
{
    FadePalette(frame, sourceRect, destRect, blitType, &DarkPalette, milliseconds);
}

// ---- drawing ------------------------------------------------------------------------------------

bool CScreenFrame::Blit(const CFrameInterface* source, RECT* sourceRect, RECT* destRect, CBlitType* blitType)
{
    // At 16 bits fade and brightness have no palette to act on. The blit type is exchanged for one
    // that applies them, so areas not blitted again keep their old level.
    if (GetBitsPerPixel() == 16)
        blitType = SelectScreenBlitType(blitType, m_FadeLevel, m_Brightness, m_bIs565 != 0);
    const bool drawn = WithLock([&] { return CFrame::Blit(source, sourceRect, destRect, blitType); });
    if (drawn)
        MarkWritten(destRect);  // clipped, in pixel coordinates
    return drawn;
}

void CScreenFrame::HardwareFill(RECT* rect, std::uint32_t value)
{
    RECT bounds;
    GetRect(&bounds);
    // The value is a raw pixel in the surface's format. A rectangle that misses the screen fills
    // nothing, and the caller's own rectangle is left unclipped.
    RECT clipped = *rect;
    if (!m_pBackBuffer || !ClipRect(&bounds, &clipped))
        return;
    const bool wasLocked = m_bLocked;
    // The blitter cannot write to a locked surface, so a lock held by the caller is given up and
    // taken again afterwards. The memory may lie elsewhere then: pixel pointers fetched before a
    // fill must not be used after it.
    if (wasLocked) {
        m_pBackBuffer->Unlock(nullptr);
        m_pPixels = nullptr;
        m_bLocked = false;
    }
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = value;
    m_pBackBuffer->Blt(&clipped, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    if (wasLocked)
        LockSurface();
}

// 0 is black at every depth; at 8 bits it is palette entry 0, which SetScreenPalette keeps black.
void CScreenFrame::ClearRect(RECT* rect) { HardwareFill(rect, 0); }

void CScreenFrame::Clear()
{
    RECT rect;
    GetRect(&rect);
    ClearRect(&rect);
}

void CScreenFrame::Fill(const CColor* color)
{
    RECT rect;
    GetRect(&rect);
    FillRect(&rect, color);
}

void CScreenFrame::FillRect(RECT* rect, const CColor* color)
{
    // Blending has to read what is already there, so a colour with alpha below 255 is drawn in
    // software under the lock.
    if (color->GetAlpha() != 255) {
        WithLock([&] { CFrame::FillRect(rect, color); });
        MarkWrittenInDrawing(*rect);
        return;
    }
    std::uint32_t value = 0;
    // The blitter takes a finished pixel, so the colour is put into the layout of the depth: at 24
    // bits red 1, green 2, blue 3 becomes 0x010203. GetPacked gives 565 and is converted for a 555
    // screen.
    switch (GetBitsPerPixel()) {
    case 8: value = color->GetPixel8(); break;
    case 16: value = m_bIs565 ? color->GetPacked() : Convert565To555(color->GetPacked()); break;
    case 24: value = std::uint32_t(color->GetRed()) << 16 | std::uint32_t(color->GetGreen()) << 8 | color->GetBlue(); break;
    case 32: std::memcpy(&value, color->GetPixel32(), 4); break;
    default: break;
    }
    HardwareFill(rect, value);
}

void CScreenFrame::DrawLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const CColor* color)
{
    WithLock([&] { CFrame::DrawLine(x1, y1, x2, y2, color); });
    // Both ends belong to the line and the rectangle is exclusive, so 1 is added; a level line
    // from x 2 to 5 marks 2 to 6, one row high.
    MarkWrittenInDrawing(RECT{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1});
}

void CScreenFrame::DrawLineFloat(float x1, float y1, float x2, float y2, const CColor* color)
{
    WithLock([&] { CFrame::DrawLineFloat(x1, y1, x2, y2, color); });
    // The pixels around the line's ends, whichever way they round.
    auto low = [](float a, float b) { return static_cast<LONG>(std::floor(std::min(a, b))) - 1; };
    auto high = [](float a, float b) { return static_cast<LONG>(std::ceil(std::max(a, b))) + 2; };
    // Converting a float beyond the range of LONG, or one that is not finite, is undefined in C++.
    // Such a line marks the whole surface instead.
    if (std::isfinite(x1) && std::isfinite(x2) && std::isfinite(y1) && std::isfinite(y2) &&
        std::max(std::fabs(x1), std::fabs(x2)) < 1e6f && std::max(std::fabs(y1), std::fabs(y2)) < 1e6f)
        MarkWrittenInDrawing(RECT{low(x1, x2), low(y1, y2), high(x1, x2), high(y1, y2)});
    else
        MarkWritten(nullptr);
}

bool CScreenFrame::GetPixelColor(std::int32_t x, std::int32_t y, CColor* out) const
{
    // Reading needs the lock as well. Code that reads many pixels should hold LockSurface around
    // them, or each read locks and unlocks the surface.
    return WithLock([&] { return CFrame::GetPixelColor(x, y, out); });
}

std::uint32_t CScreenFrame::GetPixel(std::int32_t x, std::int32_t y) const
{
    return WithLock([&] { return CFrame::GetPixel(x, y); });
}

void CScreenFrame::SetPixel(std::int32_t x, std::int32_t y, const CColor* color)
{
    WithLock([&] { CFrame::SetPixel(x, y, color); });
    MarkWrittenInDrawing(RECT{x, y, x + 1, y + 1});
}

void CScreenFrame::RemapRect(RECT* rect, const CPalette* remap)
{
    // Copied beforehand because CFrame::RemapRect gets the rectangle through a pointer it may
    // write to.
    const RECT written = *rect;
    WithLock([&] { CFrame::RemapRect(rect, remap); });
    MarkWrittenInDrawing(written);
}

void CScreenFrame::DrawRect(const RECT* rect, const CColor* color)
{
    // One lock spans the whole outline; drawing functions of this class called inside it find it
    // held and do not lock again.
    WithLock([&] { CFrameInterface::DrawRect(rect, color); });
    MarkWrittenInDrawing(*rect);
}

void CScreenFrame::DrawBevelRect(const RECT* rect, const CColor* topLeft, const CColor* bottomRight)
{
    WithLock([&] { CFrameInterface::DrawBevelRect(rect, topLeft, bottomRight); });
    MarkWrittenInDrawing(*rect);
}

std::uint8_t* CScreenFrame::GetPixelsForRect(const RECT* rect)
{
    // Marked beforehand, as the caller writes later through the pointer. No lock is taken here,
    // since one that ended on return would leave that pointer useless; the caller must hold it.
    if (rect)
        MarkWrittenInDrawing(*rect);
    else
        MarkWritten(nullptr);
    return CFrame::GetPixelsForRect(rect);
}

void CScreenFrame::FillBytes(std::uint8_t value)
{
    WithLock([&] { CFrame::FillBytes(value); });
    MarkWritten(nullptr);
}
